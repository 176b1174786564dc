// The result dialog on the game's own data under the state machine: what a
// run saves before the first frame, its event, the pieces a run shows and
// where, the timeline of arrival, shake, coin count and departure on the
// manual clock, the back key in each phase, the buttons' routes, and a route
// that the machine does not take.
#include <gtest/gtest.h>

#include <cmath>

#include "CoreHarness.h"
#include "touch.h"
#include "managers/DyksManager.h"
#include "managers/EmpiresManager.h"
#include "managers/Settings.h"
#include "ui/modal/ChallengeEnd.h"

namespace vostrelka::testing {
namespace {

using Strings = std::vector<std::string>;

// Rounds a half upwards, so -2.5 gives -2 where std::round would give -3. The expected rest
// positions go through this before they are compared exactly with destX and destY.
double rounded(double v) { return std::floor(v + 0.5); }

// The dialog's pictures at the sizes the bundle draws them.
std::map<std::string, std::pair<int, int>> resultPictures() {
  // The layout tests read width() and height() back from the pieces instead of repeating these
  // sizes. A name that the dialog draws but this map lacks has no picture in the "ui" atlas built
  // from it.
  std::map<std::string, std::pair<int, int>> p = {
      {"menus/star", {90, 90}},           {"menus/dotted_line", {400, 8}},   {"menus/txt_wellDone", {360, 70}},
      {"menus/txt_tryAgain", {360, 70}},  {"menus/coin_factoid", {80, 80}},  {"menus/coin_gold", {80, 80}},
      {"menus/coin_silver", {80, 80}},    {"menus/icon_home", {90, 90}},     {"menus/icon_next", {90, 90}},
      {"menus/icon_replay", {90, 90}},    {"menus/btn_red_sm", {130, 130}},  {"menus/btn_red_sm_shadow", {130, 130}},
      {"menus/btn_blue_sm", {130, 130}},  {"menus/btn_blue_sm_shadow", {130, 130}}};
  for (const char* t : {"trophy_time", "trophy_skull", "trophy_runner"}) p[std::string("menus/") + t] = {110, 110};
  for (const char* b : {"banner_cleared", "banner_failed", "banner_missed", "banner_allfound"})
    p[std::string("menus/") + b] = {420, 110};
  return p;
}

// Holds one open dialog over a "game" scene. A test calls open(), then untilArrival(), then
// until(buttonsOn) before it taps, because the buttons are also enabled before the arrival, while
// they are still below the stage.
class ChallengeEndTest : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    recordAll();
    // Keeps the names in the order they were played and drops the other two arguments. The lambda
    // holds this, so it must not be called once the fixture is gone.
    SoundSeam::playSFXFn = [this](const std::string& name, double, int) { sounds.push_back(name); };
    addEmptyAtlas("ui", resultPictures());
    const auto data = std::filesystem::path(VK_SOURCE_DIR) / "content/data";
    Assets::registerBinary("challenges-config", vktest::readBytes(data / "challenges-config.xml"));
    Assets::registerBinary("factoids", vktest::readBytes(data / "factoids.xml"));
    EmpiresManager::resetForTests();
    DyksManager::resetForTests();
  }
  // Takes things down in the reverse order of SetUp: the fixture's hold on the dialog goes first,
  // while the machine and runtime of the base class still stand.
  void TearDown() override {
    dialog.reset();
    EmpiresManager::resetForTests();
    DyksManager::resetForTests();
    MachineFixture::TearDown();
  }

  // Enters "game" with `vars` and opens the result of a run over it.
  std::shared_ptr<ChallengeEnd> open(const std::string& empire, const std::string& challenge, int star, bool won,
                                     int coins = 0, int token = 0, const std::string& message = "",
                                     val::Value vars = val::Value()) {
    // Undefined vars mean that the scene under the dialog is the same run as the result. Passing
    // vars lets the two differ, as the refused replay needs, or adds a factoid count for the
    // routes to carry on.
    if (vars.isUndefined()) vars = run(empire, challenge, star);
    enter("game", vars);
    // Cleared after the scene is entered and before the dialog is built, so the list holds only
    // what the dialog itself plays, beginning with "black_overlay".
    sounds.clear();
    dialog = std::make_shared<ChallengeEnd>(empire, challenge, star, won, coins, token, message);
    // No frame is stepped here, so whatever a test reads straight after open() happened during
    // construction or on joining the scene. Without a scene the failure is recorded, but the
    // dialog is still returned and the test runs on.
    if (auto scene = StateManager::currentScene()) scene->addChild(dialog);
    else ADD_FAILURE() << "no scene to open the result on";
    return dialog;
  }

