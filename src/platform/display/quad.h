#pragma once
// A rectangle of colour; each of its four vertices can have its own colour
// and alpha (vertex order: top-left, top-right, bottom-left, bottom-right).
#include <array>
#include <cstdint>
#include <memory>

#include "platform/display/display_object.h"

namespace disp {

class Quad : public DisplayObject {
 public:
  explicit Quad(double width = 32, double height = 32, std::uint32_t color = 0xFFFFFF);
  static std::shared_ptr<Quad> create(double width, double height, std::uint32_t color = 0xFFFFFF) {
    return std::make_shared<Quad>(width, height, color);
  }

  // 0xRRGGBB. The getter answers the first vertex's colour.
  std::uint32_t color() const { return colors_[0]; }
  void setColor(std::uint32_t rgb);
  std::uint32_t getVertexColor(int vertex) const;
  void setVertexColor(int vertex, std::uint32_t rgb);
  double getVertexAlpha(int vertex) const;
  void setVertexAlpha(int vertex, double alpha);

  // The local rectangle the quad covers (0, 0, width, height).
  const Rectangle& localRect() const { return rect_; }

  Rectangle getBounds(const DisplayObject* targetSpace) const override;
  DisplayObject* hitTest(const Point& local, bool forTouch = false) override;
  void render(RenderSupport& support, double parentAlpha) override;

 protected:
  void setLocalRect(const Rectangle& r) { rect_ = r; }
  std::array<std::uint32_t, 4> colors_;
  std::array<double, 4> alphas_{1, 1, 1, 1};

 private:
  Rectangle rect_;
};

using QuadPtr = std::shared_ptr<Quad>;

}  // namespace disp
