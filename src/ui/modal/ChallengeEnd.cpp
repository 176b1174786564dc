/*
 * Shows the result of a challenge run and leads the player on to the next scene. The constructor
 * settles the outcome from the saved progress, builds and places the pieces, records the result
 * and starts the arrival. From there completion callbacks drive the dialog: the result banner's
 * landing turns the buttons on and shakes the pieces, and the end of the shake starts the coin
 * count. A button stores a route and starts the departure, whose last tween leads to exit(). The
 * rest positions kept in the pieces' dest fields link all these animations.
 */
#include "ui/modal/ChallengeEnd.h"

#include <cmath>

#include "core/Config.h"
#include "core/Delay.h"
#include "core/SoundSeam.h"
#include "core/StateManager.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "managers/Tracking.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"
#include "ui/TextFit.h"
#include "utils/NumberUtils.h"
#include "utils/PositionHelper.h"
#include "utils/RateMeAlert.h"

namespace vostrelka {

namespace {

constexpr const char* WHO = "ChallengeEnd";
const std::string ATLAS = "ui";

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
double rounded(double v) { return std::floor(v + 0.5); }

// Stores where a piece comes to rest, for transitionIn() and shake() to return to. The cast drops
// the fraction, so a piece placed at 312.7 ends at 312 after its tween. Call it only once the
// piece is in its final place.
template <typename Piece>
void rest(const std::shared_ptr<Piece>& piece) {
  piece->destX = static_cast<int>(piece->x());
  piece->destY = static_cast<int>(piece->y());
}

}  // namespace

ChallengeEnd::ChallengeEnd(const std::string& empire, const std::string& challenge, int starNum, bool completed,
                           int coins, int factoids, const std::string& message) {
  // The base made the juggler and listens for "removedFromStage".
  SoundSeam::playSFX("black_overlay", 1, 0);
  SoundSeam::playSFX(completed ? "win_crowd_cheering" : "end_challenge_fail", 1, 0);

  // build(), place() and exit() read the run from here, so it is filled before they are used.
  run_ = {empire, challenge, starNum, completed, coins, factoids};
  _coins = coins;
  _coinsToAdd = coins;
  _factoidsUnlocked = factoids;
  // Everything is read before anything is written.
  ChallengeProgress before = ChallengeProgress::read(run_);
  // The total from before this run: the counter shows it first and countCoins() adds the new coins
  // on top.
  _curTotalCoins = before.empireCoins;
  outcome_ = ChallengeOutcome::settle(run_, before);

  // Needs the settled outcome_, which names the textures and decides which buttons and message are
  // shown; place() in turn needs the pieces made here.
  build(message);
  place();
  outcome_.record(run_);
  rt::tracef("[ChallengeEnd] ", empire, " ", challenge, " star ", starNum, ": ",
             completed ? "cleared" : "failed", ", coins +", completed ? coins : 0, ", factoid ",
             outcome_.unlockDyk ? "unlocked" : "none", ", star ", outcome_.writeStar ? "new" : "none",
             outcome_.empireJustUnlocked ? ", next empire opened" : "",
             outcome_.endScreen ? (outcome_.endScreenFinished ? ", end screen finished" : ", end screen almost") : "");

  // The key belongs to the dialog from the start, but does nothing until the
  // buttons come on.
  answerBackKey([] {});
  sceneResuming(true);
  Tracking::tracker->logEvent("Modal challengeEnd", outcome_.analytics);
}

TweeningImagePtr ChallengeEnd::picture(const std::string& name) const {
  return TweeningImage::create(atlasTexture(ATLAS, name, WHO));
}

// The listener holds a plain this pointer and calls the given member function, so the button must
// not outlive the dialog.
MenusTextureButtonPtr ChallengeEnd::button(const std::string& bg, const std::string& icon,
                                           void (ChallengeEnd::*handler)()) {
  auto b = std::make_shared<MenusTextureButton>(ATLAS, bg, icon, 10);
  b->addEventListener(disp::events::TRIGGERED, [this, handler](disp::Event&) { (this->*handler)(); });
  return b;
}

// An empty texture name gives a sprite with no picture, which is still placed and tweened like the
// other banner, so later code needs no null checks. rotateImage turns the picture inside the
// sprite, rotateSprite the sprite itself.
TweeningSpritePtr ChallengeEnd::banner(const std::string& texture, bool rotateImage, bool rotateSprite) {
  auto sprite = TweeningSprite::create();
  if (!texture.empty()) {
    auto image = disp::Image::create(atlasTexture(ATLAS, texture, WHO));
    sprite->addChild(image);
    if (rotateImage) image->setRotation(BANNER_ROTATION);
    if (rotateSprite) sprite->setRotation(BANNER_ROTATION);
    // Centred on the sprite's origin, which the stamp scales about. A turned
    // picture's bounds do not start at its corner, so its own centre is
    // what moves there.
    const disp::Rectangle b = image->getBounds(sprite.get());
    // The bounds are taken in the sprite's own space, so the sprite's rotation does not enter. An
    // unturned picture of 200 by 80 has its centre at 100, 40 and moves to -100, -40.
    image->setX(image->x() - rounded(b.x + b.width / 2));
    image->setY(image->y() - rounded(b.y + b.height / 2));
  }
  return sprite;
}

// h and v are offsets from the middle of the stage to the banner's centre.
void ChallengeEnd::placeBanner(const TweeningSpritePtr& banner, double h, double v) {
  // The banner's centre is its origin: placing it by its bounds' corner,
  // as the other pieces are, would move it half its size up and left.
  banner->setX(rounded(Config::stageWidth / 2.0 + h));
  banner->setY(rounded(Config::stageHeight / 2.0 + v));
}

void ChallengeEnd::build(const std::string& message) {
  const double W = Config::stageWidth, H = Config::stageHeight;
  const bool won = run_.completed;
  // The coin numbers take the colour of the empire's coin icon; the factoid number further down
  // stays gold for every empire.
  const std::uint32_t coinColor =
      EmpiresManager::getCoinAssetName(run_.empire) == "coin_silver" ? COIN_SILVER_COLOR : COIN_GOLD_COLOR;

  backdrop_ = disp::Quad::create(W, H + 5, 0x000000);
  backdrop_->setAlpha(0.8);
  _bg = backdrop_;
  addChild(_bg);

  _trophy = picture(outcome_.trophyTexture);
  addChild(_trophy);
  _starL = picture("menus/star");
  addChild(_starL);
  _starR = picture("menus/star");
  addChild(_starR);

  _response = TweeningSprite::create();
  auto dotted = picture("menus/dotted_line");
  auto title = picture(outcome_.titleTexture);
  _response->addChild(dotted);
  _response->addChild(title);
  title->setX(rounded((dotted->width() - title->width()) / 2));
  title->setY(rounded((dotted->height() - title->height()) / 2));
  addChild(_response);

  // A won run's banner leans inside its sprite; a failed run's sprite leans.
  _successBaner = banner(outcome_.bannerTexture, won, !won);
  addChild(_successBaner);

  _coinsAddedTF = disp::TextField::create(150, 78, "+" + std::to_string(_coins), FONT, 65, coinColor, false);
  _coinsAddedTF->setHAlign("right");
  // Stays invisible until countCoins() shows it at the start of the count.
  _coinsAddedTF->setAlpha(0);
  addChild(_coinsAddedTF);
  _icon_coin = picture("menus/" + EmpiresManager::getCoinAssetName(run_.empire));
  addChild(_icon_coin);
  _coinsContainer = TweeningSprite::create();
  _coinsTF = disp::TextField::create(150, 78, std::to_string(_curTotalCoins), FONT, 65, coinColor, false);
  _coinsTF->setHAlign("left");
  _coinsContainer->addChild(_coinsTF);
  addChild(_coinsContainer);
  _icon_factoids = picture("menus/coin_factoid");
  addChild(_icon_factoids);
  _factoidsContainer = TweeningSprite::create();
  _factoidsTF =
      disp::TextField::create(150, 78, "+" + std::to_string(_factoidsUnlocked), FONT, 65, COIN_GOLD_COLOR, false);
  _factoidsContainer->addChild(_factoidsTF);
  addChild(_factoidsContainer);
  _dykBaner = banner(outcome_.dykBannerTexture, false, false);
  addChild(_dykBaner);

  // Two lines high: the longer messages ("WATCH OUT FOR THOSE OBSTACLES!")
  // do not fit one line of 600 points in our face, and a text field drops
  // the lines that fall below its box.
  _failedMessageTf = disp::TextField::create(600, 110, "", FONT, 45, 0xFFFFFF, false);
  _failedMessageTf->setAlpha(0);
  // Without a message the field is still made and later tweened, but it has no parent, so
  // dispose() has to release it.
  if (outcome_.showMessage) {
    _failedMessageTf->setText(message);
    fitText(*_failedMessageTf, MESSAGE_SMALLEST_SIZE);
    addChild(_failedMessageTf);
  }

  // All three are made; only the run's set goes on the display list.
  _btn_home = button("menus/btn_red_sm", "menus/icon_home", &ChallengeEnd::onHome);
  _btn_replay = button("menus/btn_blue_sm", "menus/icon_replay", &ChallengeEnd::onReplay);
  _btn_empireSummary = button("menus/btn_blue_sm", "menus/icon_next", &ChallengeEnd::onNext);
  // A button left off the list is still placed, tweened and enabled with the others, which spares
  // the animations a check for each run's set.
  if (outcome_.showHome) addChild(_btn_home);
  if (outcome_.showReplay) addChild(_btn_replay);
  addChild(_btn_empireSummary);
}

// Sets the rest positions and stores them. It must run after build() and before resetScene() moves
// the pieces away, or the stored positions would be those of the start of the arrival.
void ChallengeEnd::place() {
  const bool won = run_.completed;
  const double H = Config::stageHeight;
  PositionHelper::align(_trophy, 0, 0, 0, -180);
  PositionHelper::align(_starL, 0, 0, -90, -120);
  PositionHelper::align(_starR, 0, 0, 90, -120);
  PositionHelper::align(_response, 0, 0, 0, -40);
  // The stamps land in the free corners beside the trophy, clear of the
  // title, the counts and the buttons on every stage.
  placeBanner(_successBaner, RESULT_BANNER_X, BANNERS_Y);
  PositionHelper::align(_icon_coin, 0, 0, -145, 65);
  PositionHelper::align(_coinsContainer, 0, 0, -20, 65);
  PositionHelper::align(_icon_factoids, 0, 0, 95, 65);
  PositionHelper::align(_factoidsContainer, 0, 0, 170, 65);
  placeBanner(_dykBaner, DYK_BANNER_X, BANNERS_Y);
  PositionHelper::align(_failedMessageTf, 0, 1, 0, 0);
  // Replaces the y from the alignment: the message waits at the stage's bottom edge and
  // transitionIn() brings it up.
  _failedMessageTf->setY(H);
  // On a won run the outer buttons stand at -130 and 130, on a failed one at -170 and 170, with
  // replay in the middle. When an end screen follows, the next button takes the middle instead.
  PositionHelper::align(_btn_home, 0, 0, won ? -130 : -170, 179);
  PositionHelper::align(_btn_replay, 0, 0, 0, 179);
  PositionHelper::align(_btn_empireSummary, 0, 0, outcome_.endScreen ? 0 : won ? 130 : 170, 179);

  for (const auto& p : {_trophy, _starL, _starR, _icon_coin, _icon_factoids}) rest(p);
  for (const auto& p : {_response, _coinsContainer, _factoidsContainer}) rest(p);
  for (const auto& b : {_btn_home, _btn_replay, _btn_empireSummary}) rest(b);
  for (const auto& b : {_successBaner, _dykBaner}) {
    // The cast keeps whole numbers only. The banners have scale 1 here; a scale such as 0.9 would
    // be stored as 0 and the banner would shrink to nothing as it lands.
    b->destScaleX = static_cast<int>(b->scaleX());
    b->destScaleY = static_cast<int>(b->scaleY());
  }
  // "+N" ends at the coin icon's left edge.
  _coinsAddedTF->setX(rounded(_icon_coin->x() - _coinsAddedTF->width()));
  _coinsAddedTF->setY(_coinsContainer->y());

  if (!won) {
    // A failed run shows no counts; the pieces stay, off the display list.
    for (const disp::DisplayObjectPtr& p : std::initializer_list<disp::DisplayObjectPtr>{
             _coinsAddedTF, _icon_coin, _coinsContainer, _icon_factoids, _factoidsContainer, _dykBaner})
      p->removeFromParent(false);
  }
}

// Puts the pieces where the arrival starts: the dark background one height above the stage, the
// others at its bottom edge, the banners four times their size and transparent. Only y, scale and
// alpha change, so the x values from place() still hold.
void ChallengeEnd::resetScene() {
  ModalDialog::resetScene();
  const double offY = Config::stageHeight;
  _bg->setY(-_bg->height());
  for (const disp::DisplayObjectPtr& p :
       std::initializer_list<disp::DisplayObjectPtr>{_trophy, _starL, _starR, _response})
    p->setY(offY);
  for (const auto& b : {_successBaner, _dykBaner}) {
    b->setScaleX(b->destScaleX * 4);
    b->setScaleY(b->destScaleY * 4);
    b->setAlpha(0);
  }
  for (const disp::DisplayObjectPtr& p : std::initializer_list<disp::DisplayObjectPtr>{
           _icon_coin, _coinsContainer, _icon_factoids, _factoidsContainer, _btn_empireSummary, _btn_home,
           _btn_replay})
    p->setY(offY);
}

// Tweens the pieces from the pose of resetScene() to their stored rest positions, each starting a
// little after the one before. The buttons stay off until onTransitonInComplete().
void ChallengeEnd::transitionIn() {
  deactivateButtons();
  const auto IN = ANIMATION_IN_TYPE;
  _juggler->tween(_bg, 0.7, {.to = {{"y", 0}}, .transitionFunc = IN});
  struct Arrival {
    disp::DisplayObjectPtr piece;
    int destY;
    double delay;
  };
  const Arrival arrivals[] = {
      {_trophy, _trophy->destY, 0.04},
      {_starL, _starL->destY, 0.06},
      {_starR, _starR->destY, 0.08},
      {_response, _response->destY, 0.1},
      {_icon_coin, _icon_coin->destY, 0.14},
      {_coinsContainer, _coinsContainer->destY, 0.16},
      {_icon_factoids, _icon_factoids->destY, 0.18},
      {_factoidsContainer, _factoidsContainer->destY, 0.2},
      {_btn_empireSummary, _btn_empireSummary->destY, 0.22},
      {_btn_home, _btn_home->destY, 0.24},
      {_btn_replay, _btn_replay->destY, 0.26},
  };
  for (const auto& a : arrivals)
    _juggler->tween(a.piece, ANIMATION_IN_TIME,
                    {.to = {{"y", static_cast<double>(a.destY)}}, .transitionFunc = IN, .delay = a.delay});
  _juggler->tween(_failedMessageTf, ANIMATION_IN_TIME,
                  {.to = {{"y", Config::stageHeight / 2.0 + 20}, {"alpha", 1}}, .transitionFunc = IN, .delay = 0.18});
  // The banners stamp down last; the result banner's landing ends the arrival.
  _juggler->tween(_successBaner, ANIMATION_IN_TIME,
                  {.to = {{"scaleX", static_cast<double>(_successBaner->destScaleX)},
                          {"scaleY", static_cast<double>(_successBaner->destScaleY)},
                          {"alpha", 1}},
                   .transitionFunc = ANIMATION_OUT_TYPE,
                   .delay = 0.26,
                   .onComplete = [this] { onTransitonInComplete(); }});
  _juggler->tween(_dykBaner, ANIMATION_IN_TIME,
                  {.to = {{"scaleX", static_cast<double>(_dykBaner->destScaleX)},
                          {"scaleY", static_cast<double>(_dykBaner->destScaleY)},
                          {"alpha", 1}},
                   .transitionFunc = ANIMATION_OUT_TYPE,
                   .delay = 0.26});
}

// Runs when the result banner has landed. The buttons work from this moment, while the shake and
// the coin count are still to come.
void ChallengeEnd::onTransitonInComplete() {
  activateButtons();
  shake();
  SoundSeam::playSFX("banner_cleared_failed", 1, 0);
  // The rating prompt at its milestones, for a player who has not rated yet.
  if (run_.completed && outcome_.ratingMilestone && !SaveManager::getSetting(Settings::GAME_RATED).toBoolean()) {
    rt::tracef("[ChallengeEnd] ", outcome_.starsAfter, " stars: the rating prompt");
    RateMeAlert::show();
  }
}

void ChallengeEnd::activateButtons() {
  for (const auto& b : {_btn_empireSummary, _btn_home, _btn_replay}) b->setEnabled(true);
  // The back key now does the same as the next button.
  answerBackKey([this] { onNext(); });
}

void ChallengeEnd::deactivateButtons() {
  for (const auto& b : {_btn_empireSummary, _btn_home, _btn_replay}) b->setEnabled(false);
  stopAnsweringBackKey();
}

void ChallengeEnd::shake() {
  // One offset for the whole dialog; every piece springs back to its rest.
  const double dx = NumberUtils::randomWithinRange(-5, 5);
  const double dy = NumberUtils::randomWithinRange(-5, 5);
  struct Shaken {
    disp::DisplayObjectPtr piece;
    int destX, destY;
  };
  const Shaken pieces[] = {
      {_trophy, _trophy->destX, _trophy->destY},
      {_starL, _starL->destX, _starL->destY},
      {_starR, _starR->destX, _starR->destY},
      {_response, _response->destX, _response->destY},
      {_icon_coin, _icon_coin->destX, _icon_coin->destY},
      {_coinsContainer, _coinsContainer->destX, _coinsContainer->destY},
      {_icon_factoids, _icon_factoids->destX, _icon_factoids->destY},
      {_factoidsContainer, _factoidsContainer->destX, _factoidsContainer->destY},
      {_btn_empireSummary, _btn_empireSummary->destX, _btn_empireSummary->destY},
      {_btn_home, _btn_home->destX, _btn_home->destY},
      {_btn_replay, _btn_replay->destX, _btn_replay->destY},
  };
  for (const auto& s : pieces) {
    s.piece->setX(s.piece->x() + dx);
    s.piece->setY(s.piece->y() + dy);
  }
  // The elastic curve ends a hair past 1: the last step lands on the rest
  // position itself.
  const anim::Transition shakeType = [ease = ANIMATION_SHAKE_TYPE](double t) { return t >= 1 ? 1.0 : ease(t); };
  // All these tweens have the same length, so one callback is enough to mark the end of the shake.
  // It hangs on the last entry, the replay button, which is tweened even when it is not shown.
  const std::size_t last = std::size(pieces) - 1;
  for (std::size_t i = 0; i < std::size(pieces); ++i) {
    anim::TweenProps props{.to = {{"x", static_cast<double>(pieces[i].destX)}, {"y", static_cast<double>(pieces[i].destY)}},
                           .transitionFunc = shakeType};
    if (i == last) props.onComplete = [this] { countCoins(); };
    _juggler->tween(pieces[i].piece, ANIMATION_IN_TIME, std::move(props));
  }
}

// Runs a counter from the coins won down to 0 and adds what has left it to the old total. With 120
// coins and a total of 500, a counter at 45 shows 575, and the end shows 620.
void ChallengeEnd::countCoins() {
  // Nothing to count without coins. The flag keeps a second arrival, after a scene change that was
  // not taken, from counting the same coins again.
  if (_coinsToAdd < 1 || coinsCounted_) return;
  coinsCounted_ = true;
  coinCounter_ = std::make_shared<anim::TweenableProperties>();
  coinCounter_->set("coins", _coinsToAdd);
  // The update callback gets a plain pointer; the coinCounter_ member keeps the counter alive for
  // it.
  auto* counter = coinCounter_.get();
  _juggler->tween(coinCounter_, COUNT_TIME,
                  {.to = {{"coins", 0}},
                   .transitionFunc = anim::penner::Sine::easeInOut,
                   .onUpdate = [this, counter] { onUpdate(counter); }});
  // The "+N" appears at once and fades out to the left over the same time as the count, so it is
  // gone when the total is complete.
  _coinsAddedTF->setAlpha(1);
  _juggler->tween(_coinsAddedTF, COUNT_TIME,
                  {.to = {{"x", _coinsAddedTF->x() - 50}, {"alpha", 0}}, .transitionFunc = ANIMATION_IN_TYPE});
}

void ChallengeEnd::onUpdate(const anim::TweenableProperties* counter) {
  if (!counter) return;
  // Rounding the counter keeps the shown total in whole coins while the tween passes through
  // fractions.
  const double counted = _coinsToAdd - rounded(counter->get("coins"));
  _coinsTF->setText(NumberUtils::numberToString(_curTotalCoins + counted));
}

// Turns the buttons off first, so that no new choice comes in while the pieces fall below the
// stage.
void ChallengeEnd::transitionOut() {
  deactivateButtons();
  const double outY = Config::stageHeight + 40;
  const auto OUT = ANIMATION_OUT_TYPE;
  struct Departure {
    disp::DisplayObjectPtr piece;
    double y, delay;
  };
  // All departures last equally long, so the delays alone set the order: the replay button starts
  // at 0.04 and the stars near the end. The banners are placed by their centre and therefore go
  // further down, by twice their height.
  const Departure departures[] = {
      {_starL, outY, 0.26},
      {_starR, outY, 0.24},
      {_response, outY, 0.22},
      {_successBaner, outY + 2 * _successBaner->height(), 0.2},
      {_dykBaner, outY + 2 * _dykBaner->height(), 0.2},
      {_icon_coin, outY, 0.18},
      {_coinsContainer, outY, 0.16},
      {_icon_factoids, outY, 0.14},
      {_factoidsContainer, outY, 0.12},
      {_btn_empireSummary, outY, 0.08},
      {_btn_home, outY, 0.06},
      {_btn_replay, outY, 0.04},
      {_failedMessageTf, outY, 0.18},
  };
  // The trophy leaves last and ends the departure.
  _juggler->tween(_trophy, ANIMATION_IN_TIME,
                  {.to = {{"y", outY}}, .transitionFunc = OUT, .delay = 0.28,
                   .onComplete = [this] { onTransitionOutComplete(); }});
  for (const auto& d : departures)
    _juggler->tween(d.piece, ANIMATION_IN_TIME, {.to = {{"y", d.y}}, .transitionFunc = OUT, .delay = d.delay});
}

void ChallengeEnd::onTransitionOutComplete() {
  // exit() waits for the next frame, outside the tween's own callback. dispose() drops the guard,
  // so if the dialog goes away in between, the weak pointer has expired and this is not touched.
  std::weak_ptr<bool> alive = exitGuard_;
  Delay::callNextFrame([alive, this] {
    if (!alive.expired()) exit();
  });
}

// Stores the route at once, but exit() reads it only after the departure, so the latest choice
// counts: home followed by replay within EXIT_DELAY leads to replay with a single departure.
void ChallengeEnd::leave(const std::string& route) {
  _exitTo = route;
  if (departing_) return;  // the departure under way takes the new route
  departing_ = true;
  _juggler->delayCall([this] { transitionOut(); }, EXIT_DELAY);
}

void ChallengeEnd::onNext() {
  leave(outcome_.endScreen ? "endscreen" : "next");
  // This handler also serves the back key, which is released as soon as the choice is made.
  stopAnsweringBackKey();
}

void ChallengeEnd::onHome() { leave("home"); }

void ChallengeEnd::onReplay() { leave("replay"); }

void ChallengeEnd::exit() {
  ChallengeRoute route = outcome_.route(run_, _exitTo);
  if (route.state.empty()) return;
  rt::tracef("[ChallengeEnd] exit to ", _exitTo, ": ", route.state);
  if (StateManager::changeState(route.state, route.vars, route.forceReload)) return;
  // Not taken (another change under way, or refused): rather than stay with
  // its buttons off, the dialog comes in again and waits for a new choice.
  rt::tracef("[ChallengeEnd] the change to ", route.state, " was not taken: the result comes back");
  // Both are reset before the dialog returns. With departing_ still true, leave() would store the
  // new route without ever starting a departure.
  _exitTo.clear();
  departing_ = false;
  sceneResuming(true);
}

void ChallengeEnd::dispose() {
  // Dropped first, so that an exit() already waiting for the next frame does nothing.
  exitGuard_.reset();
  // The pieces left off the display list go with the dialog as well.
  for (const disp::DisplayObjectPtr& p : std::initializer_list<disp::DisplayObjectPtr>{
           _coinsAddedTF, _icon_coin, _coinsContainer, _icon_factoids, _factoidsContainer, _dykBaner,
           _failedMessageTf, _btn_home, _btn_replay})
    if (p && !p->parent()) p->dispose();
  ModalDialog::dispose();
}

}  // namespace vostrelka
