/*
 * Keeps a rectangle with a colour and an alpha for each corner, and hands them to RenderSupport
 * for drawing. Colours are cut to 24 bits wherever they are set, since alpha is stored separately.
 * A vertex index outside 0 to 3 reads as 0 and is ignored when writing.
 */
#include "platform/display/quad.h"

#include "platform/display/render_support.h"

namespace disp {

Quad::Quad(double width, double height, std::uint32_t color) : rect_(0, 0, width, height) {
  colors_.fill(color & 0xFFFFFF);
}

void Quad::setColor(std::uint32_t rgb) { colors_.fill(rgb & 0xFFFFFF); }

std::uint32_t Quad::getVertexColor(int vertex) const {
  return vertex >= 0 && vertex < 4 ? colors_[vertex] : 0;
}

void Quad::setVertexColor(int vertex, std::uint32_t rgb) {
  if (vertex >= 0 && vertex < 4) colors_[vertex] = rgb & 0xFFFFFF;
}

double Quad::getVertexAlpha(int vertex) const { return vertex >= 0 && vertex < 4 ? alphas_[vertex] : 0; }

void Quad::setVertexAlpha(int vertex, double alpha) {
  if (vertex >= 0 && vertex < 4) alphas_[vertex] = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
  if (targetSpace == this) return rect_;
  // Transforms the rectangle into the target's space; for the quad itself no matrix is needed.
  return getTransformationMatrix(targetSpace).transformRect(rect_);
}

DisplayObject* Quad::hitTest(const Point& local, bool forTouch) {
  // Visibility and touchability matter for touches only; other hit tests go by the rectangle
  // alone.
  if (forTouch && (!visible() || !touchable())) return nullptr;
  return rect_.contains(local) ? this : nullptr;
}

void Quad::render(RenderSupport& support, double parentAlpha) {
  double a = parentAlpha * alpha();
  // The corners must follow the order of colors_ and alphas_.
  Point corners[4] = {{rect_.x, rect_.y}, {rect_.right(), rect_.y}, {rect_.x, rect_.bottom()},
                      {rect_.right(), rect_.bottom()}};
  double alphas[4];
  for (int i = 0; i < 4; ++i) alphas[i] = alphas_[i] * a;
  support.drawQuad(corners, colors_.data(), alphas, nullptr, true);
}

}  // namespace disp
