// A picture tool, not a test (disabled; run it with
// --gtest_also_run_disabled_tests --gtest_filter='*BackdropPreview*'): each
// empire's summary backdrop with its guide (idle, then mid-sentence of his
// introduction) and the next-empire tab, over the built bundle, written as
// PNGs to the temporary folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "assets/Assets.h"
#include "assets/AssetsLoader.h"
#include "core/Config.h"
#include "core/StateManager.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"
#include "managers/VOControl.h"
#include "platform/display/scene_graph.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"
#include "platform/runtime/runtime.h"
#include "platform/skeleton/world_clock.h"
#include "bundle_game.h"
#include "test_support.h"
#include "ui/levelsummary/EmpireLockTab.h"
#include "ui/levelsummary/SummaryEnvironments.h"
#include "utils/PositionHelper.h"

namespace vostrelka::testing {
namespace {

constexpr double FRAME = 1.0 / 60;

TEST(SummaryBackdropPreview, DISABLED_WritesEachEmpiresBackdrop) {
  std::unique_ptr<rt::Runtime> runtime;
  std::unique_ptr<disp::SceneGraph> framework;
  vktest::startBundleStage(runtime, framework);
  ASSERT_TRUE(vktest::loadBundleGroups(*runtime, {"empire_summary", "china_summary", "egypt_summary", "india_summary",
                                                  "maya_summary", "rome_summary"}))
      << "bundle not loaded from " VK_BUNDLE_DIR;
  SaveManager::close();
  StateManager::instance = std::make_shared<StateManager>();
  auto stage = framework->stage();
  auto shot = [&](const std::string& name) {
    runtime->step(FRAME);
    EXPECT_TRUE(vktest::writePicture(*runtime, name));
  };
  for (const char* empire : {"egypt", "rome", "maya", "china", "india"}) {
    auto env = EmpireSummaryEnvironment::forEmpire(empire);
    ASSERT_TRUE(env);
    env->setX(330);  // where the summary puts it: half the panel's x
    stage->addChild(env);
    std::shared_ptr<EmpireLockTab> tab;
    if (auto next = EmpiresManager::getNextEmpire(empire)) {
      tab = EmpireLockTab::create(empire, std::string(empire) != "egypt", 4);
      tab->setPosition(700, 0);
      stage->addChild(tab);
    }
    for (int i = 0; i < 30; ++i) runtime->step(FRAME);
    shot(std::string("summary-") + empire);
    env->voControl->play(std::string(empire) + "_intro");
    for (int i = 0; i < 80; ++i) runtime->step(FRAME);
    shot(std::string("summary-") + empire + "-talking");
    env->voControl->stop(true);
    if (tab) tab->removeFromParent(true);
    env->removeFromParent(true);
  }
  VOControl::resetForTests();
  skel::WorldClock::clock.clear();
  StateManager::instance.reset();
  vktest::releaseBundle();
  framework.reset();
  runtime.reset();
  vktest::resetBundleStage();
}

}  // namespace
}  // namespace vostrelka::testing
