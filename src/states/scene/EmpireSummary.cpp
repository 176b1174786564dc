/*
 * Builds the summary scene of one empire from the current state's variables and the save, then
 * reacts to the run those variables describe. The constructor creates and places the display
 * objects; sceneOpening() later picks a fact dialog, a win, a failure or the plain introduction,
 * and these paths lead on to voIntro(). Speech goes through the backdrop's VOControl, while timed
 * steps sit on the scene's own juggler, so teardown() can drop them together. A tapped challenge
 * locks the rows until the run starts or offerChallengesAgain() unlocks them.
 */
#include "states/scene/EmpireSummary.h"

#include <algorithm>
#include <cmath>

#include "assets/Assets.h"
#include "core/Config.h"
#include "core/Delay.h"
#include "core/StateManager.h"
#include "managers/DyksManager.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "core/SoundSeam.h"
#include "platform/anim/transitions.h"
#include "platform/audio/decoded_ahead.h"
#include "platform/display/quad.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"
#include "ui/levelsummary/SummaryEnvironments.h"
#include "ui/levelsummary/SummaryAtlas.h"
#include "ui/modal/DYKModal.h"
#include "ui/modal/GameInstructionsModal.h"
#include "utils/PositionHelper.h"
#include "utils/RandomNumber.h"

