#pragma once
// A quad showing a texture, tinted by its vertex colours (white: as is).
// Its size is the texture's (frame) size when made or readjusted; a new
// texture keeps the old size until readjustSize().
#include <memory>
#include <string>

#include "platform/display/quad.h"
#include "platform/display/texture.h"

namespace disp {

// Texture smoothing names.
namespace smoothing {
inline constexpr const char* NONE = "none";
inline constexpr const char* BILINEAR = "bilinear";
inline constexpr const char* TRILINEAR = "trilinear";
}  // namespace smoothing

class Image : public Quad {
 public:
  // A null texture gives an empty 0 x 0 image (trace line).
  explicit Image(TexturePtr texture);
  static std::shared_ptr<Image> create(TexturePtr texture) {
    return std::make_shared<Image>(std::move(texture));
  }

  const TexturePtr& texture() const { return texture_; }
  void setTexture(TexturePtr texture);
  // Sets the size to the texture's.
  void readjustSize();
  const std::string& smoothing() const { return smoothing_; }
  // "none", "bilinear" or "trilinear"; anything else is ignored.
  void setSmoothing(std::string_view mode);

  void render(RenderSupport& support, double parentAlpha) override;

 private:
  TexturePtr texture_;
  std::string smoothing_ = smoothing::BILINEAR;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace disp