  // Frames until the dialog's arrival starts (its backdrop starts to move).
  int untilArrival() {
    // The times in the tests are counted from the frame this returns on. Five frames are the
    // limit; after that it records a failure and returns 0, and the caller continues.
    for (int i = 1; i <= 5; ++i) {
      step();
      if (dialog->juggler()->containsTweens(dialog->backdrop())) return i;
    }
    ADD_FAILURE() << "the arrival never started";
    return 0;
  }
  // Frames until `pred` holds (at most `max`).
  template <typename P>
  int until(P pred, int max = 300) {
    // Steps before it asks, so a condition that already holds still costs one frame and the result
    // is at least 1. Callers that add the result to earlier steps rely on this.
    for (int i = 1; i <= max; ++i) {
      step();
      if (pred()) return i;
    }
    ADD_FAILURE() << "not within " << max << " frames";
    return max;
  }
  // Reads Next alone, since it is shown in every layout tested here, while Home and Replay may be
  // left out. It is also true before the arrival, so waiting for it means something only after
  // untilArrival().
  bool buttonsOn() const { return dialog->nextButton()->enabled(); }
  // Steps through the departure until the machine has taken the dialog's
  // change and finished it.
  void settleExit() {
    // The machine stays in "game" while the pieces drop away, so the start of the change has to be
    // seen before settle() is asked to finish it. The departure takes about 0.98 s, some 59
    // frames, and the limit of 120 leaves room.
    until([&] { return sm->changingState; }, 120);
    settle();
  }

  // False means that the key was taken, which is how the tests below read it; what the dialog did
  // with the press shows in exitTo().
  bool backKey() { return vktest::backKey(*runtime); }
  // Presses and lifts at the same point, the button's centre on the stage at this moment. The
  // place is read afresh for each tap, so a shake offset does not matter, but a button that is
  // still below the stage would be tapped there.
  void tapOn(const disp::DisplayObjectPtr& b) {
    const auto c = vktest::centreOf(*b, framework->stage().get());
    for (const char* type : {"touchBegin", "touchEnd"}) vktest::finger(*runtime, type, c.x, c.y);
  }
  // Pieces that a run does not show are still made and can be read through their accessors, so
  // being shown is tested by the parent and not by null.
  bool onList(const disp::DisplayObjectPtr& piece) const { return piece->parent() == dialog.get(); }
  // Gives the first matching call, or null if there is none. The pointer leads into the tracker's
  // list, so read it before further steps can record more calls.
  const RecordingTracker::Call* resultEvent() const {
    for (const auto& c : tracker->calls())
      if (c.name == "Modal challengeEnd") return &c;
    return nullptr;
  }

  // A second owner beside the scene, which lets a test still question the dialog after its scene
  // has been replaced.
  std::shared_ptr<ChallengeEnd> dialog;
  Strings sounds;
};