namespace vostrelka {

namespace {

constexpr const char* WHO = "EmpireSummary";
constexpr const char* FONT = "Populaire55";
constexpr int KEY_W = 87, KEY_L = 76, KEY_D = 68;
// The counters' boxes hold "10/10" on one line in the counter font (a
// narrower box wraps the text).
constexpr double COUNTER_WIDTH = 72;
// The panel's pictures are opaque right of their rounded left corners
// (radius 40 in the art): the backdrop behind that part is never seen.
constexpr double PANEL_CORNER = 40;

// Halves go up, also below zero: -2.5 gives -2, where std::round would give -3.
double round(double v) { return std::floor(v + 0.5); }

// A setting "holds a true value".
bool settingOn(const std::string& name) { return SaveManager::getSetting(name).toBoolean(); }

val::Value vars() { return StateManager::stateVars(); }
bool varOn(const char* key) { return vars().get(key).toBoolean(); }
// Present and false (not merely absent).
bool varOff(const char* key) {
  val::Value v = vars().get(key);
  return !v.isNullish() && !v.toBoolean();
}
// A value that is not finite gives 0, because casting it to int would be undefined. Fractions are
// cut: 2.9 gives 2.
int varInt(const char* key) {
  double v = vars().get(key).numberOr(0);
  return std::isfinite(v) ? static_cast<int>(v) : 0;
}

// The pools: drawn once per process, spoken in that order, then repeated.
struct VoicePool {
  std::vector<std::string> lines;
  int index = 0;
  bool drawn = false;
};
// One pool serves all scenes of the process, so a scene built later goes on with the next line
// instead of starting over.
VoicePool& winners() {
  static VoicePool pool;
  return pool;
}
VoicePool& loosers() {
  static VoicePool pool;
  return pool;
}
// Copies and shuffles the source on the first call; later calls hand the pool back with its order
// and index untouched.
VoicePool& drawn(VoicePool& pool, const std::vector<std::string>& source) {
  if (!pool.drawn) {
    pool.lines = source;
    RandomNumber::randomizeArray(pool.lines);
    pool.index = 0;
    pool.drawn = true;
  }
  return pool;
}
std::string nextOf(VoicePool& pool) {
  int i = pool.index++;
  return pool.lines[static_cast<size_t>(i) % pool.lines.size()];
}
// Gives the line nextOf() would return next, without using it up.
std::string peekNext(const VoicePool& pool) {
  return pool.lines[static_cast<size_t>(pool.index) % pool.lines.size()];
}

disp::ImagePtr picture(const std::string& atlas, const std::string& name) {
  return disp::Image::create(atlasTexture(atlas, name, WHO));
}

// A shadow and a front text 2 points up and left of it.
std::shared_ptr<disp::TextField> shadowedText(disp::DisplayObjectContainer& parent, double w, double h,
                                              const std::string& text, double size, std::uint32_t colour,
                                              double shadowAlpha, double x, double y,
                                              std::shared_ptr<disp::TextField>* shadowOut = nullptr) {
  auto shadow = disp::TextField::create(w, h, text, FONT, size, 0x000000);
  shadow->setAlpha(shadowAlpha);
  shadow->setPosition(x, y);
  auto front = disp::TextField::create(w, h, text, FONT, size, colour);
  front->setPosition(x - 2, y - 2);
  // Children are drawn in the order they are added, so the shadow has to go in first.
  parent.addChild(shadow);
  parent.addChild(front);
  if (shadowOut) *shadowOut = shadow;
  return front;
}

}  // namespace

// ---------------------------------------------------------------- pools

const std::vector<std::string>& EmpireSummary::winnerVoices() { return drawn(winners(), WINNER_VOICES).lines; }
const std::vector<std::string>& EmpireSummary::looserVoices() { return drawn(loosers(), LOOSER_VOICES).lines; }
std::string EmpireSummary::nextWinnerVoice() { return nextOf(drawn(winners(), WINNER_VOICES)); }
std::string EmpireSummary::nextLooserVoice() { return nextOf(drawn(loosers(), LOOSER_VOICES)); }
// Fresh pools also lose their drawn flag, so the next use shuffles again and starts at index 0.
void EmpireSummary::resetVoicesForTests() {
  winners() = VoicePool{};
  loosers() = VoicePool{};
}

// ---------------------------------------------------------------- construction

EmpireSummary::EmpireSummary() : _juggler(std::make_shared<anim::Juggler>()) {
  winnerVoices();  // the pools are drawn before the first scene is built
  looserVoices();
  // The scene's animations run on a juggler nested in the main one. The main one is remembered so
  // that teardown() takes the nested one off the same juggler it was added to.
  if (auto main = disp::SceneGraph::currentJuggler()) {
    main->add(_juggler);
    mainJuggler_ = main;
  }
  addEventListener(disp::events::REMOVED_FROM_STAGE, [this](disp::Event& e) {
    // Only the scene's own removal tears it down; an event with another target is ignored.
    if (e.target() == this) onRemovedFromStage();
  });
  buildScene();
  // Needs the objects buildScene() has made: it sets their resting positions, and sceneResuming()
  // uses it again.
  resetScene();
  StateManager::playBackgroundMusic("music", 0.1, 1.0, 0);
  // Put off by a frame, so the constructor has returned before StateManager hears that the scene
  // is ready.
  Delay::callNextFrame([] { StateManager::sceneIsReady(); });
  if (Config::platform == Config::PLATFORM_DESKTOP) {
    if (auto* runtime = rt::Runtime::current()) {
      // Runtime and token are both kept: the listener captures this scene, and teardown() needs
      // the pair to take it off.
      keyRuntime_ = runtime;
      keyToken_ = runtime->addEventListener("keyDown", [this](rt::NativeEvent& e) { onKey(e.keyCode); });
    }
  }
}

// Covers a scene destroyed without having been removed or disposed of; after either of those the
// call does nothing.
EmpireSummary::~EmpireSummary() { teardown(); }

void EmpireSummary::buildScene() {
  const val::Value v = vars();
  _empire = v.getString("empire");
  const std::string common = Assets::ATLAS_EMPIRE_SUMMARY;
  const std::string atlas = summaryAtlasName(_empire, WHO);  // none: its pictures are empty
  const double stageW = Config::stageWidth, stageH = Config::stageHeight;
  // Their pixels are decoded here, while the curtain still hides the scene,
  // not in its first drawn frame.
  for (const std::string& name : {common, atlas})
    if (auto a = Assets::getAtlas(name); a && a->texture()) a->texture()->prepare();

  // The pieces.
  _panel = TweeningSprite::create();
  _factoids = FactoidsContainer::create(_empire);
  factsHeader_ = disp::Sprite::create();
  _panelContent = scroll::ScrollContainer::create();
  _environment = EmpireSummaryEnvironment::forEmpire(_empire);
  if (!_environment) {
    // An empire without a backdrop of its own still gets a guide to speak
    // its lines and a home button.
    rt::tracef("[", WHO, "] the Egypt backdrop stands in for empire \"", _empire, "\"");
    _environment = EmpireSummaryEnvironment::make<EgyptSummaryEnvironment>();
  }
  _coins = disp::Sprite::create();
  _environment->addEventListener("onout", [this](disp::Event& e) { onOut(e); });

  auto layout = scroll::VerticalLayout::create();
  layout->paddingBottom = 10;
  layout->paddingTop = 10;
  layout->horizontalAlign = "center";
  _panelContent->setLayout(layout);
  _panelContent->setHeight(stageH);

  addChild(_environment);
  addChild(_coins);
  addChild(_panel);

  // Panel background, title and the challenges header.
  auto background = picture(atlas, "panel");
  auto title = picture(atlas, "txt_title");
  auto challengesTitle = picture(common, "txt_challenges");
  auto coin = picture(common, EmpiresManager::getCoinAssetName(""));
  challengesHeader_ = disp::Sprite::create();
  // An invisible quad that sets the header's height. With a title 50 high the quad is 80 high and
  // the title is placed at y = 15.
  auto area = disp::Quad::create(challengesTitle->width() + 100, challengesTitle->height() + 30, 0xFFFFFF);
  area->setVisible(false);
  challengesHeader_->addChild(area);
  challengesTitle->setPosition(0, round((area->height() - challengesTitle->height()) / 2));
  challengesHeader_->addChild(challengesTitle);
  _panelContent->addItem(title);
  _panelContent->addItem(challengesHeader_);
  // A short background is stretched to the stage height; a taller one keeps its size.
  if (background->height() < stageH) background->setHeight(stageH);

  _panel->addChild(background);
  _panel->addChild(_panelContent);
  _panel->addChild(_factoids);
  _panel->addChild(factsHeader_);

  // Facts header: shadow, title, counter.
  auto factsShadow = picture(atlas, "facts_shadow");
  auto factsTitle = picture(common, "txt_facts");
  factsTitle->setPosition(20, 30);
  factsHeader_->addChild(factsShadow);
  factsHeader_->addChild(factsTitle);
  const int total = DyksManager::getDyksLength(_empire);
  // The debug setting changes only the number shown, for example "10/10"; the save is not touched.
  const int unlocked = settingOn(Settings::DEBUG_UNLOCK_DYKS) ? total : SaveManager::getEmpireDyksUnlocked(_empire);
  counter_ = shadowedText(*factsHeader_, COUNTER_WIDTH, 40, std::to_string(unlocked) + "/" + std::to_string(total), 30,
                          0xDA1927, 0.4, factsTitle->x() + factsTitle->width() + 4, 30);
  disp::Rectangle backgroundRect(0, 0, background->width(), background->height());
  PositionHelper::align(factsHeader_, 1, -1, 0, 0, &backgroundRect, true);

  // The rows.
  int contentHeight = 0, starsSum = 0;
  const bool completed = v.get("challengeCompleted").toBoolean();
  const std::string winningChallenge = v.get("winningChallenge").isNullish() ? "" : v.getString("winningChallenge");
  const int winningStar = varInt("winningStar");
  for (const std::string& c : _challengeBtnsData) {
    // An empty or null challenge name marks no row as the winner, even after a completed run;
    // winningFeedback() then takes its branch without a row.
    bool winning = completed && !winningChallenge.empty() && c == winningChallenge;
    auto row = EmpireSummaryChallengeButton::create(atlas, _empire, c, winning, winningStar);
    starsSum += row->totalStars();
    _panelContent->addItem(row);
    _challengeBtns.push_back(row);
    // The sum is cut to a whole number at each step: two rows of 90.6 give 90 and then 180, not
    // 181.
    contentHeight = static_cast<int>(contentHeight + row->height());
    listenToRow(row);
    row->addEventListener(EmpireSummaryChallengeButton::HIDE_INSTRUCTIONS,
                          [this](disp::Event& e) { onChallengeHideInstructions(e); });
    if (winning) {
      _winningChallengeButton = row;
      std::weak_ptr<EmpireSummaryChallengeButton> weak = row;
      // The row is held weakly, since the scene may be gone by the next frame.
      Delay::callNextFrame([weak] {
        if (auto r = weak.lock()) r->showInstructions(true, true);
      });
    }
  }
  _panelContent->setClipContent(false);
  // The sum comes from the rows, but the total after the slash is fixed text: it has to be changed
  // by hand if the rows or their stars change.
  stars_ = shadowedText(*challengesHeader_, COUNTER_WIDTH, 72, std::to_string(starsSum) + "/9", 30, 0x1ED80B, 0.4,
                        challengesTitle->width() + 8, 0);

  // Vertical fit of the list: the gap shares what is left of the stage.
  contentHeight = static_cast<int>(contentHeight + title->height());
  contentHeight = static_cast<int>(contentHeight + challengesHeader_->height());
  // On a stage 640 high with five items, content of 600 gives a gap of 8. Content of 700 gives
  // -12, which is held at -10, so the items overlap a little.
  double gap = round((stageH - contentHeight) / _panelContent->numItems());
  layout->gap = std::clamp(gap, -10.0, 10.0);
  _panelContent->setHorizontalScrollPolicy(scroll::policy::OFF);
  _panelContent->setVerticalScrollPolicy(scroll::policy::OFF);
  _panelContent->invalidate();
  // Content taller than the stage starts above its top: 700 on a stage of 640 gives round(-13.5) =
  // -13. Content that fits is centred and then raised by 20: 600 on 640 gives 0.
  if (contentHeight > stageH) _panelContent->setY(round((stageH - contentHeight + 33) / 2));
  else _panelContent->setY(round((stageH - contentHeight) / 2 - 20));

  // The coin counter: its origin is the coin's right edge.
  const std::string coinText = std::to_string(SaveManager::getEmpireCoins(_empire));
  auto coinShadow = disp::TextField::create(250, 70, coinText, FONT, 55, 0x000000);
  coinShadow->setHAlign("right");
  // With the pivot at the right, a longer total grows to the left, away from the coin.
  coinShadow->alignPivot("right", "top");
  coinShadow->setAlpha(0.25);
  coin->setPosition(-round(coin->width()), 0);
  coinShadow->setPosition(coin->x() - 10, 0);
  _coins->addChild(coinShadow);
  _coins->addChild(coin);
  coinText_ = disp::TextField::create(250, 70, coinText, FONT, 55, 0xFFFFFF);
  coinText_->setHAlign("right");
  coinText_->alignPivot("right", "top");
  coinText_->setPosition(coinShadow->x() - 2, coinShadow->y() - 2);
  _coins->addChild(coinText_);

  // The next empire's tab, under the panel.
  if (auto next = EmpiresManager::getNextEmpire(_empire); next && !next->empty()) {
    _empireTab = EmpireLockTab::create(_empire, EmpiresManager::isNextEmpireLocked(_empire),
                                           EmpiresManager::getEmpireStarsNeeded(*next), varOn("empireJustUnlocked"));
    // Index 2 puts the tab over the backdrop (0) and the coins (1) and under the panel, which
    // moves up to 3.
    addChildAt(_empireTab, 2);
    _empireTab->setPosition(_coins->x(), _panel->y());
  }

  _factoids->addEventListener(disp::events::TRIGGERED, [this](disp::Event& e) { onFactoidTriggered(e); });

  // The question mark, bottom left; the debug button beside it.
  _btn_instructions = std::make_shared<MenusTextureButton>("ui", "menus/btn_blue_sm", "menus/icon_questionmark_white", 10);
  _btn_instructions->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onInstructions(); });
  _btn_instructions->setScaleY(0.6);
  _btn_instructions->setScaleX(0.6);
  addChild(_btn_instructions);
  PositionHelper::align(_btn_instructions, -1, 1, 10, 10);
  // Taken after the alignment, which is what sets y.
  _btn_instructions->destY = static_cast<int>(_btn_instructions->y());
  if (Config::debug) {
    debugBtn_ = std::make_shared<MenusTextureButton>("ui", "menus/btn_red_sm", "menus/icon_debug", 10);
    addChild(debugBtn_);
    debugBtn_->setScaleY(0.5);
    debugBtn_->setScaleX(0.5);
    debugBtn_->addEventListener(disp::events::TRIGGERED,
                                [](disp::Event&) { StateManager::changeState(StateManager::MENU_DEBUG, val::Value(), false); });
    PositionHelper::align(debugBtn_, -1, 1, 120, 10);
  }
  (void)stageW;
}

