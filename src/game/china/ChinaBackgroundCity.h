#pragma once
// The china near backdrop (0.8 of the level's speed): empty landscape
// screens, once per run a forced stretch of five screens (wall, wall, city,
// wall, wall) framed by an end-of-wall piece, and a mythical creature that
// swims across its sky from right to left, behind the screens, now and then.
#include <string>
#include <vector>

#include "game/engine/BaseScroller.h"
#include "platform/display/image.h"
#include "platform/skeleton/armature.h"

namespace vostrelka {

class ChinaBackgroundCity : public BaseScroller {
 public:
  static inline const std::vector<std::string> SCREENS_NAMES = {"china_bg_empty", "china_bg_wall", "china_bg_city"};
  // The layer's share of the world's scroll.
  static constexpr double SPEED = 0.8;
  // One screen picture's step, and the stretch's five screens.
  static constexpr int SCREEN_STEP = 2046;
  static constexpr int CITY_SCREENS = 5;
  // The creature moves this much faster than the layer's pictures and comes
  // back once its display stands left of RESPAWN_X.
  static constexpr double DRAGON_SPEED = 1.7;
  static constexpr double DRAGON_RESPAWN_X = -300;

  explicit ChinaBackgroundCity(BaseWorld& world);

  // The base scroll, then the end-of-wall piece, then the creature.
  void scrollContent(double x) override;

  // World x where the city stretch begins and ends (screen-centred).
  int cityStartWorld = 0;
  int cityEndWorld = 0;

  // The layer scroll position at which the stretch begins (a multiple of
  // one screen), and how many of its screens have been chosen.
  int cityStart() const { return cityStart_; }
  int cityStep() const { return cityStep_; }
  const disp::ImagePtr& cityLimit() const { return cityLimit_; }
  const skel::ArmaturePtr& dragonArmature() const { return dragonArmature_; }

 protected:
  void nextTexture(int scrollPosition) override;
  void initDragon();
  void moveDragon();

 private:
  int cityStart_ = 0;
  int cityStep_ = 0;
  disp::ImagePtr cityLimit_;
  skel::ArmaturePtr dragonArmature_;
  // The two first pictures are made: later ones are recycled screens.
  bool screensMade_ = false;
};

}  // namespace vostrelka
