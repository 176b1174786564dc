#pragma once
// Shared set-up of the asset tests: Config defaults, trace capture, a
// headless runtime with the manual clock over a bundle folder, and clean-up
// of the process-wide registries.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "ane/QVSoundExtension.h"
#include "assets/Assets.h"
#include "assets/AssetsLoader.h"
#include "core/Config.h"
#include "platform/display/text_field.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "platform/value/json.h"
#include "test_support.h"

namespace vostrelka::testing {

inline std::shared_ptr<pugi::xml_document> parseManifest(const std::string& text) {
  auto doc = std::make_shared<pugi::xml_document>();
  EXPECT_TRUE(doc->load_string(text.c_str())) << text;
  return doc;
}

inline std::shared_ptr<pugi::xml_document> fixtureManifest() {
  auto doc = std::make_shared<pugi::xml_document>();
  std::string path = std::string(VK_TEST_DATA_DIR) + "/manifest.xml";
  EXPECT_TRUE(doc->load_file(path.c_str())) << path;
  return doc;
}

inline std::string json(const val::Value& v) {
  std::string out, error;
  val::writeJson(v, out, error);
  return out;
}

class AssetsTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::platform = Config::PLATFORM_IOS;
    Config::retinaGraphics = false;
    Config::graphicsScale = 1;
    AssetsLoader::release();
    Assets::destroyForTests();
    traces.clear();
  }
  void TearDown() override {
    AssetsLoader::release();
    Assets::destroyForTests();
    Assets::setTextureMakerForTests({});
    QVSoundExtension::resetForTests();
    disp::TextField::unregisterAllBitmapFonts();
    runtime.reset();
    Config::platform.clear();
    Config::retinaGraphics = false;
  }

  // A headless runtime reading `bundleDir` (default: the fixture bundle).
  void startRuntime(std::string bundleDir = std::string(VK_TEST_DATA_DIR) + "/bundle") {
    runtime = std::make_unique<rt::Runtime>(vktest::headlessOptions(64, 48, std::move(bundleDir)));
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime->step(1.0 / 60);
  }
  // Steps until `done` (at most `limit` frames); the frames taken.
  template <typename F>
  int stepUntil(F done, int limit = 200) {
    int n = 0;
    while (!done() && n < limit) {
      step();
      ++n;
    }
    return n;
  }

  int countTraces(const std::string& part) const { return traces.count(part); }
  bool traced(const std::string& part) const { return traces.contains(part); }

  vktest::TraceCapture traces;
  std::unique_ptr<rt::Runtime> runtime;
};

}  // namespace vostrelka::testing
