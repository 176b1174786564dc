#include "game/china/ChinaBackgroundCity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "assets/Assets.h"
#include "core/Config.h"
#include "game/engine/BaseWorld.h"
#include "platform/runtime/trace.h"
#include "platform/skeleton/world_clock.h"
#include "states/scene/Game.h"
#include "utils/RandomNumber.h"

namespace vostrelka {

namespace {

int toInt(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace

ChinaBackgroundCity::ChinaBackgroundCity(BaseWorld& w) : BaseScroller(w) {
  screensNames = SCREENS_NAMES;
  screenHeight = 512;
  atlasScrolling = Assets::getAtlas("china_scrolling");
  // Where the stretch comes: a random whole screen within the run, keeping
  // room for it before the end (a short run starts it at once).
  double length = w.game ? w.game->challengeLength : 0;
  if (!std::isfinite(length)) length = 0;
  const double r = RandomNumber::r.extractNumber();
  cityStart_ = toInt(std::floor(r * (SPEED * length - 7000) / SCREEN_STEP) * SCREEN_STEP);
  cityStartWorld = toInt((cityStart_ - Config::stageWidth / 2.0) / SPEED);
  cityEndWorld = toInt((cityStart_ + 9970 - Config::stageWidth / 2.0) / SPEED);
  if (atlasScrolling) {
    if (auto t = atlasScrolling->getTexture("city_end_wall")) {
      cityLimit_ = disp::Image::create(t);
      cityLimit_->setY(screenBottom - screenHeight);
      cityLimit_->setVisible(false);
    } else {
      rt::trace("[ChinaBackgroundCity] no texture \"city_end_wall\": the stretch has no end pieces");
    }
  }
  // The creature first, so it passes behind the screens; the random choice
  // of screens uses only the empty one.
  initDragon();
  init(1);
  screensMade_ = true;
  if (cityLimit_) addChild(cityLimit_);
}

void ChinaBackgroundCity::initDragon() {
  dragonArmature_ = Assets::getArmature("china-mystical-creature");
  if (!dragonArmature_) return;  // Assets traces the missing armature
  dragonArmature_->animation().gotoAndPlay("swim", 0, -1, std::numeric_limits<double>::quiet_NaN(), 0, {},
                                           skel::FadeOutMode::SameLayerAndGroup);
  skel::WorldClock::clock.add(dragonArmature_);
  auto& display = dragonArmature_->display();
  display->setScaleX(-1);  // it faces left
  addChildAt(display, 0);
  moveDragon();
}

void ChinaBackgroundCity::moveDragon() {
  if (!dragonArmature_) return;
  const double r1 = RandomNumber::r.extractNumber();
  const double r2 = RandomNumber::r.extractNumber();
  auto& display = dragonArmature_->display();
  // From 100 px to about eleven screens beyond the right edge, so it shows
  // only now and then; between 100 px from the top and 200 px above the floor.
  display->setX(Config::stageWidth + 100 + Config::stageWidth * r1 * 10);
  display->setY(r2 * (world->worldFloorY - 300) + 100);
}

void ChinaBackgroundCity::scrollContent(double x) {
  if (!std::isfinite(x)) return;
  BaseScroller::scrollContent(x);
  if (cityLimit_) cityLimit_->setX(cityLimit_->x() - x);
  if (!dragonArmature_) return;
  auto& display = dragonArmature_->display();
  if (display->x() < DRAGON_RESPAWN_X) moveDragon();
  display->setX(display->x() - DRAGON_SPEED * x);
}

void ChinaBackgroundCity::nextTexture(int scrollPosition) {
  // Only recycled screens belong to the stretch: the two first pictures are
  // never forced, so a stretch due at once starts with the first recycled one.
  if (screensMade_ && scrollPosition >= cityStart_ && cityStep_ < CITY_SCREENS) {
    forcedTextureEnabled = true;
    forcedTextureIndex = cityStep_ == 2 ? 2 : 1;  // the city, else the wall
    if (cityLimit_) {
      cityLimit_->setVisible(true);
      // It frames the start of the stretch, then its end, and travels with
      // the layer in between.
      if (cityStep_ == 0) cityLimit_->setX(SCREEN_STEP - cityLimit_->width() / 2);
      if (cityStep_ == CITY_SCREENS - 1) cityLimit_->setX(2 * SCREEN_STEP - cityLimit_->width() / 2);
    }
    ++cityStep_;
  } else {
    forcedTextureEnabled = false;
  }
}

}  // namespace vostrelka
