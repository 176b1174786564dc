#pragma once
// The tab of the next empire on the empire summary: a picture of that
// empire ("empire_to_unlock" of the current empire's summary atlas) hanging
// under a banner ("bt/..." of "empire_summary"). Locked: a padlock on the
// picture, the caption "next empire" with a star and the stars needed; a
// tap bounces the picture and plays "empire_locked". Unlocked: the caption
// "new empire unlocked", the picture lower, an unlocked badge, and a tap
// opens that empire's summary. A tab built unlocked with `animation` waits
// (looking locked) until the scene calls toUnlock(true): the picture slides
// down, the padlock shrinks away, star particles start, the badge springs in.
//
// The tab hangs left of and 2 px above its own origin. Every tween and
// delayed call runs on the button's own juggler.
#include <memory>
#include <string>

#include "game/utils/TweeningImage.h"
#include "game/utils/TweeningSprite.h"
#include "platform/display/event.h"
#include "platform/display/sprite.h"
#include "platform/particles/particle_system.h"
#include "ui/buttons/SimpleTweeningButton.h"

namespace vostrelka {

class EmpireLockTab : public SimpleTweeningButton {
 public:
  static constexpr int UNLOCKED_Y = 42;       // the picture's resting y once unlocked
  static constexpr int BOUNCE_DROP = 20;      // a locked tap drops the picture by this much
  static constexpr double BOUNCE_TIME = 0.5;
  static constexpr int MIN_STARS_SHOWN = 3;   // counts below this show "x3"

  EmpireLockTab(const std::string& empireID, bool locked = true, int starsNeeded = 3, bool animation = false);
  static std::shared_ptr<EmpireLockTab> create(const std::string& empireID, bool locked = true,
                                               int starsNeeded = 3, bool animation = false) {
    return std::make_shared<EmpireLockTab>(empireID, locked, starsNeeded, animation);
  }

  const std::string& empireID() const { return _empireID; }

  // Switches a tab built unlocked to its unlocked look, animated or at once.
  // On a tab built locked there is no badge to show: nothing changes (trace).
  void toUnlock(bool animation);
  void animate() { toUnlock(true); }
  // Star particles at the badge, emitting until the tab goes.
  void showParticles();
  void onNextEmpire(disp::Event& e);

  void onTouchAnimation() override;
  void onReleaseAnimation() override;
  void dispose() override;

  // ---- read access (owners and tests)
  bool locked() const { return _locked; }
  bool routes() const { return btenabled; }
  const TweeningSpritePtr& empireTab() const { return _empireTab; }
  const TweeningImagePtr& lockImage() const { return _lockImage; }
  const TweeningSpritePtr& unlockImage() const { return _unlockImage; }
  const disp::SpritePtr& body() const { return _body; }
  const disp::SpritePtr& bannerStrip() const { return _banner; }
  const particles::ParticleSystemPtr& particleSystem() const { return _particleSystem; }

 private:
  void reattachParticles();

  bool _locked = true;
  bool btenabled = false;
  TweeningSpritePtr _empireTab;
  TweeningImagePtr _lockImage;
  TweeningSpritePtr _unlockImage;
  std::string _empireID;
  particles::ParticleSystemPtr _particleSystem;
  disp::SpritePtr _body, _banner;
};

using EmpireLockTabPtr = std::shared_ptr<EmpireLockTab>;

}  // namespace vostrelka
