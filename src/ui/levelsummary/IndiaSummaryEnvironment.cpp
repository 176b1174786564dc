#include "assets/Assets.h"
#include "core/Config.h"
#include "ui/levelsummary/SummaryBackdrop.h"
#include "ui/levelsummary/SummaryEnvironments.h"

namespace vostrelka {

using summary::rnd;

IndiaSummaryEnvironment::IndiaSummaryEnvironment() {
  empireID = "india";
  summary::BackdropBuilder b(*this, Assets::ATLAS_INDIA_SUMMARY);
  auto clouds = b.scenery("clouds"), hills = b.scenery("hills"), city = b.scenery("city"),
       tajmahal = b.scenery("tajmahal"), wall = b.scenery("wall");
  auto shadow = b.shadowImage();
  heroArmature = b.guide(Assets::ARMATURE_INDIA_SUMMARY_MALE);
  for (const auto& img : {clouds, hills, city, tajmahal, wall}) addChild(img);
  b.addStrips(shadow, heroArmature);

  // The guide stands 30 points left of where the others' layouts would put
  // him: his arm then swings clear of a challenge row's open panel on the
  // narrowest stage (1024 points), so a finger on him reaches him.
  const summary::Layout layout{.groundOffset = 210, .guideX = -15, .guideY = 5, .shadowX = 5, .shadowY = 0};
  const double wallY = b.placeStripsAndWall(wall, layout);
  const double SH = Config::stageHeight, SW = Config::stageWidth;
  clouds->setPosition(30 - rnd(clouds->width() / 2), rnd(SH / 2) - 390);
  hills->setPosition(100 - rnd(hills->width() / 2), std::ceil(wallY - hills->height()) + 30);
  city->setPosition(200 - std::ceil(city->width() / 2), std::ceil(wallY - city->height()) + 50);
  // Placed by the stage's width: a third of it left of the origin.
  tajmahal->setPosition(-rnd(SW / 3), std::ceil(wallY - tajmahal->height()) + 90);
  b.placeGuide(heroArmature, shadow, layout);
}

}  // namespace vostrelka