TEST_F(ChallengeEndTest, AWonRunIsSavedBeforeTheFirstFrame) {
  SaveManager::increaseEmpireCoins("rome", 30);
  auto d = open("rome", "kill", 2, true, 12, 1);
  EXPECT_TRUE(SaveManager::getEmpireStar("rome", "kill", 2));
  EXPECT_EQ(SaveManager::getEmpireTotalStars("rome"), 1);
  EXPECT_EQ(SaveManager::getEmpireCoins("rome"), 42);
  EXPECT_EQ(DyksManager::getDyksUnlocked("rome"), 1);
  EXPECT_EQ(d->curTotalCoins(), 30) << "the total shown starts from the coins stored before the run";
  EXPECT_EQ(d->coinsText()->text(), "30");
  EXPECT_EQ(d->coinsAddedText()->text(), "+12");
  EXPECT_EQ(d->factoidsText()->text(), "+1");
  EXPECT_EQ(sounds, (Strings{"black_overlay", "win_crowd_cheering"}));
  const auto* e = resultEvent();
  // Has to be an ASSERT, because the lines below dereference e.
  ASSERT_TRUE(e);
  EXPECT_EQ(tracker->eventNames(), Strings{"Modal challengeEnd"});
  EXPECT_EQ(e->parameters.getString("empire"), "rome");
  EXPECT_EQ(e->parameters.getString("challenge"), "kill");
  EXPECT_EQ(e->parameters.getInt("star"), 2);
  EXPECT_EQ(e->parameters.getString("result"), "cleared");
  EXPECT_EQ(e->parameters.getString("dykUnlocked"), "yes");
  EXPECT_TRUE(traced("[ChallengeEnd] rome kill star 2: cleared, coins +12, factoid unlocked, star new"));

  // Every piece of a won run; Replay is made but not shown.
  for (const disp::DisplayObjectPtr& p : std::initializer_list<disp::DisplayObjectPtr>{
           d->trophy(), d->starL(), d->starR(), d->response(), d->successBanner(), d->coinsAddedText(),
           d->coinIcon(), d->coinsContainer(), d->factoidIcon(), d->factoidsContainer(), d->dykBanner(),
           d->homeButton(), d->nextButton()})
    EXPECT_TRUE(onList(p));
  EXPECT_FALSE(onList(d->replayButton()));
  EXPECT_FALSE(onList(d->failedMessage()));
  // The sprite itself is on the list, as the loop above checks; it merely holds no picture.
  EXPECT_EQ(d->dykBanner()->numChildren(), 0) << "a token that unlocks a factoid shows no factoid banner";
}

TEST_F(ChallengeEndTest, AFailedRunSavesNothingAndShowsItsMessage) {
  SaveManager::increaseEmpireCoins("egypt", 5);
  // Nine coins and a token are passed to a lost run on purpose: the stored 5 must stay 5 rather
  // than become 14, and no factoid may be unlocked.
  auto d = open("egypt", "survive", 1, false, 9, 1, "Jump over the holes!");
  EXPECT_FALSE(SaveManager::getEmpireStar("egypt", "survive", 1));
  EXPECT_EQ(SaveManager::getEmpireCoins("egypt"), 5);
  EXPECT_EQ(DyksManager::getDyksUnlocked("egypt"), 0);
  EXPECT_EQ(sounds, (Strings{"black_overlay", "end_challenge_fail"}));
  ASSERT_TRUE(resultEvent());
  EXPECT_EQ(resultEvent()->parameters.getString("result"), "failed");
  EXPECT_EQ(resultEvent()->parameters.getString("dykUnlocked"), "yes") << "the token is reported all the same";

  for (const disp::DisplayObjectPtr& p : std::initializer_list<disp::DisplayObjectPtr>{
           d->coinsAddedText(), d->coinIcon(), d->coinsContainer(), d->factoidIcon(), d->factoidsContainer(),
           d->dykBanner()})
    EXPECT_FALSE(onList(p));
  for (const auto& b : {d->homeButton(), d->replayButton(), d->nextButton()}) EXPECT_TRUE(onList(b));
  ASSERT_TRUE(onList(d->failedMessage()));
  EXPECT_EQ(d->failedMessage()->text(), "Jump over the holes!");

  // Home, Replay, Next 170 apart; the message rises to the middle.
  const double W = Config::stageWidth, H = Config::stageHeight;
  // Each expectation is the centred corner plus the offset, so buttons of equal width rest 170
  // apart whatever that width is.
  EXPECT_EQ(d->homeButton()->destX, rounded(-170 + (W - d->homeButton()->width()) / 2));
  EXPECT_EQ(d->replayButton()->destX, rounded((W - d->replayButton()->width()) / 2));
  EXPECT_EQ(d->nextButton()->destX, rounded(170 + (W - d->nextButton()->width()) / 2));
  EXPECT_DOUBLE_EQ(d->failedMessage()->y(), H);
  EXPECT_DOUBLE_EQ(d->failedMessage()->alpha(), 0);
  untilArrival();
  // 42 frames are 0.70 s, just over one frame more than the 0.68 s that the delay and the rise
  // need together.
  step(42);  // 0.18 s + 0.5 s
  EXPECT_DOUBLE_EQ(d->failedMessage()->y(), H / 2 + 20);
  EXPECT_DOUBLE_EQ(d->failedMessage()->alpha(), 1);
}

