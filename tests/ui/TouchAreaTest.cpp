// A button's enlarged touch area: centred on its face, cut back from what it
// must leave to other fingers on the side that keeps the most of it.
#include <gtest/gtest.h>

#include "ui/buttons/TouchArea.h"

namespace vostrelka::testing {
namespace {

TEST(TouchArea, CutsBackFromWhatItMustLeaveClear) {
  const disp::Rectangle face(0, 0, 100, 80);
  struct Case {
    const char* what;
    std::vector<disp::Rectangle> keepClear;
    disp::Rectangle area;
  } cases[] = {
      {"nothing near: five times the face, centred", {}, {-200, -160, 500, 400}},
      {"something far away changes nothing", {{900, 900, 50, 50}}, {-200, -160, 500, 400}},
      {"cards below: the bottom comes up to them", {{-300, 150, 2000, 300}}, {-200, -160, 500, 310}},
      {"a figure to the right: the right side comes in", {{180, -400, 200, 900}}, {-200, -160, 380, 400}},
      {"a figure below and right: the cut that keeps more", {{150, 100, 300, 400}}, {-200, -160, 350, 400}},
      {"something over the face itself: the face alone", {{20, 20, 10, 10}}, {0, 0, 100, 80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto quad = enlargedTouchArea(face, 5, c.keepClear);
    EXPECT_DOUBLE_EQ(quad->x(), c.area.x);
    EXPECT_DOUBLE_EQ(quad->y(), c.area.y);
    EXPECT_DOUBLE_EQ(quad->width(), c.area.width);
    EXPECT_DOUBLE_EQ(quad->height(), c.area.height);
    EXPECT_DOUBLE_EQ(quad->alpha(), 0) << "a touch area shows nothing";
  }
}

}  // namespace
}  // namespace vostrelka::testing
