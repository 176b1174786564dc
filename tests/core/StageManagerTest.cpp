// The stage: profile request and fallback (and the loader's retina suffix
// that follows), the back key, activation and deactivation.
#include <gtest/gtest.h>

#include "CoreHarness.h"
#include "assets/AssetsLoader.h"
#include "states/scene/Game.h"

namespace vostrelka::testing {
namespace {

// These tests cover the stage from its start through its layers to the application events it
// handles. Most begin with startStage; the profile test goes through the same start by hand,
// because it checks the state before and after the root appears. StageManager, Config and the
// loader keep static state, so anything that starts several games in one test has to take each
// down before the next.
class StageTest : public StageFixture {
 protected:
  // The loader goes before the base fixture takes down the runtime.
  void TearDown() override {
    AssetsLoader::release();
    StageFixture::TearDown();
  }
};

TEST_F(StageTest, RetinaGraphicsFallBackWithoutTheExtendedProfile) {
  struct Case {
    const char* device;
    const char* offered;  // what the renderer offers; "" = the headless renderer's own
    std::vector<std::string> request;
    std::string profile;
    bool retinaGraphics;
    double graphicsScale;
    std::string retinaSuffix;
  };
  // The first row asks for the extended profile, gets the plain one and loses its retina graphics,
  // so the scale drops to 1 and the suffix is empty. The last row shows the reverse: being offered
  // more than was requested does not turn retina graphics on.
  const Case cases[] = {
      {"ipad-retina", "", {"baselineExtended", "baseline"}, "baseline", false, 1, ""},
      {"ipad-retina", "baselineExtended", {"baselineExtended", "baseline"}, "baselineExtended", true, 2, "@2x"},
      {"ipad", "", {"baseline"}, "baseline", false, 1, ""},
      {"iphone5", "baselineExtended", {"baseline"}, "baselineExtended", false, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " offered " + c.offered);
    startRuntime(c.device);
    // This has to come before StageManager::init, since the profile request depends on the screen
    // values it fills in.
    ScreenSetup::init(*runtime);
    std::string offered = c.offered;
    // The hook is set before init and holds its own copy of the string. The third row offers
    // nothing after the second row set a hook, so it relies on that hook being gone.
    if (!offered.empty()) StageManager::offeredProfile = [offered](const std::vector<std::string>&) { return offered; };
    bool ready = false;
    auto stage = StageManager::init(*framework, [&ready] { ready = true; });
    EXPECT_FALSE(ready) << "the callback waits for the root";
    EXPECT_FALSE(framework->isStarted());
    EXPECT_EQ(stage->profileRequest(), c.request);
    step();
    ASSERT_TRUE(ready);
    EXPECT_TRUE(framework->isStarted());
    EXPECT_EQ(stage->profile(), c.profile);
    EXPECT_EQ(Config::retinaGraphics, c.retinaGraphics);
    EXPECT_EQ(Config::graphicsScale, c.graphicsScale);
    EXPECT_EQ(framework->stage()->stageWidth(), Config::stageWidth);
    EXPECT_EQ(framework->stage()->stageHeight(), Config::stageHeight);
    // The loader is created after the stage: its suffix follows the fallback.
    AssetsLoader::init();
    EXPECT_EQ(AssetsLoader::instance->retinaSuffix, c.retinaSuffix);
    AssetsLoader::release();
    // The teardown goes from the top down: the framework was built on the runtime and therefore
    // goes before it.
    Vostrelka::shutdown();
    framework.reset();
    runtime.reset();
    Config::reset();
  }
}

TEST_F(StageTest, InitTwiceKeepsTheFirstStage) {
  startStage();
  auto first = StageManager::instance;
  bool again = false;
  // The second call returns the existing stage and drops its callback, which still has not run
  // after two more frames.
  EXPECT_EQ(StageManager::init(*framework, [&again] { again = true; }), first);
  step(2);
  EXPECT_FALSE(again);
}

TEST_F(StageTest, LayersStackScenesUnderCurtainUnderMenus) {
  startStage();
  auto root = StageManager::starlingSprite();
  // Child order is drawing order, so index 0 lies at the bottom and menus in the last layer cover
  // a closed curtain.
  ASSERT_EQ(root->numChildren(), 3);
  EXPECT_EQ(root->getChildAt(0), Layers::uiBottom());
  EXPECT_EQ(root->getChildAt(1), Layers::uiCurtains());
  EXPECT_EQ(root->getChildAt(2), Layers::uiTop());
  EXPECT_EQ(root->stage(), framework->stage().get());
}

TEST_F(StageTest, BackKeyDispatchTable) {
  startStage();
  struct Case {
    const char* what;
    int keyCode;
    int backFunction;  // 0 empty, 1 BACK_LEAVE_APP, 2 a handler
    bool modal;
    bool leavesApp;
    const char* called;  // "modal", "back" or ""
  };
  const Case cases[] = {
      {"another key is ignored", 65, 2, true, false, ""},
      {"leave-app screen without a modal", rt::KEY_BACK, 1, false, true, ""},
      {"leave-app screen with a modal open", rt::KEY_BACK, 1, true, false, "modal"},
      {"a screen handler", rt::KEY_BACK, 2, false, false, "back"},
      {"a modal wins over the screen handler", rt::KEY_BACK, 2, true, false, "modal"},
      {"no handler: swallowed", rt::KEY_BACK, 0, false, false, ""},
      {"only a modal", rt::KEY_BACK, 0, true, false, "modal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string called;
    // The handlers append to the string instead of setting it, so one that runs twice gives
    // "backback" and fails the row.
    StageManager::backFunction = c.backFunction == 1   ? StageManager::BACK_LEAVE_APP
                                 : c.backFunction == 2 ? BackFunction([&called] { called += "back"; })
                                                       : BackFunction();
    StageManager::backFunctionModal = c.modal ? BackFunction([&called] { called += "modal"; }) : BackFunction();
    bool otherListener = false;
    // This listener is added after the stage's own, so it sees the key only when the stage's
    // handler lets the event go on.
    auto token = runtime->addEventListener("keyDown", [&otherListener](rt::NativeEvent&) { otherListener = true; });
    rt::NativeEvent e;
    e.type = "keyDown";
    e.keyCode = c.keyCode;
    // Only the back key can be cancelled, which is how a handler keeps its default action, leaving
    // the app, from running.
    e.cancelable = c.keyCode == rt::KEY_BACK;
    bool defaultRan = runtime->dispatchEvent(e);
    runtime->removeEventListener(token);
    EXPECT_EQ(called, c.called);
    if (c.keyCode == rt::KEY_BACK) {
      EXPECT_EQ(defaultRan, c.leavesApp);
      EXPECT_EQ(runtime->quitRequested(), c.leavesApp);
      // A handled key stops at once: later listeners do not see it.
      EXPECT_EQ(otherListener, c.leavesApp);
    }
    // A quit request stays with its runtime and would fail later rows that expect none. The second
    // row is the one that gets here.
    if (runtime->quitRequested()) {
      // A fresh runtime for the remaining cases.
      Vostrelka::shutdown();
      framework.reset();
      runtime.reset();
      startStage();
    }
  }
}

TEST_F(StageTest, DesktopInstallsNoApplicationHandlers) {
  startStage("desktop");
  StageManager::backFunction = BackFunction([] { FAIL() << "the desktop has no back-key handler"; });
  rt::NativeEvent e;
  e.type = "deactivate";
  // Both checks below hold only if nothing reacts to the event: the app still counts as in the
  // foreground and the framework keeps running.
  runtime->dispatchEvent(e);
  EXPECT_TRUE(StageManager::appForeground);
  EXPECT_TRUE(framework->isStarted());
}

}  // namespace
}  // namespace vostrelka::testing