TEST_F(ChallengeEndTest, PiecesRestWhereTheLayoutPutsThem) {
  auto d = open("rome", "champion", 1, true, 3);
  const double W = Config::stageWidth, H = Config::stageHeight;
  // The arguments h and v are the distance of the piece's centre from the stage's centre, while
  // destX and destY are its top left corner. A piece 110 high placed at -180 therefore has destY =
  // H/2 - 55 - 180 = H/2 - 235.
  auto at = [&](const auto& piece, double h, double v) {
    EXPECT_EQ(piece->destX, rounded(h + (W - piece->width()) / 2));
    EXPECT_EQ(piece->destY, rounded(v + (H - piece->height()) / 2));
  };
  at(d->trophy(), 0, -180);
  at(d->starL(), -90, -120);
  at(d->starR(), 90, -120);
  at(d->response(), 0, -40);
  at(d->coinIcon(), -145, 65);
  at(d->coinsContainer(), -20, 65);
  at(d->factoidIcon(), 95, 65);
  at(d->factoidsContainer(), 170, 65);
  at(d->homeButton(), -130, 179);
  at(d->nextButton(), 130, 179);
  EXPECT_DOUBLE_EQ(d->coinsAddedText()->x(), d->coinIcon()->x() - 150) << "\"+N\" ends at the coin icon";
  // Compared with destY and not y(), because the container still waits below the stage while the
  // text is already at its height and only has to appear.
  EXPECT_DOUBLE_EQ(d->coinsAddedText()->y(), d->coinsContainer()->destY);
  EXPECT_EQ(d->coinsText()->color(), ChallengeEnd::COIN_SILVER_COLOR) << "Rome pays in silver";
  EXPECT_EQ(d->successBanner()->destScaleX, 1);
  EXPECT_EQ(d->dykBanner()->destScaleY, 1);
  // The first child is drawn first, so the backdrop lies behind the other pieces.
  EXPECT_EQ(d->getChildAt(0), d->backdrop());

  // Hidden in the first frame: the backdrop above, the pieces below, the
  // banners four times their size and clear.
  EXPECT_DOUBLE_EQ(d->backdrop()->y(), -(H + 5));
  for (const disp::DisplayObjectPtr& p : std::initializer_list<disp::DisplayObjectPtr>{
           d->trophy(), d->starL(), d->response(), d->coinsContainer(), d->nextButton(), d->homeButton()})
    EXPECT_DOUBLE_EQ(p->y(), H);
  EXPECT_DOUBLE_EQ(d->successBanner()->scaleX(), 4);
  EXPECT_DOUBLE_EQ(d->successBanner()->alpha(), 0);
}

