/*
 * Builds the Maya landscape in the constructor. The pictures go on the display list from back to
 * front, the strips, shadow and guide join them, and only then is everything placed, mostly from
 * the wall's y that placeStripsAndWall returns.
 */
#include "assets/Assets.h"
#include "core/Config.h"
#include "ui/levelsummary/SummaryBackdrop.h"
#include "ui/levelsummary/SummaryEnvironments.h"

namespace vostrelka {

using summary::rnd;

MayaSummaryEnvironment::MayaSummaryEnvironment() {
  empireID = "maya";
  summary::BackdropBuilder b(*this, Assets::ATLAS_MAYA_SUMMARY);
  auto clouds = b.scenery("clouds"), templeTrees = b.scenery("temple_trees"), fog = b.scenery("fog"),
       palmtree = b.scenery("palmtree"), wall = b.scenery("wall");
  auto shadow = b.shadowImage();
  heroArmature = b.guide(Assets::ARMATURE_MAYA_SUMMARY_MALE);
  addChild(clouds);
  addChild(templeTrees);
  addChild(fog);
  // Set before the palm tree, the wall and the strips are added, so their widths do not count
  // here.
  fog->setWidth(width());  // the fog spans the backdrop as it is so far
  addChild(palmtree);
  addChild(wall);
  b.addStrips(shadow, heroArmature);

  const summary::Layout layout{.groundOffset = 205, .guideX = 0, .guideY = -30, .shadowX = 20, .shadowY = -10,
                               .groundX = 10};
  const double wallY = b.placeStripsAndWall(wall, layout);
  clouds->setPosition(-rnd(clouds->width() / 2), 0);
  // The trees keep their bottom edge; on a tall stage they stretch up to the top.
  double treesY = rnd(wallY - templeTrees->height()) + 5;
  // With wallY 500 and trees 400 high, treesY is 105: the height becomes 505 and y 0, so the
  // bottom stays at 505. With wallY 300 it is -95 and nothing is stretched.
  if (treesY > 0) {
    templeTrees->setHeight(templeTrees->height() + treesY);
    treesY = 0;
  }
  templeTrees->setPosition(10 - rnd(templeTrees->width() / 2), treesY);
  fog->setPosition(10 - rnd(fog->width() / 2), std::ceil(wallY - fog->height()) + 10);
  palmtree->setPosition(-380, std::ceil(wallY - palmtree->height()) + 50);
  b.placeGuide(heroArmature, shadow, layout);
}

}  // namespace vostrelka