void EmpireSummary::keepCoinsClearOfPanels() {
  // A row's panel slides out to its left when it opens: on a short stage the
  // lowest one reaches down over the coin total, which then stands left of it.
  const auto coins = _coins->getBounds(this);
  for (const auto& row : _challengeBtns) {
    const auto& panel = row->instructionsPanel();
    auto open = panel->getBounds(this);
    // The panel is measured where it stands now and then shifted to where it will rest when open:
    // bounds at 200 with the panel at 0 and destX -150 give 50.
    open.x += panel->destX - panel->x();
    // A panel that ends above the coins, or starts to the right of them, leaves them where they
    // are.
    if (open.y + open.height <= coins.y || open.x >= coins.x + coins.width) continue;
    // Moves the coins left by the overlap and the gap. With the coins' right edge at 420 and the
    // open panel's left edge at 380, that is 40 plus COINS_GAP. The first overlapping row decides;
    // later ones are not looked at.
    _coins->setX(std::floor(_coins->x() - (coins.x + coins.width - open.x) - COINS_GAP));
    return;
  }
}

void EmpireSummary::listenToRow(const EmpireSummaryChallengeButtonPtr& row) {
  // The ids are stored in row order, so entry i belongs to row i; onChallengeTriggered() relies on
  // that to remove them.
  rowTriggerListeners_.push_back(row->addEventListener(EmpireSummaryChallengeButton::CHALLENGE_TRIGGERED,
                                                       [this](disp::Event& e) { onChallengeTriggered(e); }));
}

