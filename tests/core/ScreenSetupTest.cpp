// The screen table: Config from a device's resolution, density and platform.
#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/ScreenSetup.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "test_support.h"

namespace vostrelka {
namespace {

// These tests check how a device's reported screen becomes the static Config values. Each
// ScreenCase holds the input and the expected result, and ScreenTable passes one row at a time to
// ScreenSetup::initFromDevice and compares field by field. A separate test builds a real runtime
// for each named device and goes through ScreenSetup::init. Config keeps its values between calls,
// so both tests reset it around their work.
struct ScreenCase {
  const char* what;
  const char* manufacturer;
  int resX, resY, dpi;
  // Both have to be set to count. The row with 0 and 600 keeps the device's 1024x768.
  int argW, argH;  // explicit size arguments
  // expected
  const char* platform;
  // Native is the size before the 1920x1080 rule and pixel the size after it: at 401 dpi native
  // stays 1920x1080 while pixel becomes 1334x750.
  int nativeW, nativeH, pixelW, pixelH, stageW, stageH;
  // In every row the stage is the pixel size divided by retina times scale. For 2048x1536 with 2
  // and 1 that gives 1024x768, and for 1000x500 with 1 and 0.5 it gives 2000x1000.
  double retina, scale, graphics;
  // Rows with retinaGraphics set are exactly those with graphics 2. mobileHeight follows the stage
  // height, not the pixel height: 1920x1080 at 400 dpi has a stage height of 540 and counts as
  // short.
  bool retinaGraphics, mobileHeight;
};

// Several rows sit right on a limit, such as 400 against 401 dpi or a stage height of 560 against
// 561, so turning a "greater than" into "at least" fails a row. The desktop row reports 1x1, so
// its result can only come from the full-screen size.
const ScreenCase kCases[] = {
    {"ipad retina", "Apple iOS", 2048, 1536, 264, 0, 0, "ios", 2048, 1536, 2048, 1536, 1024, 768, 2, 1, 2, true, false},
    {"ipad", "Apple iOS", 1024, 768, 132, 0, 0, "ios", 1024, 768, 1024, 768, 1024, 768, 1, 1, 1, false, false},
    {"iphone5", "Apple iOS", 1136, 640, 326, 0, 0, "ios", 1136, 640, 1136, 640, 1136, 640, 2, 0.5, 1, false, false},
    {"1920x1080 above 400 dpi", "Apple iOS", 1920, 1080, 401, 0, 0, "ios", 1920, 1080, 1334, 750, 1334, 750, 2, 0.5,
     1, false, false},
    {"1920x1080 at 400 dpi exactly", "Apple iOS", 1920, 1080, 400, 0, 0, "ios", 1920, 1080, 1920, 1080, 960, 540, 2,
     1, 2, true, true},
    {"iOS in portrait order", "Apple iOS", 1536, 2048, 264, 0, 0, "ios", 2048, 1536, 2048, 1536, 1024, 768, 2, 1, 2,
     true, false},
    {"Android keeps the reported order", "Android Linux", 1080, 1920, 480, 0, 0, "android", 1080, 1920, 1080, 1920,
     540, 960, 2, 1, 2, true, false},
    {"Android 1920x1080 above 400 dpi", "Android Linux", 1920, 1080, 441, 0, 0, "android", 1920, 1080, 1334, 750, 1334,
     750, 2, 0.5, 1, false, false},
    {"desktop uses the full-screen size", "Linux", 1, 1, 96, 0, 0, "desktop", 1280, 720, 1280, 720, 1280, 720, 1, 1, 1,
     false, false},
    {"one explicit size of 0 is ignored", "Apple iOS", 1024, 768, 132, 0, 600, "ios", 1024, 768, 1024, 768, 1024, 768,
     1, 1, 1, false, false},
    {"explicit size before the 1920x1080 rule", "Apple iOS", 1024, 768, 401, 1920, 1080, "ios", 1920, 1080, 1334, 750,
     1334, 750, 2, 0.5, 1, false, false},
    {"200 dpi exactly is not retina", "Apple iOS", 1024, 768, 200, 0, 0, "ios", 1024, 768, 1024, 768, 1024, 768, 1, 1,
     1, false, false},
    {"height 500 exactly is small", "Apple iOS", 1000, 500, 132, 0, 0, "ios", 1000, 500, 1000, 500, 2000, 1000, 1, 0.5,
     1, false, false},
    {"stage height 560 is short", "Apple iOS", 800, 560, 132, 0, 0, "ios", 800, 560, 800, 560, 800, 560, 1, 1, 1,
     false, true},
    {"stage height 561 is not", "Apple iOS", 800, 561, 132, 0, 0, "ios", 800, 561, 800, 561, 800, 561, 1, 1, 1, false,
     false},
};

class ScreenTable : public ::testing::TestWithParam<ScreenCase> {
 protected:
  // Resetting on both sides keeps one row's values from hiding a field the next row fails to set,
  // and leaves nothing behind for other tests.
  void SetUp() override { Config::reset(); }
  void TearDown() override { Config::reset(); }
  vktest::TraceCapture quiet;
};

TEST_P(ScreenTable, FillsConfig) {
  const ScreenCase& c = GetParam();
  rt::DeviceProfile device{"test", c.manufacturer, "os", c.resX, c.resY, c.dpi};
  // 1280x720 is the full-screen size, and the desktop row is the only one that expects to see it.
  ScreenSetup::initFromDevice(device, 1280, 720, c.argW, c.argH);
  EXPECT_EQ(Config::platform, c.platform);
  EXPECT_EQ(Config::nativeWidth, c.nativeW);
  EXPECT_EQ(Config::nativeHeight, c.nativeH);
  EXPECT_EQ(Config::pixelWidth, c.pixelW);
  EXPECT_EQ(Config::pixelHeight, c.pixelH);
  EXPECT_EQ(Config::stageWidth, c.stageW);
  EXPECT_EQ(Config::stageHeight, c.stageH);
  // Exact comparison works for these doubles because 0.5, 1 and 2 have exact binary forms.
  EXPECT_EQ(Config::retinaFactor, c.retina);
  EXPECT_EQ(Config::scaleFactor, c.scale);
  EXPECT_EQ(Config::graphicsScale, c.graphics);
  EXPECT_EQ(Config::retinaGraphics, c.retinaGraphics);
  EXPECT_EQ(Config::mobileHeight, c.mobileHeight);
  EXPECT_EQ(Config::frameRate, 60);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           // Test names may not contain spaces, so "ipad retina" becomes
                           // "ipad_retina". Names must also be unique, so two rows may not differ
                           // in punctuation alone. The cast matters because isalnum is undefined
                           // for negative char values.
                           std::string n;
                           for (const char* p = info.param.what; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// Every built-in device profile, through the runtime as the start-up uses it.
TEST(ScreenSetupProfiles, EveryDeviceProfileThroughTheRuntime) {
  struct Expect {
    const char* device;
    const char* platform;
    int stageW, stageH;
    bool retinaGraphics;
  };
  // Desktop expects 1024x768 here but 1280x720 in the table, where the full-screen size is passed
  // in by hand.
  const Expect expects[] = {{"ipad", "ios", 1024, 768, false},
                            {"iphone5", "ios", 1136, 640, false},
                            {"ipad-retina", "ios", 1024, 768, true},
                            {"desktop", "desktop", 1024, 768, false}};
  vktest::TraceCapture quiet;
  for (const auto& e : expects) {
    SCOPED_TRACE(e.device);
    Config::reset();
    rt::Options o = vktest::headlessOptions();
    o.device = e.device;
    o.dataDir = ::testing::TempDir();
    rt::Runtime runtime(o);
    ScreenSetup::init(runtime);
    EXPECT_EQ(Config::platform, e.platform);
    EXPECT_EQ(Config::stageWidth, e.stageW);
    EXPECT_EQ(Config::stageHeight, e.stageH);
    EXPECT_EQ(Config::retinaGraphics, e.retinaGraphics);
  }
  // There is no fixture to clean up after this test, so the last device's values are cleared here.
  Config::reset();
}

}  // namespace
}  // namespace vostrelka
