#pragma once
// The root of a display tree. Its logical size (stageWidth x stageHeight)
// is mapped by the framework onto a viewport of the device screen.
// Everything on a stage receives "addedToStage" / "removedFromStage" and,
// with a listener, "enterFrame" each frame (data: the frame's seconds).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/display_object_container.h"
#include "platform/display/touch.h"

namespace disp {

class Stage : public DisplayObjectContainer {
 public:
  Stage(double width, double height, std::uint32_t color = 0x000000);
  static std::shared_ptr<Stage> create(double width, double height, std::uint32_t color = 0) {
    return std::make_shared<Stage>(width, height, color);
  }

  double stageWidth() const { return stageWidth_; }
  double stageHeight() const { return stageHeight_; }
  void setStageWidth(double v) { stageWidth_ = v; }
  void setStageHeight(double v) { stageHeight_ = v; }
  // The clear colour (0xRRGGBB); drawn when `drawsBackground`.
  std::uint32_t color() const { return color_; }
  void setColor(std::uint32_t c) { color_ = c; }
  bool drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(bool v) { drawsBackground_ = v; }

  // Within the stage rectangle a touch that hits no child hits the stage.
  DisplayObject* hitTest(const Point& local, bool forTouch = false) override;
  void render(RenderSupport& support, double parentAlpha) override;
  Stage* asStage() override { return this; }

  // Sends "enterFrame" to every object on the stage with such a listener.
  void advanceTime(double seconds);

  // ---- touch input (stage coordinates)
  // Starts, moves or ends a touch and dispatches the touch events.
  void touchBegan(int id, double x, double y, double time);
  void touchMoved(int id, double x, double y, double time);
  void touchEnded(int id, double x, double y, double time);
  // Ends every touch (e.g. when the framework stops).
  void cancelTouches(double time);
  int numActiveTouches() const { return static_cast<int>(touches_.size()); }

 private:
  void processTouch(int id, const char* phase, double x, double y, double time);
  double stageWidth_, stageHeight_;
  std::uint32_t color_;
  bool drawsBackground_ = false;
  std::vector<TouchPtr> touches_;  // touches down (began, not ended)
  struct LastTap { double x, y, time; int count; };
  std::vector<std::pair<int, LastTap>> lastTaps_;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace disp
