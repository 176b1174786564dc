#pragma once
// A headless 1024x768 runtime and framework with the build's bundle loaded
// (essentials, interface, then the given scene groups), for a test suite
// that shares it: start in SetUpTestSuite, stop in TearDownTestSuite.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "assets/AssetsLoader.h"
#include "core/Config.h"
#include "platform/display/scene_graph.h"
#include "platform/display/text_field.h"
#include "platform/runtime/runtime.h"
#include "test_support.h"
#include "utils/PositionHelper.h"

namespace vktest {

// The bundle's essentials, interface, then the given scene groups, through
// the real loader; whether they all loaded within 50 simulated seconds.
inline bool loadBundleGroups(rt::Runtime& runtime, const std::vector<std::string>& sceneGroups) {
  using namespace vostrelka;
  AssetsLoader::init();
  bool done = false;
  AssetsLoader::loadEssentials([&] {
    AssetsLoader::loadUI([&] { AssetsLoader::loadScene([&] { done = true; }, nullptr, sceneGroups); });
  });
  for (int i = 0; i < 3000 && !done; ++i) runtime.step(1.0 / 60);
  return done;
}

// A headless 1024x768 runtime on the built bundle and its framework, started,
// with Config's stage of that size.
inline void startBundleStage(std::unique_ptr<rt::Runtime>& runtime, std::unique_ptr<disp::SceneGraph>& framework) {
  using namespace vostrelka;
  Config::stageWidth = 1024;
  Config::stageHeight = 768;
  PositionHelper::forgetStage();
  runtime = std::make_unique<rt::Runtime>(headlessOptions(1024, 768, VK_BUNDLE_DIR));
  framework = std::make_unique<disp::SceneGraph>(*runtime, 1024, 768);
  framework->start();
}

// The loaded bundle, its fonts and Config's stage let go (before the
// framework and runtime themselves).
inline void releaseBundle() {
  using namespace vostrelka;
  AssetsLoader::release();
  Assets::destroyForTests();
  disp::TextField::unregisterAllBitmapFonts();
}
inline void resetBundleStage() {
  vostrelka::Config::reset();
  vostrelka::PositionHelper::forgetStage();
}

// Whether every group loaded within 50 simulated seconds.
inline bool startBundleGame(rt::Runtime*& runtime, disp::SceneGraph*& framework,
                            const std::vector<std::string>& sceneGroups) {
  std::unique_ptr<rt::Runtime> r;
  std::unique_ptr<disp::SceneGraph> f;
  startBundleStage(r, f);
  runtime = r.release();
  framework = f.release();
  return loadBundleGroups(*runtime, sceneGroups);
}

// The runtime's screen written as vk-<name>.png in the temporary folder (the
// picture tools), its path printed for whoever runs them; whether it was.
inline bool writePicture(rt::Runtime& runtime, const std::string& name) {
  auto file = std::filesystem::temp_directory_path() / ("vk-" + name + ".png");
  const bool written = runtime.screenshot(file);
  std::printf("wrote %s\n", file.c_str());
  return written;
}

inline void stopBundleGame(rt::Runtime*& runtime, disp::SceneGraph*& framework) {
  releaseBundle();
  delete framework;
  delete runtime;
  framework = nullptr;
  runtime = nullptr;
  resetBundleStage();
}

}  // namespace vktest
