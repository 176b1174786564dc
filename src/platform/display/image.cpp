/*
 * Draws a texture stretched over the quad's local rectangle. The rectangle is set from the texture
 * only by readjustSize, so render works out the scale between the two on each call, then passes
 * corners, colours and alphas to the render support.
 */
#include "platform/display/image.h"

#include "platform/display/render_support.h"
#include "platform/runtime/trace.h"

namespace disp {

Image::Image(TexturePtr texture) : Quad(0, 0, 0xFFFFFF), texture_(std::move(texture)) {
  if (!texture_) rt::trace("[display] Image: no texture");
  readjustSize();
}

void Image::setTexture(TexturePtr texture) {
  if (!texture) {
    rt::trace("[display] Image: setting no texture");
  }
  texture_ = std::move(texture);
}

void Image::readjustSize() {
  if (texture_) setLocalRect(Rectangle(0, 0, texture_->width(), texture_->height()));
  else setLocalRect(Rectangle());
}

void Image::setSmoothing(std::string_view mode) {
  if (mode == smoothing::NONE || mode == smoothing::BILINEAR || mode == smoothing::TRILINEAR)
    smoothing_ = std::string(mode);
}

void Image::render(RenderSupport& support, double parentAlpha) {
  if (!texture_) return;
  const Rectangle& r = localRect();
  double fw = texture_->width(), fh = texture_->height();
  if (fw <= 0 || fh <= 0) return;
  double sx = r.width / fw, sy = r.height / fh;
  double x0 = 0, y0 = 0;
  // The content may fill only part of the frame, so its offset is the frame's negated. With frame
  // x -5, content width 20, texture width 30 and r.width 60, sx is 2 and the corners lie at 10 and
  // 50.
  if (texture_->frame()) {
    x0 = -texture_->frame()->x;
    y0 = -texture_->frame()->y;
  }
  double x1 = x0 + texture_->contentWidth(), y1 = y0 + texture_->contentHeight();
  Point corners[4] = {{r.x + x0 * sx, r.y + y0 * sy}, {r.x + x1 * sx, r.y + y0 * sy},
                      {r.x + x0 * sx, r.y + y1 * sy}, {r.x + x1 * sx, r.y + y1 * sy}};
  double a = parentAlpha * alpha();
  double alphas[4];
  for (int i = 0; i < 4; ++i) alphas[i] = alphas_[i] * a;
  support.drawQuad(corners, colors_.data(), alphas, texture_.get(), smoothing_ != smoothing::NONE);
}

}  // namespace disp
