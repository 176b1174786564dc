// A picture tool, not a test (disabled; run it with
// --gtest_also_run_disabled_tests --gtest_filter='*Preview*'): the challenge
// rows (closed, open, after a won star with its sparkle), factoid tiles, the
// home screen's empire cards and the factoid dialog, over the built bundle,
// written as PNGs to the temporary folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "assets/Assets.h"
#include "assets/AssetsLoader.h"
#include "core/Config.h"
#include "core/StateManager.h"
#include "managers/DyksManager.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"
#include "platform/display/quad.h"
#include "platform/display/scene_graph.h"
#include "platform/display/stage.h"
#include "platform/runtime/runtime.h"
#include "bundle_game.h"
#include "test_support.h"
#include "ui/buttons/EmpireSummaryChallengeButton.h"
#include "ui/buttons/EmpiresSelectButton.h"
#include "ui/buttons/FactoidIconButton.h"
#include "ui/levelsummary/FactoidTiles.h"
#include "ui/modal/DYKModal.h"
#include "utils/PositionHelper.h"

namespace vostrelka::testing {
namespace {

constexpr double FRAME = 1.0 / 60;

// Stands in for the screen that owns the factoid tiles: the dialog gets its tiles through the
// FactoidTiles interface. The vector and the sprite's children are separate, so a tile listed here
// is not drawn until it is also added as a child.
class PreviewTiles : public disp::Sprite, public FactoidTiles {
 public:
  const std::vector<FactoidIconButtonPtr>& factoidBtns() const override { return tiles; }
  std::vector<FactoidIconButtonPtr> tiles;
};

class SummaryWidgetsPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    vktest::startBundleStage(runtime, framework);
    ASSERT_TRUE(vktest::loadBundleGroups(*runtime, {"empire_summary", "egypt_summary", "ui_empires"}))
        << "bundle not loaded from " VK_BUNDLE_DIR;
    // Stars saved by an earlier run would show up in the pictures, so the save is wiped before
    // anything is built.
    SaveManager::close();
    SaveManager::eraseAll();
    StateManager::instance = std::make_shared<StateManager>();
  }
  // Runs even when loading the bundle failed in SetUp. The stage's children are disposed while the
  // bundle is still loaded, and the scene graph goes before the runtime it was started with.
  void TearDown() override {
    framework->stage()->removeChildren(0, -1, true);
    StateManager::instance.reset();
    SaveManager::close();
    vktest::releaseBundle();
    framework.reset();
    runtime.reset();
    vktest::resetBundleStage();
  }
  // The fraction of a frame is dropped: 0.33 s gives 19 frames.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) runtime->step(FRAME);
  }
  // Steps one frame first, so the picture comes after changes made since the last step.
  void shot(const std::string& name) {
    runtime->step(FRAME);
    EXPECT_TRUE(vktest::writePicture(*runtime, name));
  }

  // Declared before the scene graph, so that it is also destroyed after it.
  std::unique_ptr<rt::Runtime> runtime;
  std::unique_ptr<disp::SceneGraph> framework;
};

