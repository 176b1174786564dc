#pragma once
// A headless 1024x768 runtime and framework with the build's bundle loaded
// (essentials, interface, then the given scene groups), for a test suite
// that shares it: start in SetUpTestSuite, stop in TearDownTestSuite.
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

// Whether every group loaded within 50 simulated seconds.
inline bool startBundleGame(rt::Runtime*& runtime, disp::SceneGraph*& framework,
                            const std::vector<std::string>& sceneGroups) {
  using namespace vostrelka;
  Config::stageWidth = 1024;
  Config::stageHeight = 768;
  PositionHelper::resetStageRectForTests();
  runtime = new rt::Runtime(headlessOptions(1024, 768, VK_BUNDLE_DIR));
  framework = new disp::SceneGraph(*runtime, 1024, 768);
  framework->start();
  AssetsLoader::init();
  bool done = false;
  AssetsLoader::loadEssentials([&] {
    AssetsLoader::loadUI([&] { AssetsLoader::loadScene([&] { done = true; }, nullptr, sceneGroups); });
  });
  for (int i = 0; i < 3000 && !done; ++i) runtime->step(1.0 / 60);
  return done;
}

inline void stopBundleGame(rt::Runtime*& runtime, disp::SceneGraph*& framework) {
  using namespace vostrelka;
  AssetsLoader::destroyForTests();
  Assets::destroyForTests();
  disp::TextField::unregisterAllBitmapFonts();
  delete framework;
  delete runtime;
  framework = nullptr;
  runtime = nullptr;
  Config::reset();
  PositionHelper::resetStageRectForTests();
}

}  // namespace vktest
