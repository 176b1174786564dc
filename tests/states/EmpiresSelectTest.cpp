// The home screen under the real state machine, with its pictures as empty
// pictures of known sizes and the real challenge data: the entrance, the
// card list and its pages, the camera move both ways with the back key in
// each phase, the choice of a card, the corner gesture and the teardown.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "CoreHarness.h"
#include "bundle_game.h"
#include "touch.h"
#include "managers/EmpiresManager.h"
#include "managers/Settings.h"
#include "platform/display/touch.h"
#include "platform/value/json.h"
#include "states/scene/EmpiresSelect.h"
#include "ui/modal/CrossPromo.h"
#include "ui/modal/WebView.h"

namespace vostrelka::testing {
namespace {

using Strings = std::vector<std::string>;

// The corner gesture's points: the quarters' corners and points on the
// dividing lines.
struct Point {
  // Both fields are in stage points, the same units `finger` passes on; the tests run on a stage
  // of 1024 by 768.
  double x, y;
};
// Each corner point lies well inside its own quarter, at least 84 points from the dividing lines
// at x 512 and y 384, so none of them depends on how the border is rounded.
constexpr Point TL{100, 100}, TR{900, 100}, BR{900, 700}, BL{100, 700};
// Half of 1024 is 512 and half of 768 is 384, so each point sits exactly on one dividing line; the
// gesture cases use them to show that a border belongs to no quarter.
constexpr Point ON_V_LINE{512, 100}, ON_H_LINE{100, 384};
// Once round clockwise back to the top left, then once round anticlockwise. `draw` turns the nine
// points into one press, seven moves and one release, so the last point is where the finger lifts.
const std::vector<Point> FULL = {TL, TR, BR, BL, TL, BL, BR, TR, TL};

// Shared ground for the home tests: it records sounds and music instead of playing them, supplies
// pictures whose sizes fix the expected layout numbers, and drives the scene by touches and whole
// frames. A test calls `openHome` first; the other helpers that use `home` rely on it.
class HomeScene : public MachineFixture {
 protected:
  // Everything the scene reads while it is built has to be in place here, because `openHome`
  // enters it straight away: the seams, the three atlases, the challenge data and the debug flag.
  void SetUp() override {
    MachineFixture::SetUp();
    // Only the name is kept, in the order of the calls, so a test can compare the whole list and
    // also catch a sound too many.
    SoundSeam::playSFXFn = [this](const std::string& name, double, int) { sounds.push_back(name); };
    SoundSeam::playMusicFn = [this](const std::string& music, double volume, double transition, double start) {
      char buf[80];
      // The call is flattened to one string: name, volume with one decimal, then transition and
      // start without decimals. A call with 0.5, 0 and 800 for "music" reads "music 0.5 0 800".
      std::snprintf(buf, sizeof buf, "%s %.1f %.0f %.0f", music.c_str(), volume, transition, start);
      played.push_back(buf);
      return std::make_shared<FakeLoop>(&music_, music);
    };
    addEmptyAtlas("ui_home", homePictures());
    std::map<std::string, std::pair<int, int>> cards = {
        {"shadow", {370, 40}}, {"lock", {90, 100}}, {"txt_locked", {220, 50}}, {"hat", {263, 80}}};
    // Every empire needs an open and a locked background. Their common size, 260 by 320, comes
    // back in the list's page width and in its vertical position.
    for (const char* e : {"china", "egypt", "india", "maya", "rome"}) {
      cards[std::string("bg_") + e] = {260, 320};
      cards[std::string("bg_") + e + "_locked"] = {260, 320};
    }
    addEmptyAtlas("ui_empires", cards);
    addEmptyAtlas("ui", {{"menus/btn_red_sm", {130, 130}},
                         {"menus/btn_red_sm_shadow", {130, 130}},
                         {"menus/icon_debug", {80, 80}},
                         {"menus/icon_x_red", {80, 80}}});
    // The real data comes from the source tree. The debug flag is static and the gesture tests
    // switch it, so each test has to start from false.
    useChallenges(contentFile("challenges-config.xml"));
    Config::debug = false;
  }
  // The scene is released before the base fixture takes its own things down. The modal back
  // function and the empire data are static and would otherwise reach the next test, which matters
  // after a test that registered a list without empires.
  void TearDown() override {
    home.reset();
    StageManager::backFunctionModal = {};
    EmpiresManager::resetForTests();
    MachineFixture::TearDown();
  }