void EmpireSummary::resetScene() {
  // Pending delays and tweens go first, so none of them moves an object after it has been placed
  // here.
  _juggler->purge();
  _panelContent->setX(70);
  _factoids->setX(420);
  // The panel is placed before the rest because the coins, the tab and the backdrop all take their
  // x from it.
  PositionHelper::align(_panel, 1, -1, -45, 0);
  _coins->setX(_panel->x());
  if (_empireTab) _empireTab->setPosition(_panel->x(), _panel->y());
  _coins->setY(Config::stageHeight - _coins->height() - 5);
  // Measures the coins, so their x and y must be set by now. As x was just set afresh from the
  // panel, shifts from repeated resets do not add up.
  keepCoinsClearOfPanels();
  // The backdrop's origin goes halfway between the left edge and the panel: a panel at 500 gives
  // 250. The clip below is in the backdrop's own coordinates, so it starts at -250 and is 540
  // wide, which covers 0 to 540 in the scene.
  _environment->setX(static_cast<int>(round(_panel->x() / 2)));
  // The backdrop is drawn only where it shows, left of the panel's opaque
  // part: on the software renderer every hidden pixel costs as much as one
  // seen.
  _environment->setClipRect(disp::Rectangle(-_environment->x(), -_environment->y(),
                                            _panel->x() + PANEL_CORNER, Config::stageHeight));
}