// A leaning picture's bounds do not start at its corner: each banner's
// picture must be centred on its sprite's origin, or the stamp (four times
// the size down to one) scales about a point off the banner and the banner
// rests away from its place.
TEST_F(ChallengeEndTest, TheBannersRestAtTheirPlacesAndStampAboutTheirCentres) {
  struct Case {
    bool won;
    // The token is 0 in both cases because a won run whose token unlocks a factoid leaves the
    // factoid banner empty, and there would be no picture to measure.
    int token;
  } cases[] = {{true, 0}, {false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won ? "won" : "failed");
    // Both over the one run scene.
    if (!dialog) enter("game", run("rome", "champion", 1));
    // Built directly and not through open(), which would enter "game" anew for each case. The
    // dialog stays set after the first case, and that is what skips the second enter().
    auto d = dialog = std::make_shared<ChallengeEnd>("rome", "champion", 1, c.won, 3, c.token, "");
    ASSERT_TRUE(StateManager::currentScene());
    StateManager::currentScene()->addChild(d);
    struct Banner {
      TweeningSpritePtr sprite;
      double h;
    };
    std::vector<Banner> banners = {{d->successBanner(), ChallengeEnd::RESULT_BANNER_X}};
    // A lost run does not put the factoid banner on the list, so only its result banner is
    // measured.
    if (c.won) banners.push_back({d->dykBanner(), ChallengeEnd::DYK_BANNER_X});
    for (const auto& b : banners) {
      ASSERT_EQ(b.sprite->numChildren(), 1);
      // These are the two ends of the stamp, set by hand. No frame is stepped in this test, so no
      // tween changes the scale between setting and measuring.
      for (double scale : {4.0, 1.0}) {
        b.sprite->setScaleX(scale);
        b.sprite->setScaleY(scale);
        // Measured in the dialog's coordinates, so the sprite's own scale and place are included.
        // The tolerance grows with the scale: 0.5 * 4 + 0.5 = 2.5 points at four times the size
        // and 1 point at rest.
        const auto box = b.sprite->getBounds(d.get());
        // The picture rests on whole points: half a point off, times the scale.
        const double near = 0.5 * scale + 0.5;
        EXPECT_NEAR(box.x + box.width / 2, Config::stageWidth / 2.0 + b.h, near) << "scale " << scale;
        EXPECT_NEAR(box.y + box.height / 2, Config::stageHeight / 2.0 + ChallengeEnd::BANNERS_Y, near)
            << "scale " << scale;
      }
    }
    // Takes the won dialog off the scene before the failed one is laid over the same run.
    dialog->removeFromParent(true);
  }
}

TEST_F(ChallengeEndTest, TheEndScreenLeavesNextAloneInTheMiddle) {
  SaveManager::debugWriteAll();  // all but Egypt's champion star 1 and its last factoid
  auto d = open("egypt", "champion", 1, true, 4);
  ASSERT_TRUE(d->outcome().endScreen);
  EXPECT_FALSE(d->outcome().endScreenFinished) << "a factoid is still missing";
  EXPECT_FALSE(onList(d->homeButton()));
  EXPECT_FALSE(onList(d->replayButton()));
  EXPECT_EQ(d->nextButton()->destX, rounded((Config::stageWidth - d->nextButton()->width()) / 2));
  untilArrival();
  until([&] { return buttonsOn(); });
  // With Next as the lone button the back key still acts as Next, and here that leads to the end
  // page instead of the summary.
  EXPECT_FALSE(backKey());
  settleExit();
  EXPECT_EQ(StateManager::stateName(), "end");
  // The fallback is the opposite of the expected value, so a missing "finished" fails the check
  // instead of passing as false.
  EXPECT_FALSE(StateManager::sceneVars().getBool("finished", true));
  EXPECT_EQ(StateManager::sceneVars().get("savedSummaryArgs").getString("winningChallenge"), "champion");
}

TEST_F(ChallengeEndTest, TheLastFactoidAfterEveryStarOpensTheFinishedEndScreen) {
  SaveManager::debugWriteAll();
  // Fills the one star that debugWriteAll leaves out, so the factoid is all that is missing. The
  // run below repeats a star already held, and its token alone completes the game.
  SaveManager::setEmpireStar("egypt", "champion", 1);
  auto d = open("egypt", "kill", 3, true, 0, 1);
  EXPECT_TRUE(d->outcome().endScreen);
  EXPECT_TRUE(d->outcome().endScreenFinished);
  EXPECT_EQ(EmpiresManager::getTotalDyksUnlocked(), EmpiresManager::getTotalDyks());
}