  // The home screen's pictures at the sizes the bundle draws them.
  static std::map<std::string, std::pair<int, int>> homePictures() {
    // Returned by value, so a layout case can overwrite a few sizes in its own copy while the
    // other tests keep these.
    return {{"sky1", {800, 420}},
                              {"sky2", {800, 420}},
                              {"ground1", {800, 400}},
                              {"ground2", {800, 400}},
                              {"ground3", {800, 400}},
                              {"back_fog", {256, 80}},
                              {"fog_bottom", {256, 120}},
                              {"dragon_statue", {260, 300}},
                              {"logo", {560, 220}},
                              {"character_hero", {180, 340}},
                              {"character_priest", {140, 220}},
                              {"character_dragon", {220, 180}},
                              {"character_mummy", {140, 200}},
                              {"bt/homeplay_btn", {260, 110}},
                              {"bt/homeplay_btn_shadow", {260, 110}},
                              {"bt/privacy", {240, 66}},
                              {"bt/dash", {30, 66}},
                              {"bt/tos", {240, 66}},
                              {"crosspromo_bt", {180, 140}},
                              {"dragon_statue_shadow", {300, 60}},
                              {"shadow_hero", {260, 50}},
                              {"shadow_mummy", {200, 40}},
                              {"shadow_priest", {220, 40}},
                              {"rubble_left", {420, 140}},
                              {"rubble_right", {380, 160}},
                              {"bt/btn_red_sm", {100, 100}},
                              {"bt/btn_red_sm_shadow", {100, 100}},
                              {"bt/icon_home", {64, 64}},
                              {"crosspromo_splash", {640, 440}},
                              {"crosspromo_splash_appstore", {200, 64}}};
  }
  static std::vector<uint8_t> contentFile(const std::string& name) {
    return vktest::readBytes(std::filesystem::path(VK_SOURCE_DIR) / "content/data" / name);
  }
  // The bytes are registered before the manager is reset, so that whatever it loads next comes
  // from the new data. Calling this again inside a test, before `openHome`, replaces the data set
  // up by the fixture.
  static void useChallenges(std::vector<uint8_t> bytes) {
    Assets::registerBinary("challenges-config", std::move(bytes));
    EmpiresManager::resetForTests();
  }

  // Enters the state and keeps the scene in `home`, replacing the scene of an earlier call. The
  // cast gives null when another kind of scene is current, and the assertion then stops this
  // helper.
  void openHome() {
    enter("home");
    home = std::dynamic_pointer_cast<EmpiresSelect>(StateManager::currentScene());
    ASSERT_TRUE(home);
    step();  // the list's opening page is set on the next frame
  }

  void finger(const char* type, double x, double y) { vktest::finger(*runtime, type, x, y); }
  // Press and release go out back to back, followed by one frame. That frame counts when a test
  // adds up time: three taps use three frames of a delay.
  void tap(double x, double y) {
    finger("touchBegin", x, y);
    finger("touchEnd", x, y);
    step();
  }
  // The centre is worked out at the moment of the call, so a button that is sliding is hit where
  // it is now, not where it will rest.
  void tapOn(const disp::DisplayObject& o) {
    const auto c = vktest::centreOf(o);
    tap(c.x, c.y);
  }
  // True when the key was left to the system (the app leaves).
  bool backKey() { return vktest::backKey(*runtime); }
  // Turns seconds into frames at 60 a second, rounding so that a product just under a whole number
  // does not lose a frame: 1.6 becomes 96 frames and 0.15 becomes 9.
  void pass(double seconds) { step(static_cast<int>(std::lround(seconds * 60))); }
  // One finger: down at the first point, moves, up at the last.
  void draw(const std::vector<Point>& path) {
    for (size_t i = 0; i < path.size(); ++i)
      finger(i == 0 ? "touchBegin" : i + 1 == path.size() ? "touchEnd" : "touchMove", path[i].x, path[i].y);
    step();
  }
  // The home button's enlarged touch area reaches this point in every phase.
  void tapHomeButton() { tap(40, 40); }
  // Needs the settled home view, where Play listens. The wait of 96 frames outlasts the camera
  // move, and the assertion proves it by the home button having begun to listen. Sounds are
  // cleared so that later checks see only what the test itself causes.
  void moveToEmpires() {
    tapOn(*home->playButton());
    pass(1.6);
    ASSERT_TRUE(home->menuListening());
    sounds.clear();  // Play's
  }