// ---------------------------------------------------------------- hooks

void EmpireSummary::sceneOpening() {
  reactionStarted_ = true;
  transitionIn();
}
// A resumed scene is only laid out again. The reaction is not replayed, and timed steps still
// waiting are dropped by the purge.
void EmpireSummary::sceneResuming() { resetScene(); }

void EmpireSummary::sceneExiting() {
  if (auto vo = voControl()) vo->stop(true);
}

// The result can be null, so callers test it before use.
std::shared_ptr<VOControl> EmpireSummary::voControl() const {
  return _environment ? _environment->voControl : nullptr;
}

// ---------------------------------------------------------------- the reaction to the last run

void EmpireSummary::transitionIn() {
  const int unlocked = DyksManager::getDyksUnlocked(_empire);
  // Shows the latest fact, counted from 0: with 4 unlocked it opens number 3. With none unlocked
  // the flag is passed over and the branches below decide. The win reaction waits for the dialog's
  // callback.
  if (varOn("unlockedDyks") && unlocked >= 1) {
    auto dialog = DYKModal::create(_empire, unlocked - 1, _factoids, [this] { winningFeedback(); });
    addChild(dialog);
    // (by then it rests with its voice-over playing; not once it is leaving)
    std::weak_ptr<DYKModal> weak = dialog;
    _juggler->delayCall(
        [this, weak] {
          if (auto d = weak.lock(); d && d->parent() && !d->closing()) decodeReactionLinesAhead();
        },
        1.5);
  } else if (varOn("challengeCompleted")) {
    winningFeedback();
  } else if (varOff("challengeCompleted")) {
    // A stored false means the run failed. An absent value means there is no run to react to, and
    // the scene goes straight to the introduction.
    failingFeedback();
  } else {
    voIntro();
  }
}