TEST_F(ChallengeEndTest, TheTimelineOfArrivalShakeCountAndDeparture) {
  SaveManager::increaseEmpireCoins("maya", 30);
  auto d = open("maya", "survive", 1, true, 12);
  EXPECT_TRUE(buttonsOn()) << "built enabled, below the stage";
  untilArrival();
  EXPECT_FALSE(buttonsOn()) << "off for the arrival";
  // The result banner lands last, at 0.76 s.
  int f = until([&] { return buttonsOn(); });
  // The frame count is compared within two frames either way, since a tween ends on the first
  // frame at or after its time.
  EXPECT_NEAR(f * FRAME, 0.76, 2 * FRAME);
  EXPECT_TRUE(d->homeButton()->enabled());
  EXPECT_DOUBLE_EQ(d->successBanner()->scaleX(), 1);
  EXPECT_DOUBLE_EQ(d->successBanner()->alpha(), 1);
  EXPECT_DOUBLE_EQ(d->backdrop()->y(), 0);
  EXPECT_EQ(sounds.back(), "banner_cleared_failed");
  // The shake: one offset for every piece, then each springs back exactly.
  const double dx = d->trophy()->x() - d->trophy()->destX, dy = d->trophy()->y() - d->trophy()->destY;
  EXPECT_LE(std::abs(dx), 6);
  EXPECT_LE(std::abs(dy), 6);
  EXPECT_DOUBLE_EQ(d->nextButton()->x() - d->nextButton()->destX, dx);
  EXPECT_DOUBLE_EQ(d->coinsContainer()->y() - d->coinsContainer()->destY, dy);
  // The banner has landed but the count has not begun, so the total is still the one stored before
  // the run.
  EXPECT_EQ(d->coinsText()->text(), "30");
  step(30);  // the shake's 0.5 s
  for (const disp::DisplayObjectPtr& p : std::initializer_list<disp::DisplayObjectPtr>{
           d->trophy(), d->starR(), d->response(), d->factoidsContainer(), d->homeButton(), d->nextButton()}) {
    EXPECT_DOUBLE_EQ(p->y(), rounded(p->y())) << "at rest on whole points";
  }
  EXPECT_DOUBLE_EQ(d->trophy()->x(), d->trophy()->destX);
  EXPECT_DOUBLE_EQ(d->trophy()->y(), d->trophy()->destY);
  EXPECT_DOUBLE_EQ(d->homeButton()->y(), d->homeButton()->destY);
  // The count: 30 up to 42 within 1.0 s, never past it; "+12" drifts left
  // and fades.
  const double addedX = d->coinsAddedText()->x();
  // addedX above must be read on this frame, with the text still at its starting place, because
  // the last check expects it exactly 50 to the left of that value.
  EXPECT_GT(d->coinsAddedText()->alpha(), 0.85);
  int last = 30;
  // 59 frames stay just inside the 1.0 s of the count and the two after the loop pass its end.
  // Within the loop the number may pause but not fall back or overshoot 42.
  for (int i = 0; i < 59; ++i) {
    step();
    int now = std::stoi(d->coinsText()->text());
    EXPECT_GE(now, last);
    EXPECT_LE(now, 42);
    last = now;
  }
  step(2);
  EXPECT_EQ(d->coinsText()->text(), "42");
  EXPECT_DOUBLE_EQ(d->coinsAddedText()->alpha(), 0);
  EXPECT_DOUBLE_EQ(d->coinsAddedText()->x(), addedX - 50);

  // Next: 0.2 s later the buttons go off and the pieces drop away over
  // 0.78 s, the buttons first and the trophy last.
  tapOn(d->nextButton());
  // The choice is recorded at the tap itself; the departure follows later.
  EXPECT_EQ(d->exitTo(), "next");
  // 11 frames are 0.18 s, just short of the 0.2 s wait, and two more make 0.22 s, just past it.
  // The pair pins the switch between them.
  step(11);
  EXPECT_TRUE(buttonsOn());
  step(2);
  EXPECT_FALSE(buttonsOn());
  EXPECT_FALSE(d->homeButton()->enabled());
  step(40);
  EXPECT_GT(d->nextButton()->y(), Config::stageHeight) << "gone at 0.58 s";
  EXPECT_LT(d->trophy()->y(), Config::stageHeight);
  // The machine is asked to change only after the pieces have left, so the state is still the old
  // one here.
  EXPECT_EQ(StateManager::stateName(), "game");
  const double outY = Config::stageHeight + 40;
  // An exact comparison works because a finished tween leaves its target value. The 53 below is
  // the 11 + 2 + 40 frames already stepped since the tap; six more would give 59 frames, or 0.983
  // s against the expected 0.98 s.
  int left = until([&] { return d->trophy()->y() == outY; });
  EXPECT_NEAR((53 + left) * FRAME, 0.2 + 0.78, 2 * FRAME);
  EXPECT_DOUBLE_EQ(d->backdrop()->y(), 0) << "the backdrop stays";
  settleExit();
  EXPECT_EQ(StateManager::stateName(), "empireSummary");
  EXPECT_EQ(StateManager::sceneVars().getString("empire"), "maya");
  EXPECT_TRUE(StateManager::sceneVars().getBool("challengeCompleted"));
  EXPECT_EQ(StateManager::sceneVars().getString("winningChallenge"), "survive");
  EXPECT_EQ(StateManager::sceneVars().getInt("winningStar"), 1);
  EXPECT_FALSE(d->jugglerAttached()) << "gone with the game scene";
}