  // Shared ownership keeps the scene object alive after the state has changed, which is what lets
  // a test look at a screen that has already left the stage.
  std::shared_ptr<EmpiresSelect> home;
  Strings sounds, played;
};

TEST_F(HomeScene, TheEntranceRunsTheHeroInAndFadesTheLandscapeInLayerByLayer) {
  openHome();
  EXPECT_EQ(played, Strings{"music 0.5 0 800"});
  // Start the entrance again from the reset look, on the scene's clock.
  home->juggler()->purge();
  // Puts the pieces back to their places before the entrance: the hero far off to the left, and
  // the empires group at 1536, one and a half times the stage width.
  home->resetScene();
  EXPECT_EQ(home->hero()->x(), -1000);
  EXPECT_EQ(home->empires()->x(), 1536);
  EXPECT_FALSE(home->menuButton()->visible());
  home->transitionIn();
  // `time` is the length of the fade alone; the common wait of 0.4 s is added when the last frame
  // is worked out.
  struct Fade {
    const char* layer;
    disp::DisplayObjectPtr object;
    double time;
  };
  // The rows must stay in order of rising time, because the clock below only runs forward. With
  // the wait included the logo ends at frame 54, the rubble at 63 and the sky at 81.
  const Fade fades[] = {{"logo", home->logos(), 0.5},          {"characters", home->characters(), 0.5},
                        {"rubble", home->rubble(), 0.65},      {"front fog", home->frontFog(), 0.7},
                        {"front buttons", home->frontButtons(), 0.75}, {"statue", home->dragonStatue(), 0.8},
                        {"back fog", home->backFog(), 0.85},   {"ground", home->ground(), 0.9},
                        {"sky", home->sky(), 0.95}};
  int frame = 0;
  // Steps to an absolute frame counted from `transitionIn`. A frame that has already passed is
  // ignored, so rows with equal or close times can ask for it again without harm.
  auto stepTo = [&](int f) {
    if (f > frame) step(f - frame);
    frame = std::max(frame, f);
  };
  // The wait of 0.4 s is 24 frames, so frame 23 is the last one on which every layer must still be
  // fully transparent.
  stepTo(23);
  for (const auto& f : fades) EXPECT_EQ(f.object->alpha(), 0) << f.layer << " waits 0.4 s";
  stepTo(31);
  EXPECT_EQ(home->hero()->x(), home->hero()->destX) << "the hero has run in after 0.5 s";
  for (const auto& f : fades) {
    const int end = static_cast<int>(std::lround((0.4 + f.time) * 60));
    // Skipped when the clock is already past this end: the logo's check leaves it at frame 55, so
    // the characters, which also end at 54, are checked only for being fully in.
    if (frame < end) {
      stepTo(end - 1);
      EXPECT_LT(f.object->alpha(), 1) << f.layer << " still fading just before " << end << " frames";
    }
    // One frame beyond the calculated end leaves room for rounding of the frame times.
    stepTo(end + 1);
    EXPECT_EQ(f.object->alpha(), 1) << f.layer << " in after " << end << " frames";
  }
}

TEST_F(HomeScene, TheHomeViewIsLaidOutFromThePictures) {
  openHome();
  const int W = Config::stageWidth, H = Config::stageHeight;
  // The numbers below are worked out for this one stage size, so the test stops here if the device
  // differs.
  ASSERT_EQ(W, 1024);
  ASSERT_EQ(H, 768);
  EXPECT_EQ(home->verticalCenter(), 384);
  EXPECT_EQ(home->sky()->y(), 384 - 420) << "the sky ends where the ground begins";
  EXPECT_EQ(home->ground()->y(), 384);
  // Two pictures of 800 make 1600, so the ground's far position is 1024 - 1600 = -576.
  EXPECT_EQ(home->ground()->destX, W - 1600) << "the second ground picture's right edge meets the stage's";
  // The 400 points of the ground picture and 18 more.
  EXPECT_EQ(home->ground()->origHeight, 418);
  EXPECT_EQ(home->logos()->origWidth, 135);
  // (1024 - 425) / 2 is 299.5, rounded half up to 300; less 135 the logo group starts at 165. The
  // statue follows 10 points after the 560 wide logo picture, at 735.
  EXPECT_EQ(home->logos()->x(), std::floor((W - 425) / 2.0 + 0.5) - 135);
  EXPECT_EQ(home->dragonStatue()->x(), home->logos()->x() + 560 + 10);
  // Play centred, the link row 60 above the bottom edge, the corner button
  // 200 left of the right edge and 155 above the bottom.
  auto play = home->playButton()->getBounds(nullptr);
  EXPECT_EQ(play.x + play.width / 2, W / 2);
  EXPECT_EQ(home->termsButton()->getBounds(nullptr).y, H - 60);
  EXPECT_EQ(home->privacyButton()->getBounds(nullptr).y, H - 60);
  auto promo = home->crossPromoButton()->getBounds(nullptr);
  EXPECT_EQ(promo.x, W - 200);
  EXPECT_EQ(promo.y, H - 155);
  // The characters stop left of Play.
  EXPECT_LE(home->characters()->getBounds(nullptr).right(), play.x);
  // The resting place is already known in the home view, although the button is not shown until
  // the camera moves.
  EXPECT_EQ(home->menuButton()->destX, 10);
  EXPECT_EQ(home->menuButton()->destY, 10);
  EXPECT_FALSE(home->debugButton()->visible());
  EXPECT_FALSE(home->empires()->visible());
}

TEST_F(HomeScene, TheLayoutFollowsOtherPictureSizes) {
  struct Case {
    const char* what;
    // Only the sizes that differ from `homePictures`; the rest keep their usual values.
    std::map<std::string, std::pair<int, int>> sizes;
    std::function<void(const EmpiresSelect&)> check;
  };
  const Case cases[] = {
      {"a sky shorter than half the stage: the ground begins where it ends",
       {{"sky1", {800, 300}}, {"sky2", {800, 300}}},
       [](const EmpiresSelect& h) {
         // The boundary is the smaller of the sky's height and half the stage: a sky of 300 stays
         // under 384, so it starts at 0 and the ground at 300. The usual sky of 420 is cut to 384
         // instead.
         EXPECT_EQ(h.verticalCenter(), 300);
         EXPECT_EQ(h.sky()->y(), 0);
         EXPECT_EQ(h.ground()->y(), 300);
         EXPECT_EQ(h.logos()->y(), 20);
       }},
      {"a sky so short that the logo would leave the top edge",
       {{"sky1", {800, 250}}, {"sky2", {800, 250}}},
       [](const EmpiresSelect& h) {
         EXPECT_EQ(h.logos()->y(), 10);
         EXPECT_EQ(h.logos()->getChildAt(0)->y(), 38);
       }},
      {"ground pictures that end above the bottom edge are stretched to 18 below it",
       {{"ground1", {800, 200}}, {"ground2", {800, 200}}, {"ground3", {800, 200}}},
       [](const EmpiresSelect& h) {
         // Pictures of 200 starting at 384 would end at 584, short of 768. They are stretched to
         // the remaining 384 and 18 more, 402 in all, which is a scale of 2.01.
         EXPECT_EQ(h.ground()->origHeight, 384 + 18);
         EXPECT_DOUBLE_EQ(h.ground()->scaleY(), 402 / 200.0);
         // The empires view's height is measured on the stretched ground.
         EXPECT_EQ(h.ground()->destHeight, static_cast<int>(std::ceil(402 * (402 / 200.0))) + 18);
       }},
      {"front buttons that would pass the bottom edge are lifted",
       {{"bt/homeplay_btn", {260, 300}}, {"bt/homeplay_btn_shadow", {260, 300}}},
       [](const EmpiresSelect& h) {
         // Play 305 high with its shadow, the link row 10 below it; the
         // group (Play's top at 0.5: its centre 152.5 rounds to 153) ends
         // 20 below the bottom edge.
         EXPECT_EQ(h.termsButton()->getBounds(h.frontButtons().get()).y, 305 + 10);
         // With these sizes: 305 + 10 + 66 - 0.5 is 380.5, and 768 - 380.5 + 20 + 0.5 gives 408.
         EXPECT_EQ(h.frontButtons()->y(), std::floor(768 - (305 + 10 + 66 - 0.5) + 20 + 0.5));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so the sizes of one case do not carry over to the next. The
    // atlas is registered again under the same name before the scene is opened, since the layout
    // is taken from it then.
    auto pictures = homePictures();
    for (const auto& [name, size] : c.sizes) pictures[name] = size;
    addEmptyAtlas("ui_home", pictures);
    openHome();
    c.check(*home);
    // Leaves home and waits for the change to finish, so that the next `openHome` enters a newly
    // built scene with the next sizes.
    ASSERT_TRUE(StateManager::changeState("empireSummary", empire("egypt")));
    settle();
  }
}

TEST_F(HomeScene, TheCardsFollowTheChallengeDataAndTheListOpensOnTheLastUnlockedCard) {
  struct Case {
    const char* what;
    bool unlockAll;
    int lastUnlocked;
    double position;  // the list's opening position
  };
  const Case cases[] = {{"only the first unlocked", false, 1, 0},
                        {"every empire unlocked", true, 5, 0 /* the end, below */}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the screen opens, and in both cases, so neither depends on a value left from the
    // other.
    SaveManager::setSetting(Settings::DEBUG_UNLOCK_EMPIRES, c.unlockAll);
    openHome();
    const auto cards = home->cards();
    ASSERT_EQ(cards.size(), 5u);
    // The order the cards must take from the challenge data. It is not alphabetical, so a list
    // sorted by name would fail. Only the first card is open when the setting is off.
    const Strings order = {"egypt", "rome", "maya", "china", "india"};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(cards[i]->empireID(), order[i]);
      EXPECT_EQ(cards[i]->isLocked(), !c.unlockAll && i > 0);
      // The first card starts at 36 and each next one overlaps the width of its neighbour by 80.
      EXPECT_EQ(cards[i]->x(), 36 + i * (cards[i]->width() - 80));
    }
    const auto& list = home->scrollingEmpires();
    // One page is one card: 260 for the picture and 30 more, 290 in all. Three of them take 870 of
    // the 1024 points and a fourth would need 1160, hence the three whole cards below.
    EXPECT_EQ(list->pageWidth(), 30 + 260);
    EXPECT_EQ(list->viewWidth(), 1024);
    EXPECT_EQ(list->viewHeight(), cards[0]->heightWithShadow() + 5);
    EXPECT_EQ(list->y(), (768 - 320) / 2);
    EXPECT_EQ(list->verticalScrollPolicy(), scroll::policy::OFF);
    EXPECT_FALSE(list->clipContent());
    EXPECT_EQ(home->totalPages(), 3) << "three whole cards per 1024 points";
    EXPECT_EQ(home->lastLevelUnlocked(), c.lastUnlocked);
    // Measured in the container that scrolls, so the result does not change with the list's
    // position. The list may move until this edge meets the right side of the 1024 wide view.
    const double lastRight = cards[4]->getBounds(home->scrollingEmpiresContainer().get()).right();
    EXPECT_EQ(list->maxHorizontalScrollPosition(), lastRight - 1024);
    if (c.unlockAll)
      EXPECT_EQ(list->horizontalScrollPosition(), list->maxHorizontalScrollPosition())
          << "page 5 - 3 = 2, limited to the end: the last card is on screen";
    else
      EXPECT_EQ(list->horizontalScrollPosition(), c.position);
    ASSERT_TRUE(StateManager::changeState("empireSummary", empire("egypt")));
    settle();
  }
}

TEST_F(HomeScene, WithoutEmpiresTheHomeScreenHasNoListAndStillWorks) {
  // The bytes spell an XML document with a single empty element: it can be parsed, but it names no
  // empire.
  useChallenges(std::vector<uint8_t>{'<', 'c', '/', '>'});
  openHome();
  EXPECT_TRUE(home->cards().empty());
  // The list object still exists, since this line calls it; having no parent is what shows that it
  // was not put on the screen.
  EXPECT_FALSE(home->scrollingEmpires()->parent()) << "no list";
  EXPECT_TRUE(traced("no empire in \"challenges-config\""));
  // The camera and the back key must work without cards: over to the empires view, then home by
  // the key, which is handled by the app and so reports false.
  moveToEmpires();
  EXPECT_FALSE(backKey());
  pass(1.6);
  EXPECT_TRUE(home->playListening()) << "the camera came home";
}

TEST_F(HomeScene, TheCameraMovesBothWaysAndTheBackKeyFollowsTheView) {
  openHome();
  const int W = Config::stageWidth;
  // The back function has three conditions in this test: marked as leaving the app in the home
  // view, empty while the camera moves, and an ordinary function once the empires view has
  // settled.
  EXPECT_TRUE(StageManager::backFunction.isLeaveApp()) << "home view: the key leaves the app";
  ASSERT_TRUE(home->touchDebugListening());

  tapOn(*home->playButton());
  EXPECT_FALSE(home->playListening()) << "a second tap on Play does nothing";
  EXPECT_FALSE(home->touchDebugListening());
  EXPECT_TRUE(home->empires()->visible());
  EXPECT_TRUE(home->menuButton()->visible());
  pass(0.5);
  EXPECT_FALSE(StageManager::backFunction) << "moving: the key does nothing";
  EXPECT_FALSE(backKey()) << "swallowed";
  EXPECT_FALSE(runtime->quitRequested());
  // A value strictly between the resting place and -1500 shows that the slide is really under way,
  // so the tap on the home button that follows falls inside the move.
  const double midway = home->frontButtons()->x();
  EXPECT_LT(midway, home->frontButtons()->destX);
  EXPECT_GT(midway, -1500);
  tapHomeButton();
  // Together with the 0.5 s above this makes 1.6 s, enough for the camera to arrive.
  pass(1.1);
  // Settled in the empires view.
  EXPECT_EQ(home->frontButtons()->x(), -1500);
  EXPECT_EQ(home->empires()->x(), 0);
  // The sky's right edge meets the stage's: 1024 - 1600 = -576.
  EXPECT_EQ(home->sky()->x(), W - home->sky()->width());
  // The expected skew is pi / 3 radians, or 60 degrees.
  EXPECT_DOUBLE_EQ(home->ground()->skewX(), 1.0471975511965976);
  EXPECT_EQ(home->ground()->x(), home->ground()->destX);
  // The logo and the hero travel with the ground and a little further, by 60 and 125 points. For
  // the logo that is -576 + 165 - 60 = -471.
  EXPECT_EQ(home->logos()->x(), home->ground()->destX + home->logos()->destX - 60);
  EXPECT_EQ(home->hero()->x(), home->ground()->destX + home->hero()->destX - 125);
  EXPECT_TRUE(home->menuListening()) << "the earlier tap on home did nothing";
  // The home button settles later than the camera, so it gets a little more time before its place
  // is checked.
  pass(0.3);
  EXPECT_EQ(home->menuButton()->y(), home->menuButton()->destY) << "the home button has come down";
  ASSERT_TRUE(StageManager::backFunction);
  EXPECT_FALSE(StageManager::backFunction.isLeaveApp());

  // The back key moves home.
  EXPECT_FALSE(backKey());
  step();
  EXPECT_FALSE(home->menuListening());
  EXPECT_TRUE(home->touchDebugListening()) << "the gesture listens from the start of the move home";
  pass(0.5);
  EXPECT_FALSE(StageManager::backFunction);
  EXPECT_FALSE(backKey()) << "moving home: the key does nothing";
  // Play is sliding back in at this moment; the tap lands on it, yet it must not start a new move.
  tapOn(*home->playButton());
  EXPECT_FALSE(home->playListening()) << "Play waits for the settled home view";
  pass(1.1);
  EXPECT_EQ(home->frontButtons()->x(), home->frontButtons()->destX);
  EXPECT_EQ(home->empires()->x(), 1536);
  EXPECT_EQ(home->sky()->x(), 0);
  EXPECT_EQ(home->ground()->x(), 0);
  EXPECT_EQ(home->ground()->skewX(), 0);
  EXPECT_EQ(home->ground()->height(), home->ground()->origHeight) << "the 18 points taller home height";
  EXPECT_EQ(home->logos()->x(), home->logos()->destX);
  EXPECT_EQ(home->hero()->x(), home->hero()->destX);
  EXPECT_FALSE(home->empires()->visible());
  EXPECT_FALSE(home->menuButton()->visible());
  EXPECT_TRUE(home->playListening());
  EXPECT_TRUE(StageManager::backFunction.isLeaveApp());
  EXPECT_EQ(StateManager::stateName(), "home");
  EXPECT_TRUE(backKey()) << "home view: the app leaves";
}

TEST_F(HomeScene, AnUnlockedCardOpensItsSummaryAndALockedOneBounces) {
  openHome();
  moveToEmpires();
  auto cards = home->cards();
  ASSERT_TRUE(cards[1]->isLocked());
  tapOn(*cards[1]);
  EXPECT_EQ(sounds, Strings{"empire_locked"});
  // Longer than the 0.2 s a chosen card waits before its route, so a route taken by mistake would
  // have shown by now.
  pass(0.5);
  EXPECT_EQ(StateManager::stateName(), "home");
  EXPECT_FALSE(sm->changingState) << "a locked card takes no route";

  sounds.clear();
  // Along the card's top edge, under the home button's enlarged touch area.
  auto top = cards[0]->getBounds(nullptr);
  // Four points below the card's top edge, where two touch areas overlap. The card's own sound and
  // its route show that the card wins, not the home button.
  tap(top.x + top.width / 2, top.y + 4);
  EXPECT_EQ(sounds, Strings{"button"});
  // The first tap, these 6 frames and the next two taps come to 9 frames, still under the 12 that
  // make 0.2 s. The 9 frames after them pass that mark.
  pass(0.1);
  tapOn(*cards[0]);
  tapOn(*cards[1]);
  EXPECT_EQ(sounds, Strings{"button"}) << "every card is off once a choice is taken";
  EXPECT_FALSE(sm->changingState) << "the route waits 0.2 s";
  pass(0.15);
  EXPECT_TRUE(sm->changingState);
  settle();
  EXPECT_EQ(StateManager::stateName(), "empireSummary");
  // The next scene must receive exactly this one variable; the text comparison would also catch an
  // extra one.
  EXPECT_EQ(val::toJson(StateManager::sceneVars()).dump(), R"({"empire":"egypt"})");
}

TEST_F(HomeScene, APressThatDragsTheListChoosesNothing) {
  openHome();
  moveToEmpires();
  auto card = home->cards()[0];
  auto b = card->getBounds(nullptr);
  const double x = b.x + b.width / 2, y = b.y + b.height / 2;
  finger("touchBegin", x, y);
  step();
  // Four moves of 10 points with a frame after each, so the list can follow the finger and treat
  // the press as a drag before the release.
  for (int i = 1; i <= 4; ++i) {
    finger("touchMove", x + 10 * i, y);
    step();
  }
  // While the list is dragged its container takes no touches, so the release over the card does
  // not count as a choice; touches come back once the finger is up.
  EXPECT_FALSE(home->scrollingEmpiresContainer()->touchable()) << "dragging";
  finger("touchEnd", x + 40, y);
  step();
  EXPECT_TRUE(home->scrollingEmpiresContainer()->touchable());
  pass(0.5);
  EXPECT_FALSE(sm->changingState);
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(home->cards()[0]->enabled()) << "the card is back at rest and still live";
}

TEST_F(HomeScene, TermsPrivacyAndCrossPromotionOpenTheirDialogsOnTop) {
  openHome();
  struct Case {
    std::shared_ptr<disp::Button> button;
    const char* page;
  };
  for (const auto& c : {Case{home->termsButton(), "terms.html"}, Case{home->privacyButton(), "privacy.html"}}) {
    tapOn(*c.button);
    // The last child is drawn on top, so this checks both the kind of dialog and that nothing
    // covers it.
    auto dialog = std::dynamic_pointer_cast<WebView>(home->getChildAt(home->numChildren() - 1));
    ASSERT_TRUE(dialog) << c.page;
    EXPECT_NE(dialog->location().find(c.page), std::string::npos) << dialog->location();
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(dialog->location().rfind("file://", 0), 0u) << "the bundle's own page";
    // The dialog is removed so that the next button can be reached, and so that the next last
    // child is the new dialog.
    dialog->removeFromParent(true);
  }
  tapOn(*home->crossPromoButton());
  EXPECT_TRUE(std::dynamic_pointer_cast<CrossPromo>(home->getChildAt(home->numChildren() - 1)));
  // The extra brackets keep the commas of the list from being read as further macro arguments.
  EXPECT_EQ(sounds, (Strings{"button", "button", "button"}));
}

// One path for the finger and whether it must switch debug mode. The flag starts as false, so
// `toggles` is also the value expected afterwards.
struct GestureCase {
  const char* what;
  std::vector<Point> path;
  bool toggles;
};

class CornerGesture : public HomeScene, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(CornerGesture, SwitchesDebugModeOnlyOnTheExactPath) {
  openHome();
  draw(GetParam().path);
  EXPECT_EQ(Config::debug, GetParam().toggles);
  EXPECT_EQ(home->debugButton()->visible(), GetParam().toggles);
  EXPECT_EQ(framework->showStats(), GetParam().toggles) << "the statistics display follows debug mode";
  EXPECT_EQ(home->settingsTriggerStep, 0) << "every release starts the count again";
}

// The stray case still holds the whole path in order: its points 1, 3, 6, 7, 10, 12, 14, 15 and 16
// are the nine of `FULL`, and those between are ignored. In the vertical line case the top right
// is missing at the second place, so the count is still waiting for it when the later points come
// and cannot finish by the release.
INSTANTIATE_TEST_SUITE_P(
    Paths, CornerGesture,
    ::testing::Values(
        GestureCase{"the whole path", FULL, true},
        GestureCase{"stray points in other quarters do not reset it",
                    {TL, BR, TR, TR, TL, BR, BL, BL, TR, TL, BR, BL, TL, BR, TR, TL}, true},
        GestureCase{"a point on the vertical line is in no quarter",
                    {TL, ON_V_LINE, BR, BL, TL, BL, BR, TR, TL}, false},
        GestureCase{"released on the horizontal line", {TL, TR, BR, BL, TL, BL, BR, TR, ON_H_LINE}, false},
        GestureCase{"anticlockwise first", {TL, BL, BR, TR, TL, TR, BR, BL, TL}, false},
        GestureCase{"released in the wrong quarter", {TL, TR, BR, BL, TL, BL, BR, TR, TR}, false},
        GestureCase{"pressed in the wrong quarter", {TR, TR, BR, BL, TL, BL, BR, TR, TL}, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(HomeScene, AnEarlyReleaseRestartsTheGestureAndASecondOneSwitchesBack) {
  openHome();
  // Five of the nine points are right, but the release drops the count to 0, so progress is never
  // carried from one touch to the next.
  draw({TL, TR, BR, BL, TL});  // let go halfway
  EXPECT_EQ(home->settingsTriggerStep, 0);
  // The rest of the path alone is not enough.
  draw({TL, BL, BR, TR, TL});
  EXPECT_FALSE(Config::debug);
  draw(FULL);
  EXPECT_TRUE(Config::debug);
  EXPECT_TRUE(framework->showStats());
  // The same path switches in both directions, and the debug button and the statistics go along
  // with it.
  draw(FULL);
  EXPECT_FALSE(Config::debug);
  EXPECT_FALSE(home->debugButton()->visible());
  EXPECT_FALSE(framework->showStats());
}

TEST_F(HomeScene, TheGestureIsNotRecognisedInTheEmpiresView) {
  openHome();
  moveToEmpires();
  // The gesture stops listening as soon as Play is tapped, so even the exact path leaves the count
  // at 0 here.
  draw(FULL);
  EXPECT_FALSE(Config::debug);
  EXPECT_EQ(home->settingsTriggerStep, 0);
}

TEST_F(HomeScene, LeavingTheStageStopsEveryTimerOfTheScreen) {
  openHome();
  moveToEmpires();
  tapOn(*home->cards()[0]);
  // 15 frames, past the 12 of the card's delay, so the change of state has begun before `settle`
  // waits for its end.
  pass(0.25);
  settle();
  ASSERT_EQ(StateManager::stateName(), "empireSummary");
  // The scene's own juggler must be detached from the framework's as well as emptied; left
  // attached, it would go on being advanced after the screen has gone.
  EXPECT_FALSE(framework->juggler()->contains(home->juggler().get()));
  EXPECT_TRUE(home->juggler()->empty()) << "the idle animations are gone";
  EXPECT_EQ(home->scrollingEmpires()->numItems(), 0) << "the cards went with the list";
}

}  // namespace
}  // namespace vostrelka::testing

namespace vostrelka::testing {
namespace {

// Not part of the run: the home screen over the built bundle with the real
// loader, its home view (also with the statistics box the corner gesture
// shows, and hidden again) and its empires view written to the temporary
// folder to look at (--gtest_also_run_disabled_tests). VK_DEVICE picks the
// device (default ipad).
class HomePicture : public StageFixture {};

// The `DISABLED_` prefix is what keeps GoogleTest from running this unless it is asked to.
TEST_F(HomePicture, DISABLED_WritesPicturesOfBothViews) {
  const char* device = std::getenv("VK_DEVICE");
  startBundleMachine(device ? device : "ipad");
  // Only the presence of VK_UNLOCK counts, not its value; when it is set, the pictures show all
  // cards open.
  SaveManager::setSetting("debug.unlock_empires", std::getenv("VK_UNLOCK") != nullptr);
  auto shot = [&](const std::string& name) { EXPECT_TRUE(vktest::writePicture(*runtime, "home-" + name)); };
  ASSERT_TRUE(StateManager::changeState("home"));
  // 400 frames are about 6.7 s, well beyond the entrance, whose last fade ends after 1.35 s.
  step(400);
  auto home = std::dynamic_pointer_cast<EmpiresSelect>(StateManager::currentScene());
  ASSERT_TRUE(home);
  shot("view");
  // The corner gesture, on the screen's quarters: the statistics box on, then off.
  auto gesture = [&] {
    // These events go straight to the runtime as native ones, so the points are taken from the
    // device's screen and not from the stage.
    const double w = runtime->screenWidth(), h = runtime->screenHeight();
    // An eighth in from each edge lies inside a quarter on any screen size: at a width of 1024
    // that is 128 and 896, with the line at 512.
    const double l = w / 8, r = w * 7 / 8, t = h / 8, b = h * 7 / 8;
    // The same order of corners as `FULL`, scaled to this screen.
    const std::vector<Point> path = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}, {l, b}, {r, b}, {r, t}, {l, t}};
    for (size_t i = 0; i < path.size(); ++i) {
      rt::NativeEvent e;
      e.type = i == 0 ? "touchBegin" : i + 1 == path.size() ? "touchEnd" : "touchMove";
      e.x = path[i].x;
      e.y = path[i].y;
      runtime->dispatchEvent(e);
      step();
    }
    step(40);  // two refreshes of the figures
  };
  gesture();
  shot("stats-on");
  // The second pass switches debug mode off again, so the pictures after it are free of the
  // statistics box.
  gesture();
  shot("stats-off");
  home->onPlay();
  // 0.75 s catches the camera in the middle of its move; the 100 frames after the picture bring
  // the total to about 2.4 s, when it has settled.
  step(45);
  shot("moving");
  step(100);
  shot("empires");
}

}  // namespace
}  // namespace vostrelka::testing

namespace vostrelka::testing {
namespace {

// The built pictures on each device: once the camera has moved to the empires
// view, the statue that stood beside the logo is wholly on the screen or
// wholly gone, never a cut piece behind the home button and the first card;
// the cloud band still spans the screen's foot.
class HomeOnEachDevice : public StageFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(HomeOnEachDevice, TheEmpiresViewShowsNoCutPieceOfTheStatue) {
  startBundleMachine(GetParam());
  ASSERT_TRUE(StateManager::changeState("home"));
  step(400);
  auto home = std::dynamic_pointer_cast<EmpiresSelect>(StateManager::currentScene());
  ASSERT_TRUE(home);
  home->onPlay();
  // 2.5 s, longer than the 1.6 s in which the other tests find the camera settled.
  step(150);
  const double W = Config::stageWidth, H = Config::stageHeight;
  const auto stage = framework->stage();
  // Bounds are taken in the stage's space, so the movement and skew of the parents are included.
  const auto statue = home->dragonStatue()->getBounds(stage.get());
  // Either the statue's right edge is at or beyond the left side of the stage, or both its edges
  // lie within the width. A statue from -50 to 200 would fail as cut.
  EXPECT_TRUE(statue.right() <= 0 || (statue.x >= 0 && statue.right() <= W))
      << "statue from x " << statue.x << " to " << statue.right() << " on a stage " << W << " wide";
  const auto fog = home->frontFog()->getBounds(stage.get());
  // The cloud band may reach past the left, right and bottom edges but must not stop short of
  // them.
  EXPECT_LE(fog.x, 0);
  EXPECT_GE(fog.right(), W);
  EXPECT_GE(fog.bottom(), H);
}

INSTANTIATE_TEST_SUITE_P(Devices, HomeOnEachDevice, ::testing::Values("ipad", "iphone5", "ipad-retina"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "ipad-retina" becomes "ipadretina".
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace vostrelka::testing
