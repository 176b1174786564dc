#pragma once
// Places a display object inside the stage (or a given rectangle) by
// horizontal and vertical alignment codes: -1 left/top, 0 centre, 1
// right/bottom; any other code puts it at 0 on that axis. Offsets push inward
// from the aligned edge and are added as they are when centring.
#include <memory>
#include <optional>

#include "platform/display/display_object.h"
#include "platform/display/geom.h"

namespace vostrelka {

class PositionHelper {
 public:
  // rect null: the stage rectangle. rounded: x and y to the nearest whole
  // number (halves up).
  static void align(disp::DisplayObject& obj, int horizontal, int vertical, double hOffset = 0,
                    double vOffset = 0, const disp::Rectangle* rect = nullptr, bool rounded = true);
  static void align(const std::shared_ptr<disp::DisplayObject>& obj, int horizontal, int vertical,
                    double hOffset = 0, double vOffset = 0, const disp::Rectangle* rect = nullptr,
                    bool rounded = true);

  // (0, 0, Config::stageWidth, Config::stageHeight), made on the first call
  // and kept.
  static const disp::Rectangle& stageRect();
  static inline double tempX = 0;
  static inline double tempY = 0;

  // The game's end: the next call measures the stage again (a game started
  // later in the same process may have another screen).
  static void forgetStage();

 private:
  static std::optional<disp::Rectangle> stageRect_;
};

}  // namespace vostrelka
