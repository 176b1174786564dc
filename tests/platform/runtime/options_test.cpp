/*
 * Checks how command-line arguments turn into runtime options, and the device table those options
 * choose from. Parsing returns a result holding both the options and an error text, so bad input
 * is seen through `ok()` and the wording of the error, not through an exception. The last test
 * goes through `runMain`, where the same parsing ends in a process exit code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/runtime.h"

TEST(DeviceProfiles, TableGivesStringsResolutionAndDensity) {
  struct Case {
    const char* name;
    bool ios;
    int x, y, dpi;
  };
  const Case cases[] = {
      {"ipad", true, 1024, 768, 132},
      {"iphone5", true, 1136, 640, 326},
      {"ipad-retina", true, 2048, 1536, 264},
      {"desktop", false, 1024, 768, 96},
  };
  ASSERT_EQ(rt::deviceProfiles().front().name, "ipad");  // the default
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const rt::DeviceProfile* p = rt::findDeviceProfile(c.name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->screenResolutionX, c.x);
    EXPECT_EQ(p->screenResolutionY, c.y);
    EXPECT_EQ(p->screenDPI, c.dpi);
    EXPECT_EQ(p->isIOS(), c.ios);
    EXPECT_FALSE(p->isAndroid());
    // What the start-up code and the extensions test, case-sensitively here.
    EXPECT_EQ(p->manufacturer.find("iOS") != std::string::npos, c.ios);
    // The iPad profiles need "iPhone" in their system string too, because the expectation follows
    // `ios` and not the device name; for "desktop" it must be absent.
    EXPECT_EQ(p->os.find("iPhone") != std::string::npos, c.ios);
  }
  EXPECT_EQ(rt::findDeviceProfile("nokia"), nullptr);
}

TEST(Options, ParsesEveryOption) {
  // Mixes the two ways of giving a value, "--device iphone5" as two arguments and "--frames=12" as
  // one, so both forms are covered.
  auto r = rt::parseOptions({"--device", "iphone5", "--size", "800x600", "--headless", "--frames=12",
                             "--screenshot", "a.png", "--bundle", "b", "--data-dir", "d", "--quiet",
                             "--renderer", "accelerated"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.device, "iphone5");
  EXPECT_EQ(r.options.width, 800);
  EXPECT_EQ(r.options.height, 600);
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 12);
  EXPECT_EQ(r.options.screenshot, "a.png");
  EXPECT_EQ(r.options.bundleDir, "b");
  EXPECT_EQ(r.options.dataDir, "d");
  EXPECT_TRUE(r.options.quiet);
  EXPECT_FALSE(r.options.help);
  EXPECT_EQ(r.options.renderer, rt::RendererChoice::Accelerated);
  EXPECT_EQ(rt::parseOptions({"--renderer=software"}).options.renderer, rt::RendererChoice::Software);

  auto defaults = rt::parseOptions(std::vector<std::string>{});
  ASSERT_TRUE(defaults.ok());
  EXPECT_EQ(defaults.options.device, "ipad");
  // Zero stands for "not given". The parser refuses a zero in "--size" and "--frames", so it
  // cannot be confused with a value from the command line.
  EXPECT_EQ(defaults.options.width, 0);
  EXPECT_EQ(defaults.options.frames, 0);
  EXPECT_EQ(defaults.options.renderer, rt::RendererChoice::Automatic);
  EXPECT_TRUE(rt::parseOptions({"--help"}).options.help);
}

TEST(Options, RejectsBadArguments) {
  struct Case {
    std::vector<std::string> args;
    const char* errorMentions;
  };
  // The numeric cases cover both ends of the range and overflow. 5000000000 does not fit in 32
  // bits: cut down to them it would become 705032704, a believable frame count, so it has to be
  // refused and not truncated. "9000x768" fits an int easily and shows that sizes have an upper
  // limit as well.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"stray"}, "stray"},
      {{"--device"}, "needs a value"},
      {{"--device", "nokia"}, "nokia"},
      {{"--size", "0x768"}, "--size"},
      {{"--size", "1024x0"}, "--size"},
      {{"--size", "1024"}, "--size"},
      {{"--size", "-5x10"}, "--size"},
      {{"--size", "axb"}, "--size"},
      {{"--size", "1024x768x2"}, "--size"},
      {{"--size", "99999999999x768"}, "--size"},
      {{"--size", "9000x768"}, "--size"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "5000000000"}, "--frames"},
      {{"--screenshot"}, "needs a value"},
      {{"--data-dir="}, "non-empty"},
      {{"--headless=yes"}, "no value"},
      {{"--renderer", "opengl"}, "--renderer"},
      {{"--renderer"}, "needs a value"},
  };
  for (const auto& c : cases) {
    // Each case has at least one argument, so `args[0]` exists; the second is added only where
    // there is one.
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    auto r = rt::parseOptions(c.args);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.errorMentions), std::string::npos) << r.error;
  }
}

TEST(Options, UsageListsEveryOption) {
  std::string text = rt::usage("game");
  // The last three entries are device names, which the usage text must list as well. "ipad" is
  // left out because finding "ipad-retina" would satisfy it anyway.
  for (const char* opt : {"--device", "--size", "--headless", "--renderer", "--frames", "--screenshot", "--bundle",
                          "--data-dir", "--quiet", "--help", "iphone5", "ipad-retina", "desktop"})
    EXPECT_NE(text.find(opt), std::string::npos) << opt;
}

TEST(Options, RunMainExitCodes) {
  // These arrays have no null pointer at the end, so the count passed with them has to match their
  // length.
  const char* unknown[] = {"game", "--nope"};
  // Bad arguments give 2, which keeps them apart from the 1 that a run returns when its screenshot
  // cannot be written. Asking for help is no error and gives 0.
  EXPECT_EQ(rt::runMain(2, unknown, "game", {}), 2);
  const char* help[] = {"game", "--help"};
  EXPECT_EQ(rt::runMain(2, help, "game", {}), 0);
}