TEST_F(ChallengeEndTest, AWonRunWithoutCoinsCountsNothing) {
  SaveManager::increaseEmpireCoins("china", 8);
  auto d = open("china", "kill", 1, true, 0);
  untilArrival();
  until([&] { return buttonsOn(); });
  // Two seconds, longer than the shake and a full count together, so a count that started by
  // mistake would have changed the 8 by now.
  step(120);
  EXPECT_EQ(d->coinsText()->text(), "8");
  EXPECT_DOUBLE_EQ(d->coinsAddedText()->alpha(), 0) << "\"+0\" is never shown";
}

TEST_F(ChallengeEndTest, TheBackKeyInEachPhase) {
  auto d = open("india", "champion", 2, false);
  EXPECT_FALSE(backKey()) << "the key is the dialog's from the start";
  step();
  // An empty exitTo() means that no way out has been chosen yet.
  EXPECT_EQ(d->exitTo(), "") << "a press before the first frame does nothing";
  untilArrival();
  EXPECT_FALSE(backKey());
  step(10);
  EXPECT_FALSE(backKey());
  EXPECT_EQ(d->exitTo(), "") << "nor during the arrival";
  until([&] { return buttonsOn(); });
  EXPECT_FALSE(backKey());
  EXPECT_EQ(d->exitTo(), "next") << "then it is Next";
  EXPECT_FALSE(StageManager::backFunctionModal) << "and lets go of the key";
  // 20 frames are 0.33 s, past the 0.2 s wait, so the departure is under way. The tap on Home must
  // then find a disabled button and leave "next" in place.
  step(20);
  ASSERT_FALSE(buttonsOn());
  tapOn(d->homeButton());
  EXPECT_FALSE(backKey());
  EXPECT_EQ(d->exitTo(), "next") << "nothing during the departure";
  // The dialog has let go of the key by now, yet the press is still taken and must not close the
  // game in the middle of the departure.
  EXPECT_FALSE(runtime->quitRequested());
  settleExit();
  EXPECT_EQ(StateManager::stateName(), "empireSummary");
  EXPECT_FALSE(StateManager::sceneVars().getBool("challengeCompleted", true));
  // A lost run wins no star, so the summary gets an explicit null here.
  EXPECT_TRUE(StateManager::sceneVars().get("winningChallenge").isNull());
}

