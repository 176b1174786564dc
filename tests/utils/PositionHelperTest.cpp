/*
 * Aligns quads of known size to the stage or to a given rectangle and compares the x and y they
 * end up with. PositionHelper keeps the stage rectangle it first reads from Config, so the fixture
 * sets the sizes and then makes it forget, before and after each test.
 */
#include "utils/PositionHelper.h"

#include <gtest/gtest.h>

#include "core/Config.h"
#include "platform/display/quad.h"
#include "platform/display/sprite.h"

namespace vostrelka {
namespace {

class PositionHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::stageWidth = 1024;
    Config::stageHeight = 768;
    PositionHelper::forgetStage();
  }
  void TearDown() override { PositionHelper::forgetStage(); }
};

TEST_F(PositionHelperTest, AlignTableOnTheStage) {
  struct Case {
    int h, v;
    double hOff, vOff;
    bool rounded;
    double x, y;
  };
  // On the right an offset is subtracted: 1024 - 100 - 10 = 914. Centring adds it: (1024 - 100) /
  // 2 + 7 = 469.
  const Case cases[] = {
      {1, 1, 10, 10, true, 914, 708},     // right/bottom: offsets push inward
      {-1, -1, 10, 10, true, 10, 10},     // left/top
      {0, 0, 0, 0, true, 462, 359},       // centred
      {0, 0, 7, -3, true, 469, 356},      // offsets added as they are when centring
      {2, 1, 10, 10, true, 0, 708},       // unknown code: 0 on that axis
      {-1, 5, 4, 4, true, 4, 0},
      {0, 0, 0.5, 0.25, false, 462.5, 359.25},
      {0, 0, 0.5, 0.5, true, 463, 360},   // halves round up
      {0, 0, -0.5, -0.5, true, 462, 359},
  };
  for (const Case& c : cases) {
    disp::Quad q(100, 50);
    PositionHelper::align(q, c.h, c.v, c.hOff, c.vOff, nullptr, c.rounded);
    EXPECT_EQ(q.x(), c.x) << c.h << "," << c.v << " off " << c.hOff << "," << c.vOff;
    EXPECT_EQ(q.y(), c.y) << c.h << "," << c.v << " off " << c.hOff << "," << c.vOff;
  }
}

TEST_F(PositionHelperTest, GivenRectangleAndScaledObject) {
  disp::Rectangle r(100, 200, 300, 100);
  auto q = std::make_shared<disp::Quad>(50, 20);
  q->setScaleX(2);  // 100 wide in the parent's space
  PositionHelper::align(q, 1, 0, 5, 0, &r);
  // The scaled width counts: 100 + 300 - 100 - 5 = 295.
  EXPECT_EQ(q->x(), 295);
  EXPECT_EQ(q->y(), 240);
  PositionHelper::align(q, -1, 1, 5, 5, &r);
  EXPECT_EQ(q->x(), 105);
  // The bottom edge, less height and offset: 200 + 100 - 20 - 5 = 275.
  EXPECT_EQ(q->y(), 275);
}

TEST_F(PositionHelperTest, StageRectangleIsKeptFromTheFirstCall) {
  disp::Quad q(100, 50);
  PositionHelper::align(q, 1, 1);
  EXPECT_EQ(q.x(), 924);
  // Reading Config again would move the quad to 1948.
  Config::stageWidth = 2048;
  PositionHelper::align(q, 1, 1);
  EXPECT_EQ(q.x(), 924);
  EXPECT_EQ(PositionHelper::stageRect().width, 1024);
}

}  // namespace
}  // namespace vostrelka