void EmpireSummary::winningFeedback() {
  // The fact dialog may call back after the scene has been torn down, when nothing more should be
  // scheduled.
  if (tornDown_) return;
  if (auto row = _winningChallengeButton) {
    // The winning row takes no taps until unlockStep() enables it again. The steps are timed from
    // here: the sound at once, the panel closing at 1.0 s, then the new star and unlockStep() at
    // 1.5 s.
    row->setEnabled(false);
    std::weak_ptr<EmpireSummaryChallengeButton> weak = row;
    _juggler->delayCall([weak] { if (auto r = weak.lock()) r->hideInstructions(); }, 1.0);
    SoundSeam::playSFX("star_earned", 1, 0);
    const int star = varInt("winningStar");
    _juggler->delayCall([weak, star] { if (auto r = weak.lock()) r->animateNew(star); }, 1.5);
    _juggler->delayCall([this] { unlockStep(); }, 1.5);
  } else {
    // Without a winning row there is nothing to animate, so the line and the introduction follow
    // at once.
    if (auto vo = voControl()) vo->play(nextWinnerVoice(), true);
    voIntro();
  }
  // The same variable serves as flag and as number: 2 counts as true in the test and is passed on
  // as 2.
  if (varOn("unlockedDyks")) _factoids->sparkle(varInt("unlockedDyks"), _juggler);
  _factoids->scrollToLast();
}

// Foretells what unlockStep() and voIntro() will play without changing anything: the pool is only
// peeked at and no setting is written. Its conditions must be kept in step with theirs, or the
// wrong lines are decoded.
std::vector<std::string> EmpireSummary::reactionLines() const {
  std::vector<std::string> lines;
  if (_winningChallengeButton && varOn("empireJustUnlocked")) {
    lines = {"yes_you_unlocked_new", "great_job_new_empire"};  // one of them, by a draw then
  } else {
    lines.push_back(peekNext(drawn(winners(), WINNER_VOICES)));
  }
  const std::string& e = _empire;
  if (!settingOn(Settings::UI_INSTRUCTIONS_DISPLAYED) && e == "egypt") {
    lines.push_back("game_intro");
    lines.push_back("challenge_intro");
  } else if (!settingOn(Settings::VO_EMPIRE_INTRO + e)) {
    lines.push_back(e + "_intro");
  }
  return lines;
}

void EmpireSummary::decodeReactionLinesAhead() {
  if (tornDown_ || !voControl()) return;
  double at = 0;
  for (const std::string& line : reactionLines()) {
    // The reads are spread out instead of starting together: three lines begin at 0, 0.25 and 0.5
    // s.
    _juggler->delayCall(
        [line] {
          rt::Runtime* runtime = rt::Runtime::current();
          if (!runtime) return;
          // the sound that plays it reads the same bytes and takes these samples
          runtime->readBundleFileAsync("vo/" + line + ".mp3", [](std::optional<std::vector<std::uint8_t>> bytes) {
            // A file that could not be read gives no bytes and is skipped. The callback captures
            // nothing of the scene, so it may arrive after the scene has gone.
            if (bytes && audio::canDecodeAhead()) audio::decodeAhead(*bytes);
          });
        },
        at);
    at += 0.25;
  }
}

void EmpireSummary::unlockStep() {
  std::string line;
  if (varOn("empireJustUnlocked")) {
    if (_empireTab) _empireTab->toUnlock(true);
    line = RandomNumber::r.extractNumber() > 0.5 ? "yes_you_unlocked_new" : "great_job_new_empire";
  } else {
    // Uses up the line that reactionLines() peeked at, provided nothing else has taken one from
    // the pool since.
    line = nextWinnerVoice();
  }
  if (auto vo = voControl()) vo->play(line, true);
  voIntro();
  // Ends the lock that winningFeedback() put on the row.
  if (_winningChallengeButton) _winningChallengeButton->setEnabled(true);
}

void EmpireSummary::failingFeedback() {
  if (auto vo = voControl()) vo->play(nextLooserVoice(), true);
  voIntro();
}