TEST_F(ChallengeEndTest, EachButtonLeadsWhereItSays) {
  struct Case {
    const char* button;
    const char* state;
  };
  for (const Case c : {Case{"home", "home"}, Case{"replay", "game"}, Case{"next", "empireSummary"}}) {
    SCOPED_TRACE(c.button);
    auto d = open("rome", "survive", 3, false, 0, 0, "", val::Value::object({{"empire", "rome"}, {"challenge", "survive"},
                                                                             {"star", 3}, {"unlockedDyks", 2}}));
    // Kept for the comparison below. A replay goes from "game" to "game", so the state's name
    // alone cannot show that a new scene was made.
    auto game = StateManager::currentScene();
    untilArrival();
    until([&] { return buttonsOn(); });
    std::string b = c.button;
    tapOn(b == "home" ? d->homeButton() : b == "replay" ? d->replayButton() : d->nextButton());
    EXPECT_NE(d->exitTo(), "");
    settleExit();
    EXPECT_EQ(StateManager::stateName(), c.state);
    EXPECT_NE(StateManager::currentScene(), game);
    if (b == "replay") {
      EXPECT_EQ(StateManager::sceneVars().getString("challenge"), "survive");
      EXPECT_EQ(StateManager::sceneVars().getInt("star"), 3);
      EXPECT_EQ(StateManager::sceneVars().getInt("unlockedDyks"), 2) << "the count survives the replay";
    }
    if (b == "next") {
      // The run was lost without a token, so the count of 2 from the vars passes through
      // unchanged.
      EXPECT_EQ(StateManager::sceneVars().getInt("unlockedDyks"), 2);
    }
    // Leaves the summary or the replayed game before the next case enters "game" again; after the
    // Home case the machine is already there.
    if (StateManager::stateName() != "home") enter("home");
  }
}

TEST_F(ChallengeEndTest, TheLastButtonPressedBeforeTheDepartureDecides) {
  auto d = open("rome", "kill", 1, false);
  untilArrival();
  until([&] { return buttonsOn(); });
  tapOn(d->homeButton());
  // Three frames are 0.05 s, well inside the 0.2 s before the departure, so the buttons still
  // answer and the second choice replaces the first. Only the replay may then appear in the
  // traces.
  step(3);
  tapOn(d->replayButton());
  settleExit();
  EXPECT_EQ(StateManager::stateName(), "game");
  EXPECT_TRUE(traced("[ChallengeEnd] exit to replay: game"));
  EXPECT_FALSE(traced("exit to home"));
}

TEST_F(ChallengeEndTest, ARouteTheMachineDoesNotTakeBringsTheResultBack) {
  // Star 7 does not exist: the machine refuses the replay.
  auto d = open("rome", "kill", 7, false, 0, 0, "", run("rome", "kill", 1));
  untilArrival();
  until([&] { return buttonsOn(); });
  tapOn(d->replayButton());
  // The pieces leave the stage before the machine is asked, so the refusal comes about a second
  // after the tap.
  until([&] { return traced("was not taken"); }, 120);
  EXPECT_EQ(StateManager::stateName(), "game");
  // The choice must be cleared, otherwise the dialog would still count as leaving and the Home tap
  // below could not start a new departure.
  EXPECT_EQ(d->exitTo(), "");
  until([&] { return buttonsOn(); }, 120);
  EXPECT_EQ(StageManager::backFunctionModal ? 1 : 0, 1) << "the back key is Next again";
  step(40);
  EXPECT_DOUBLE_EQ(d->trophy()->y(), d->trophy()->destY);
  tapOn(d->homeButton());
  settleExit();
  EXPECT_EQ(StateManager::stateName(), "home");
}

TEST_F(ChallengeEndTest, TheRatingPromptComesAtTheFourthStar) {
  // Three stars are stored beforehand, and the won run below writes the fourth.
  for (const char* star : {"1", "2", "3"}) SaveManager::setEmpireStar("egypt", "survive", std::stoi(star));
  open("egypt", "kill", 1, true);
  untilArrival();
  until([&] { return buttonsOn(); });
  EXPECT_TRUE(traced("[ChallengeEnd] 4 stars: the rating prompt"));
  // Drops the first prompt's trace, which would otherwise match the search at the end.
  traces.clear();
  SaveManager::setSetting(Settings::GAME_RATED, true);
  // Makes five stars, so the next won run reaches the sixth, which is a milestone as well. The
  // stored rating is then the one reason for the prompt to stay away.
  SaveManager::setEmpireStar("egypt", "kill", 2);
  dialog.reset();
  enter("home");
  open("egypt", "kill", 3, true);
  untilArrival();
  until([&] { return buttonsOn(); });
  EXPECT_FALSE(traced("rating prompt")) << "a player who has rated is not asked again";
}

}  // namespace
}  // namespace vostrelka::testing
