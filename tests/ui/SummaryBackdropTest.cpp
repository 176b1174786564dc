// The five summary backdrops: their children's order and places at several
// stage sizes, the ground strip's stretch, Rome's empire id.
#include <gtest/gtest.h>

#include <cmath>

#include "SummaryScenery.h"
#include "core/StateManager.h"
#include "platform/scrolling/scroll_image.h"
#include "ui/levelsummary/SummaryEnvironments.h"

namespace vostrelka::testing {
namespace {

class BackdropTest : public SceneryFixture {
 protected:
  // The size goes into Config first, because the layout is worked out while the backdrop is built:
  // Egypt's ground lies at 584 on a stage 768 high and at 520 on one 640 high.
  EmpireSummaryEnvironmentPtr build(const std::string& empire, int stageWidth, int stageHeight) {
    Config::stageWidth = stageWidth;
    Config::stageHeight = stageHeight;
    return EmpireSummaryEnvironment::forEmpire(empire);
  }
};

struct Place {
  int child;
  double x, y;
};

// One backdrop on one stage size. The ground's index differs by empire, and the shadow and the
// guide are expected at the two indexes after it. The scenery list may be partial: the 900-high
// Egypt row names just the clouds.
struct LayoutCase {
  const char* empire;
  int sw, sh;
  int ground;       // index of the ground strip
  double groundX, groundY;
  std::vector<Place> scenery;  // hand-worked from the layout tables
};

TEST_F(BackdropTest, ChildrenSitWhereTheLayoutPutsThem) {
  // The ground rows fit half the stage's height plus an offset per empire: Egypt 768 / 2 + 200 =
  // 584. China's child 10 fits the larger of height - 120 and half the height + 105: 768 gives 648
  // over 489, while 400 gives 305 over 280. India's child 4 follows the width, a third of it to
  // the left: 1024 / 3 rounds to 341 and 1136 / 3 to 379.
  const std::vector<LayoutCase> cases = {
      {"egypt", 1024, 768, 8, -800, 584,
       {{7, -800, 404}, {1, -700, 214}, {2, -400, -1}, {3, -540, 264}, {4, -300, 274}, {5, 110, 164}, {6, -315, 114}}},
      {"egypt", 1136, 640, 8, -800, 520,
       {{7, -800, 340}, {1, -700, 150}, {2, -400, -65}, {3, -540, 200}, {4, -300, 210}, {5, 110, 100}, {6, -315, 50}}},
      // A tall stage: the clouds' formula gives 65, kept at the top edge.
      {"egypt", 1024, 900, 8, -800, 650, {{2, -400, 0}}},
      {"china", 1024, 768, 7, -800, 594,
       {{5, -800, 414}, {1, -420, -6}, {2, -270, 154}, {3, -700, 184}, {4, 80, 224}, {6, -410, 289}, {10, -480, 648}}},
      {"china", 1136, 640, 7, -800, 530,
       {{5, -800, 350}, {1, -420, -70}, {2, -270, 90}, {3, -700, 120}, {4, 80, 160}, {6, -410, 225}, {10, -480, 520}}},
      // A stage too short for the rubble to reach its bottom: never moved up.
      {"china", 1024, 400, 7, -800, 410, {{5, -800, 230}, {10, -480, 305}}},
      {"india", 1024, 768, 6, -800, 594,
       {{5, -790, 414}, {1, -420, -6}, {2, -400, 244}, {3, -151, 244}, {4, -341, 204}}},
      {"india", 1136, 640, 6, -800, 530,
       {{5, -790, 350}, {1, -420, -70}, {2, -400, 180}, {3, -151, 180}, {4, -379, 140}}},
      {"maya", 1024, 768, 6, -790, 589, {{5, -790, 409}, {1, -500, 0}, {2, -690, -6}, {3, -690, 339}, {4, -380, 139}}},
      {"maya", 1024, 900, 6, -790, 655, {{5, -790, 475}, {2, -690, 0}, {3, -690, 405}, {4, -380, 205}}},
      {"rome", 1024, 768, 6, -800, 589, {{5, -790, 409}, {1, -370, 0}, {2, -600, 199}, {3, 70, 239}, {4, -330, 119}}},
      {"rome", 1136, 640, 6, -800, 525, {{5, -790, 345}, {1, -370, 0}, {2, -600, 135}, {3, 70, 175}, {4, -330, 55}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.empire) + " " + std::to_string(c.sw) + "x" + std::to_string(c.sh));
    auto env = build(c.empire, c.sw, c.sh);
    ASSERT_TRUE(env);
    EXPECT_EQ(env->empireID, c.empire);
    auto sky = std::dynamic_pointer_cast<scroll::ScrollImage>(env->getChildAt(0));
    auto ground = std::dynamic_pointer_cast<scroll::ScrollImage>(env->getChildAt(c.ground));
    ASSERT_TRUE(sky && ground) << "the strips are the first child and the one after the scenery";
    EXPECT_DOUBLE_EQ(ground->canvasWidth(), 1600) << "as wide as the widest scenery";
    EXPECT_DOUBLE_EQ(ground->x(), c.groundX);
    EXPECT_DOUBLE_EQ(ground->y(), c.groundY);
    EXPECT_DOUBLE_EQ(ground->scaleY(), 1.5);
    EXPECT_GE(sky->canvasWidth(), 1600);
    // Centred on the backdrop's own x of 0, with halves rounded up: a canvas 1601 wide gives
    // floor(800.5 + 0.5) = 801, so x is -801.
    EXPECT_DOUBLE_EQ(sky->x(), -std::floor(sky->canvasWidth() / 2 + 0.5));
    EXPECT_DOUBLE_EQ(sky->y(), 0);
    for (const auto& p : c.scenery) {
      SCOPED_TRACE("child " + std::to_string(p.child));
      auto child = env->getChildAt(p.child);
      ASSERT_TRUE(child);
      EXPECT_DOUBLE_EQ(child->x(), p.x);
      EXPECT_DOUBLE_EQ(child->y(), p.y);
    }
    // The guide stands by the stage's middle; his shadow hangs from his feet.
    auto shadow = env->getChildAt(c.ground + 1), guide = env->getChildAt(c.ground + 2);
    ASSERT_EQ(guide, env->heroArmature->display());
    // Taking away the rounded sum of half the stage and half the guide leaves the empire's own
    // offset; Egypt and Rome share 25. For a guide 200 high on a 768 stage the sum is 484, which
    // puts Rome's guide at 509.
    EXPECT_DOUBLE_EQ(guide->y() - std::floor(c.sh / 2.0 + guide->height() / 2 + 0.5),
                     std::string(c.empire) == "china" ? -10
                     : std::string(c.empire) == "maya" ? -30
                     : std::string(c.empire) == "india" ? 5 : 25);
    // The shadow need not be centred exactly: Rome's is set 20 to the right and 10 up, so the
    // tolerances allow those shifts plus 1 for rounding.
    EXPECT_NEAR(shadow->x() + shadow->width() / 2, guide->x(), 21);
    EXPECT_NEAR(shadow->y() + shadow->height() / 2, guide->y(), 11);
  }
}

// At 900 the trees' formula gives 450 - 390 = 60; they are held at 0 and made 60 taller, which
// keeps the bottom at 480. At 768 it gives -6, so there is no gap to fill and the height stays
// 420.
TEST_F(BackdropTest, MayaTreesStretchUpOnATallStageAndTheFogSpansTheBackdrop) {
  auto tall = build("maya", 1024, 900);
  auto trees = tall->getChildAt(2);
  EXPECT_DOUBLE_EQ(trees->height(), 420 + 60) << "stretched by the gap its formula left above it";
  EXPECT_DOUBLE_EQ(trees->y() + trees->height(), 480) << "its bottom edge stays";
  EXPECT_DOUBLE_EQ(tall->getChildAt(3)->width(), 1400) << "the backdrop's width when the fog was added";
  auto usual = build("maya", 1024, 768);
  EXPECT_DOUBLE_EQ(usual->getChildAt(2)->height(), 420);
}

// A stage of 120 is lower than the 130-high strip, so the 1.5 stretch expected at the larger sizes
// is not applied.
TEST_F(BackdropTest, GroundKeepsItsHeightOnAStageNoTallerThanItAndShadowAndGuideMatchTheTable) {
  auto env = build("rome", 1024, 120);
  auto ground = std::dynamic_pointer_cast<scroll::ScrollImage>(env->getChildAt(6));
  ASSERT_TRUE(ground);
  EXPECT_DOUBLE_EQ(ground->scaleY(), 1);
  EXPECT_DOUBLE_EQ(ground->height(), 130);
  auto shadow = env->getChildAt(7), guide = env->getChildAt(8);
  EXPECT_DOUBLE_EQ(guide->x(), -20);
  EXPECT_DOUBLE_EQ(shadow->x(), std::floor(-20 - 80 + 0.5) + 20);
  EXPECT_DOUBLE_EQ(shadow->y(), std::floor(guide->y() - 15 + 0.5) - 10);
}

// A non-empty empire in the scene's vars replaces the id; with no state manager, or with an empty
// string, it falls back to "rome".
TEST_F(BackdropTest, RomeTakesTheSceneEmpireWhenThereIsOne) {
  EXPECT_EQ(build("rome", 1024, 768)->empireID, "rome") << "no state machine";
  StateManager::instance = std::make_shared<StateManager>();
  StateManager::instance->currentSceneVars = val::Value::object({{"empire", ""}});
  EXPECT_EQ(build("rome", 1024, 768)->empireID, "rome") << "an empty empire";
  StateManager::instance->currentSceneVars = val::Value::object({{"empire", "maya"}});
  EXPECT_EQ(build("rome", 1024, 768)->empireID, "maya");
  // The instance is static and its vars now name maya, which would replace the id in a later Rome
  // build.
  StateManager::instance.reset();
}

// The factory answers an unknown name with null and a trace, not with a default backdrop, so
// callers have to test the pointer.
TEST_F(BackdropTest, AnUnknownEmpireHasNoBackdrop) {
  EXPECT_FALSE(EmpireSummaryEnvironment::forEmpire("atlantis"));
  EXPECT_TRUE(traced("no backdrop for the empire \"atlantis\""));
}

}  // namespace
}  // namespace vostrelka::testing
