// The Android branches: the root's key handler until the stage is ready,
// the stage taking the keys over, the analytics session following the
// lifecycle, and the orientation watch of Amazon devices.
#include <gtest/gtest.h>

#include "CoreHarness.h"
#include "native/LocalyticsSession.h"

namespace vostrelka::testing {
namespace {

class Android : public StageFixture {
 protected:
  // A root on an Android device (no built-in profile is one).
  void launchAndroidRoot() {
    dataDir = freshDir("vk-core-");
    rt::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    rt::Options o = headlessOptions("ipad", dataDir);
    // The profile must be in the options before the runtime is built from them. startRuntime takes
    // only a device name, so its steps are repeated here.
    o.deviceProfile = rt::DeviceProfile{"android", "Android Samsung", "Linux 3.4", 1280, 800, 213};
    runtime = std::make_unique<rt::Runtime>(o);
    framework = std::make_unique<disp::SceneGraph>(*runtime, runtime->screenWidth(), runtime->screenHeight());
    SaveManager::close();
    native::resetStandInServices();
    native::registerDeviceExtensions(*runtime);
    root = std::make_shared<Vostrelka>(*runtime, *framework);
    framework->nativeStage()->addChild(root);
    // Set before initReleaseApp, so the release set-up already runs as Android; Config::reset in
    // TearDown undoes it.
    Config::platform = Config::PLATFORM_ANDROID;
    root->initReleaseApp({});
  }
  bool key(int code) {
    rt::NativeEvent e;
    e.type = "keyDown";
    e.keyCode = code;
    e.cancelable = code == rt::KEY_BACK;
    return runtime->dispatchEvent(e);
  }
  void send(const char* type) {
    rt::NativeEvent e;
    e.type = type;
    runtime->dispatchEvent(e);
  }
};

TEST_F(Android, AnyKeyLeavesUntilTheStageIsReady) {
  launchAndroidRoot();
  key(65);
  EXPECT_TRUE(runtime->quitRequested());
}

TEST_F(Android, TheStageTakesTheKeysOverAndTheSessionFollowsTheLifecycle) {
  launchAndroidRoot();
  ASSERT_EQ(Config::platform, Config::PLATFORM_ANDROID);
  Tracking::init();
  auto& session = native::LocalyticsSession::sharedLocalyticsSession();
  ASSERT_EQ(session.calls(), std::vector<std::string>{"startSession"});
  root->initStage();
  step();
  ASSERT_TRUE(StageManager::instance);
  key(65);
  EXPECT_FALSE(runtime->quitRequested()) << "the root's handler is gone";
  StageManager::backFunction = StageManager::BACK_LEAVE_APP;
  send("deactivate");
  send("activate");
  EXPECT_EQ(session.calls(), (std::vector<std::string>{"startSession", "close", "startSession"}))
      << "the analytics session follows the application";
  EXPECT_TRUE(key(rt::KEY_BACK)) << "the back key leaves from a leave-app screen";
  EXPECT_TRUE(runtime->quitRequested());
}

TEST_F(Android, AmazonDevicesTurnTheStageToANewSideOrientation) {
  startRuntime();
  std::vector<std::string> readings = {"rotatedLeft", "rotatedLeft", "upsideDown", "rotatedRight", "default"};
  size_t next = 0;
  // Each call uses up one reading, so next also counts how often the device was asked.
  ScreenSetup::deviceOrientation = [&] { return next < readings.size() ? readings[next++] : "default"; };
  ScreenSetup::handleDevicePropertiesParsed(*runtime, "Samsung");
  runtime->step(1.5);
  EXPECT_EQ(next, 0u) << "no watch on other devices";

  ScreenSetup::handleDevicePropertiesParsed(*runtime, "Amazon");
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    runtime->step(1.0);
    seen.push_back(ScreenSetup::stageOrientation);
  }
  // One reading per one-second step: upsideDown third keeps rotatedLeft, rotatedRight fourth turns
  // the stage, and default fifth leaves it there.
  EXPECT_EQ(seen, (std::vector<std::string>{"rotatedLeft", "rotatedLeft", "rotatedLeft", "rotatedRight",
                                            "rotatedRight"}));
}

}  // namespace
}  // namespace vostrelka::testing