void EmpireSummary::voIntro() {
  auto p = voControl();
  if (!p) return;
  const std::string& e = _empire;
  // The settings are written before the lines play, so an introduction cut short still counts as
  // heard. This branch leaves Egypt's own introduction setting alone: the first visit plays the
  // two general lines, and a later one can still play "egypt_intro".
  if (!settingOn(Settings::UI_INSTRUCTIONS_DISPLAYED) && e == "egypt") {
    SaveManager::setSetting(Settings::UI_INSTRUCTIONS_DISPLAYED, true);
    p->play("game_intro", true);
    // This callback opens the panels and leaves them open; the other two branches use
    // showChallengesButtons(), which may close them again.
    p->callback([this] { openChallengesButtons(); });
    p->play("challenge_intro", true);
  } else if (settingOn(Settings::VO_EMPIRE_INTRO + e)) {
    p->callback([this] { showChallengesButtons(); });
  } else {
    SaveManager::setSetting(Settings::VO_EMPIRE_INTRO + e, true);
    p->play(e + "_intro", true);
    p->callback([this] { showChallengesButtons(); });
  }
}

void EmpireSummary::openChallengesButtons() {
  // Also reached from a voice callback, which may come after teardown.
  if (tornDown_) return;
  for (size_t i = 0; i < _challengeBtns.size(); ++i) {
    std::weak_ptr<EmpireSummaryChallengeButton> weak = _challengeBtns[i];
    // The rows open one after another, at 0, 0.2 and 0.4 s for the first three.
    _juggler->delayCall([weak] { if (auto r = weak.lock()) r->showInstructions(false); }, 0.2 * i);
  }
}

void EmpireSummary::showChallengesButtons() {
  if (tornDown_) return;
  openChallengesButtons();
  // With no star earned in this empire, the panels stay open.
  if (SaveManager::getEmpireTotalStars(_empire) > 0) {
    for (size_t i = 0; i < _challengeBtns.size(); ++i) {
      std::weak_ptr<EmpireSummaryChallengeButton> weak = _challengeBtns[i];
      // The same 0.2 s steps as on opening, so the gap between a row's opening and closing calls
      // is ANIMATION_TIME for each row.
      _juggler->delayCall([weak] { if (auto r = weak.lock()) r->hideInstructions(true); }, ANIMATION_TIME + 0.2 * i);
    }
  }
}

// ---------------------------------------------------------------- launch

void EmpireSummary::onChallengeTriggered(disp::Event& e) {
  // No second launch.
  for (size_t i = 0; i < _challengeBtns.size(); ++i) {
    _challengeBtns[i]->setEnabled(false);
    if (i < rowTriggerListeners_.size()) _challengeBtns[i]->removeEventListener(rowTriggerListeners_[i]);
  }
  // The empty list also marks that a launch is under way; offerChallengesAgain() tests it.
  rowTriggerListeners_.clear();
  auto* row = e.targetAs<EmpireSummaryChallengeButton>();
  if (!row) return;
  // Copied out of the row here, because the step that uses them runs half a second later.
  const std::string c = row->challengeID(), empire = row->levelID();
  const int s = row->nextStar();

  // The reminder: one draw every time; the tests in this order.
  const double x = RandomNumber::r.extractNumber();
  // The last test keeps the reminder from being spoken ahead of the first-time instructions
  // dialog.
  launchReminder_ = x > 0.5 && DyksManager::getRemainingDyks(_empire) > 0 && varOn("challengeCompleted") &&
                    !varOn("unlockedDyks") && settingOn(Settings::GAME_INSTRUCTIONS_DISPLAYED);
  if (launchReminder_) {
    if (auto vo = voControl()) vo->play("dont_miss_dyk", false);
  }

  const val::Value challengeVars = val::Value::object({{"empire", empire}, {"challenge", c}, {"star", s}});
  // On the scene's own juggler, so teardown() also cancels a launch that is still waiting.
  _juggler->delayCall(
      [this, challengeVars, empire, c, s] {
        if (settingOn(Settings::GAME_INSTRUCTIONS_DISPLAYED)) {
          auto vo = voControl();
          // With a reminder the run starts from the voice's callback; without one, or without a
          // voice, it starts at once.
          if (launchReminder_ && vo) vo->callback([this, challengeVars] { startRun(challengeVars); });
          else startRun(challengeVars);
        } else {
          // Stored before the dialog opens, so the next launch goes straight to startRun() even if
          // this dialog is closed without playing.
          SaveManager::setSetting(Settings::GAME_INSTRUCTIONS_DISPLAYED, true);
          auto modal = std::make_shared<GameInstructionsModal>(empire, c, s, true);
          modal->addEventListener(GameInstructionsModal::GAME_NOT_STARTED,
                                  [this](disp::Event&) { offerChallengesAgain(); });
          addChild(modal);
        }
      },
      0.5);
}

