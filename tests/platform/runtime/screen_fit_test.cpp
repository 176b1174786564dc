#include "platform/runtime/screen_fit.h"

#include <gtest/gtest.h>

// Window points back to device pixels, for windows of every shape.
TEST(ScreenFit, UndoesTheWindowScaleAndBars) {
  struct Case {
    int ww, wh, sw, sh;
    double scale, offX, offY;
    double wx, wy, sx, sy;  // a window point and the device pixel under it
  };
  const Case cases[] = {
      {1024, 768, 1024, 768, 1, 0, 0, 512, 384, 512, 384},          // exact size
      {1216, 912, 2048, 1536, 0.59375, 0, 0, 608, 456, 1024, 768},  // retina shrunk to fit
      {1200, 768, 1024, 768, 1, 88, 0, 88, 10, 0, 10},              // bars left and right
      {1136, 1000, 1136, 640, 1, 0, 180, 100, 180 + 640, 100, 640}, // bars top and bottom
      {512, 384, 1024, 768, 0.5, 0, 0, 511.5, 383.5, 1023, 767},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ww << "x" << c.wh << " showing " << c.sw << "x" << c.sh);
    rt::ScreenFit f = rt::fitScreen(c.ww, c.wh, c.sw, c.sh);
    EXPECT_DOUBLE_EQ(f.scale, c.scale);
    EXPECT_DOUBLE_EQ(f.offsetX, c.offX);
    EXPECT_DOUBLE_EQ(f.offsetY, c.offY);
    EXPECT_DOUBLE_EQ(f.toScreenX(c.wx), c.sx);
    EXPECT_DOUBLE_EQ(f.toScreenY(c.wy), c.sy);
  }
  // A window reporting no size (minimised) maps one to one, never divides by 0.
  rt::ScreenFit none = rt::fitScreen(0, 0, 1024, 768);
  EXPECT_DOUBLE_EQ(none.scale, 1);
  EXPECT_DOUBLE_EQ(none.toScreenX(5), 5);
}
