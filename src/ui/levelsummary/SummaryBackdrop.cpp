/*
 * Gives the empire backdrops their pictures, their tiled sky and ground strips and the shared
 * placement sums. The calls build on each other: guide() fetches the ground texture that
 * addStrips() needs, addStrips() makes the strips that placeStripsAndWall() moves, and the wall's
 * y from there positions the scenery.
 */
#include "ui/levelsummary/SummaryBackdrop.h"

#include "assets/Assets.h"
#include "core/Config.h"
#include "platform/display/texture.h"
#include "ui/AtlasTexture.h"

namespace vostrelka::summary {

namespace {
constexpr const char* WHO = "EmpireSummaryEnvironment";
const std::string ENV = "environment/";
}  // namespace

BackdropBuilder::BackdropBuilder(disp::Sprite& backdrop, const std::string& atlasName)
    : backdrop_(backdrop), atlasName_(atlasName), atlas_(Assets::getAtlas(atlasName, "")) {
  // The margins must be set before the texture is taken on the next line.
  Assets::setTextureRegionMargins(atlasName_, ENV + "sky", 2, 0);
  skyTexture_ = atlasTexture(atlasName_, ENV + "sky", WHO);
}

disp::ImagePtr BackdropBuilder::scenery(const std::string& name) const {
  return disp::Image::create(atlasTexture(atlasName_, ENV + name, WHO));
}

disp::ImagePtr BackdropBuilder::shadowImage() const {
  return disp::Image::create(atlasTexture(atlasName_, "characters/male/shadow", WHO));
}

// Besides the armature this fetches the ground texture, so call it before addStrips(), which reads
// that texture's height.
skel::ArmaturePtr BackdropBuilder::guide(const std::string& armatureName) {
  auto armature = Assets::getArmature(armatureName);
  groundTexture_ = atlasTexture(atlasName_, ENV + "ground", WHO);
  return armature;
}

scroll::ScrollImagePtr BackdropBuilder::strip(const disp::TexturePtr& texture, const std::string& region,
                                              double width) const {
  auto s = scroll::ScrollImage::create(width, texture->height());
  auto tile = scroll::ScrollTile::create(texture, true);
  // A region the atlas reports as rotated has its tile turned by a quarter turn to make up for it.
  if (atlas_ && atlas_->getRotation(ENV + region)) tile->setRotation(-M_PI / 2);
  if (Config::stageHeight > s->canvasHeight() && region == "ground") s->setScaleY(1.5);
  s->addLayer(tile);
  return s;
}

void BackdropBuilder::addStrips(const disp::ImagePtr& shadow, const skel::ArmaturePtr& guide) {
  // The width is read here, so the scenery must already be on the backdrop; pictures added later
  // would not widen the strip.
  ground_ = strip(groundTexture_, "ground", backdrop_.width());
  backdrop_.addChild(ground_);
  backdrop_.addChild(shadow);
  if (guide) backdrop_.addChild(guide->display());
  sky_ = strip(skyTexture_, "sky", backdrop_.width());
  backdrop_.addChildAt(sky_, 0);
}

double BackdropBuilder::placeStripsAndWall(const disp::ImagePtr& wall, const Layout& layout) {
  const double SH = Config::stageHeight;
  sky_->setPosition(-rnd(sky_->canvasWidth() / 2), 0);
  // On a stage 768 high, a groundOffset of 205 puts the ground at 384 + 205 = 589, and the wall
  // then stands on that line.
  ground_->setPosition(layout.groundX - rnd(ground_->canvasWidth() / 2), std::ceil(SH / 2) + layout.groundOffset);
  wall->setX(layout.wallCentred ? -rnd(wall->width() / 2) : 10 - rnd(wall->width() / 2));
  wall->setY(rnd(ground_->y() - wall->height()));
  return wall->y();
}

void BackdropBuilder::placeGuide(const skel::ArmaturePtr& guide, const disp::ImagePtr& shadow, const Layout& layout) {
  const double SH = Config::stageHeight;
  // Without a guide the shadow is placed about the backdrop's origin.
  double gx = 0, gy = 0;
  if (guide) {
    auto d = guide->display();
    // For a guide 300 high on a stage of 768 with guideY -30, y is 384 + 150 - 30 = 504.
    d->setPosition(layout.guideX, rnd(SH / 2 + d->height() / 2) + layout.guideY);
    gx = d->x();
    gy = d->y();
  }
  shadow->setPosition(rnd(gx - shadow->width() / 2) + layout.shadowX, rnd(gy - shadow->height() / 2) + layout.shadowY);
}

}  // namespace vostrelka::summary