void EmpireSummary::startRun(const val::Value& challengeVars) {
  if (tornDown_) return;
  // When the change is refused the rows have neither listeners nor taps enabled, so they must be
  // offered again or no challenge could be started.
  if (!StateManager::changeState(StateManager::SCENE_GAME, challengeVars, false)) {
    rt::tracef("[", WHO, "] the run was not started: the challenges are offered again");
    offerChallengesAgain();
  }
}

void EmpireSummary::offerChallengesAgain() {
  // Listeners still in the list mean the rows are already on offer; adding a second set would fire
  // the launch twice for one tap.
  if (tornDown_ || !rowTriggerListeners_.empty()) return;
  for (const auto& row : _challengeBtns) {
    row->setEnabled(true);
    listenToRow(row);
  }
}

// ---------------------------------------------------------------- taps that open dialogs

void EmpireSummary::onFactoidTriggered(disp::Event& e) {
  // A tap while the list is moving opens no fact.
  if (_factoids->isScrolling()) return;
  auto* tile = e.targetAs<FactoidIconButton>();
  if (!tile) return;
  addChild(DYKModal::create(_empire, tile->id(), _factoids));
  SoundSeam::playSFX("fact_tap", 1, 0);
}

// Passes no challenge, star 0 and false, where a first launch passes its own challenge and star,
// and true.
void EmpireSummary::onInstructions() { addChild(std::make_shared<GameInstructionsModal>(_empire, "", 0, false)); }

// Closes the panels of the other rows; the row that sent the event is left alone.
void EmpireSummary::onChallengeHideInstructions(disp::Event& e) {
  for (const auto& row : _challengeBtns)
    if (row.get() != e.target()) row->hideInstructions(false);
}

void EmpireSummary::onOut(disp::Event& e) {
  // Works on whatever sent the event, not on the backdrop as such; a target that is not a display
  // object is ignored.
  auto* button = dynamic_cast<disp::DisplayObject*>(e.target());
  if (!button) return;
  auto shared = button->sharedSelf();
  _juggler->tween(shared, 0.5, {.to = {{"scaleX", 1}, {"scaleY", 1}}, .transitionFunc = anim::penner::Expo::easeOut});
}

// Listened to on the desktop platform only. W and L take lines from the shared pools, so a press
// also moves on what later reactions will say.
void EmpireSummary::onKey(int keyCode) {
  auto vo = voControl();
  if (!vo) return;
  if (keyCode == KEY_W) vo->play(nextWinnerVoice(), false);
  else if (keyCode == KEY_L) vo->play(nextLooserVoice(), false);
  else if (keyCode == KEY_D) vo->play("dont_miss_dyk", false);
}

// ---------------------------------------------------------------- teardown

void EmpireSummary::onRemovedFromStage() { teardown(); }

void EmpireSummary::teardown() {
  // Removal, disposal and destruction all lead here, and only the first does the work. The flag is
  // set before anything is released, so a call that comes back in during the clean-up returns at
  // once.
  if (tornDown_) return;
  tornDown_ = true;
  if (_empireTab) _empireTab->dispose();
  if (auto main = mainJuggler_.lock()) main->remove(_juggler);
  mainJuggler_.reset();
  // Drops the waiting delays and tweens, several of which capture this scene.
  _juggler->purge();
  // The stored runtime is used only while it is still the current one; otherwise the pointer is
  // just dropped.
  if (keyRuntime_ && keyToken_ && rt::Runtime::current() == keyRuntime_) keyRuntime_->removeEventListener(keyToken_);
  keyToken_ = 0;
  keyRuntime_ = nullptr;
}

void EmpireSummary::dispose() {
  disposed_ = true;
  // Comes before the base disposal, while the tab and the other children are still in place.
  teardown();
  disp::Sprite::dispose();
}

}  // namespace vostrelka