TEST_F(SummaryWidgetsPreview, DISABLED_WritesPicturesOfTheWidgets) {
  auto stage = framework->stage();
  stage->addChild(disp::Quad::create(1024, 768, 0x7fb3d5));
  // The stars are saved before the rows are created, so champion starts with one star and kill
  // with two, the second being the one just won.
  SaveManager::setEmpireStar("egypt", "champion", 1);
  SaveManager::setEmpireStar("egypt", "kill", 1);
  SaveManager::setEmpireStar("egypt", "kill", 2);
  StateManager::instance->currentStateVars = val::Value::object({{"winningStar", 2}});
  auto champion = EmpireSummaryChallengeButton::create("egypt_summary", "egypt", "champion", false, 0);
  auto kill = EmpireSummaryChallengeButton::create("egypt_summary", "egypt", "kill", true, 2);
  auto survive = EmpireSummaryChallengeButton::create("egypt_summary", "egypt", "survive", false, 0);
  int y = 40;
  for (const auto& row : {champion, kill, survive}) {
    row->setPosition(330, y);
    stage->addChild(row);
    y += 140;
  }
  // Both rows open together, but kill is closed again after 0.3 s and gets half a second to fold
  // before its star is animated. The picture thus has survive open, kill closed with its new star,
  // and champion never opened.
  survive->showInstructions(false, true);
  kill->showInstructions(false, true);
  run(0.3);
  kill->hideInstructions();
  run(0.5);
  kill->animateNew(2);
  run(1);
  const char* icons[] = {"pyramid", "cat", "nile", "sphinx"};
  for (int i = 0; i < 4; ++i) {
    // The fourth tile, "sphinx", is the locked one, as i < 3 is false for it; tile 2 also plays
    // its animation for a new factoid.
    auto t = FactoidIconButton::create("egypt_summary", icons[i], i, 201 + i, 1, "", i < 3, i == 1);
    t->setPosition(40 + i * 120, 470);
    stage->addChild(t);
    if (i == 2) t->animateNew(framework->juggler());
  }
  run(0.5);
  int x = 530;
  for (auto [empire, locked] : {std::pair{"egypt", false}, {"rome", true}}) {
    auto card = EmpiresSelectButton::create(empire, locked);
    card->setPosition(x, 440);
    card->setScale(0.9);
    stage->addChild(card);
    x += 250;
  }
  shot("summary-widgets");

  // Starts at index 1 to keep the background quad, which was added first, and disposes the rest.
  stage->removeChildren(1, -1, true);
  auto tiles = std::make_shared<PreviewTiles>();
  for (int i = 0; i < 4; ++i)
    tiles->tiles.push_back(FactoidIconButton::create("egypt_summary", icons[i], i, 201 + i, 1,
                                                     DyksManager::getDykData("egypt", i).text().as_string(), i < 3,
                                                     false));
  auto holder = disp::Sprite::create();
  stage->addChild(holder);
  holder->addChild(tiles);
  // Page 0 has a readable factoid; page 3 belongs to the tile created with i < 3 false, so it
  // shows the dialog's locked page.
  for (int page : {0, 3}) {
    auto dialog = DYKModal::create("egypt", page, tiles);
    stage->addChild(dialog);
    run(1);
    shot(page == 0 ? "dyk-page" : "dyk-locked");
    dialog->removeFromParent(true);
  }
}

// Every empire's factoids: its ten tiles (read, one new, two locked) and
// each page of the factoid dialog, "factoids-<empire>" and
// "dyk-<empire>-<page>".
TEST_F(SummaryWidgetsPreview, DISABLED_WritesEveryEmpiresFactoids) {
  auto stage = framework->stage();
  stage->addChild(disp::Quad::create(1024, 768, 0x7fb3d5));
  for (const char* empire : {"china", "egypt", "india", "maya", "rome"}) {
    const std::string atlas = std::string(empire) + "_summary";
    ASSERT_TRUE(vktest::loadBundleGroups(*runtime, {atlas})) << atlas;
    auto tiles = std::make_shared<PreviewTiles>();
    const int count = DyksManager::getDyksLength(empire);
    for (int i = 0; i < count; ++i) {
      pugi::xml_node fact = DyksManager::getDykData(empire, i);
      // The last two tiles are locked and the one before them is new. With ten factoids, tiles 0
      // to 7 are open, 7 is the new one, and 8 and 9 are locked.
      auto t = FactoidIconButton::create(atlas, fact.attribute("type").as_string(), i, fact.attribute("id").as_int(),
                                         1, fact.text().as_string(), i < count - 2, i != count - 3);
      // Five tiles to a row: tile 7 is in column 2 of row 1, at x = 60 + 2 * 190 = 440 and y = 150
      // + 220 = 370.
      t->setPosition(60 + (i % 5) * 190, 150 + (i / 5) * 220);
      tiles->tiles.push_back(t);
    }
    auto holder = disp::Sprite::create();
    stage->addChild(holder);
    holder->addChild(tiles);
    // Here the tiles are made children as well, because the first picture shows them and not just
    // the dialog.
    for (const auto& t : tiles->tiles) tiles->addChild(t);
    run(0.5);
    shot("factoids-" + std::string(empire));
    for (int page = 0; page < count; ++page) {
      auto dialog = DYKModal::create(empire, page, tiles);
      stage->addChild(dialog);
      run(1);
      shot("dyk-" + std::string(empire) + "-" + std::to_string(page));
      // Disposed before the next page opens, so each picture has a single dialog over the tiles.
      dialog->removeFromParent(true);
    }
    // Takes the tiles away with their holder, leaving just the background for the next empire.
    holder->removeFromParent(true);
  }
}

}  // namespace
}  // namespace vostrelka::testing
