#pragma once
// The animated backdrop of the empire summary: one empire's scenery (built
// by the five per-empire subclasses), the guide who stands in it, and the
// screen's home button. This class owns what the five share:
//  - the guide's skeleton: a body armature whose head carries child
//    armatures for the brows ("Head.eyebrows"), the eyes ("Head.eyes", with
//    the pupils "Head.eyes.pupil1" and "Head.eyes.pupil2") and the mouth
//    ("Head.mouth");
//  - his idle chain (look right, straight or up, blink, every 2 to 6 s) and
//    his talking chain (gestures and faces every 1 to 4 s), which share one
//    pending timer, so starting one cancels the other;
//  - the voice-over player, bound to the guide that was built last: it
//    drives his face from each clip's lip-sync track, or (factoid clips)
//    lets him run his talking chain;
//  - a tap on the guide that plays or stops his introduction;
//  - the home button (built once, the first time the backdrop is on the
//    stage) and the device back key, both leading home;
//  - each frame: the shared skeleton clock and the player's lip sync.
//
// Build one with make<Subclass>() or forEmpire(id): the subclass's
// constructor builds the scenery, then initHero() binds the player (which
// needs the finished, shared object) and starts the idle chain. dispose()
// cancels the pending timer and the frame listener, so nothing calls into a
// guide that is gone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "managers/IVOHost.h"
#include "managers/VOControl.h"
#include "platform/display/event.h"
#include "platform/display/sprite.h"
#include "platform/display/touch.h"
#include "platform/runtime/runtime.h"
#include "ui/buttons/MenusTextureButton.h"

namespace vostrelka {

class EmpireSummaryEnvironment : public disp::Sprite, public IVOHost {
 public:
  static constexpr double MAX_DRAG_DIST = 50;
  // How far above his outline the guide's gestures reach: the home
  // button's touch area keeps that far above him.
  static constexpr double GUIDE_REACH = 30;

  EmpireSummaryEnvironment();
  ~EmpireSummaryEnvironment() override;

  // A finished backdrop of class T: constructed, then initHero().
  template <class T>
  static std::shared_ptr<T> make() {
    auto env = std::make_shared<T>();
    static_cast<EmpireSummaryEnvironment&>(*env).initHero();
    return env;
  }
  // The backdrop of an empire id ("china", "egypt", "india", "maya",
  // "rome"); null (trace line) for another id.
  static std::shared_ptr<EmpireSummaryEnvironment> forEmpire(const std::string& empireID);

  std::string empireID;
  bool testNativeMouse = false;  // while true, releasing a touch does not poke the guide
  std::shared_ptr<VOControl> voControl;

  void setX(int x = 0) { disp::Sprite::setX(x); }
  // Cancels the pending action and relaxes the brows (a clip's lip-sync
  // track alone moves the face).
  void stopAnimation() override;
  void animationTalking() { newTalkingAction(true); }
  // Back to the idle look; the idle chain restarts.
  void animationLookRegular() override;
  void newTalkingAction(bool first = false) override;
  void animationUnlockedEmpire();
  void animationCompletedChallenge();
  void dispose() override;

  // ---- random draws: whole numbers and decimals within a range (empty:
  // NumberUtils, the shared generator). Tests replace them.
  static inline std::function<double(double, double)> drawWholeFn;
  static inline std::function<double(double, double)> drawDecimalFn;

  // ---- read access (owners and tests)
  const MenusTextureButtonPtr& homeButton() const { return _homeButton; }
  bool actionPending() const { return _blinkTimeout != 0; }
  const std::string& currentMouth() const;
  bool isFrowning() const { return _isFrowning; }
  bool isReally() const { return _isReally; }
  bool disposed() const { return disposed_; }
  static const std::vector<std::string>& mouths();

 protected:
  // Finds the head's armatures, binds the voice-over player, starts the
  // body's "loop", the idle look, a smile, and listens for pokes.
  virtual void initHero();
  void buildUI();
  void loadEmpire(int /*direction*/ = 1) {}
  void newAction();
  void blink();
  void frown();
  void really();
  void lookRight();
  void lookUp();
  void lookStraight();
  // A shape of mouths() by name; with none, the next one in turn. A name
  // that is not a mouth shape changes nothing and restarts the turn.
  void toggleMouth(const std::string& mouth = "");
  void onPokeHero();
  void onTouch(disp::TouchEvent& e);

 private:
  void onAddedToStage();
  void onEnterFrame();
  void onMenu();
  void onTouchEnd() {}
  void onNextEnvironment() { loadEmpire(1); }
  void onPrevEnvironment() { loadEmpire(-1); }
  void returnStep();
  void talkingStep() { newTalkingAction(false); }
  // Replaces the pending action by `action` after `ms` milliseconds.
  void schedule(double ms, void (EmpireSummaryEnvironment::*action)());
  void cancelAction();
  static void play(const skel::ArmaturePtr& armature, const std::string& name, double fadeInTime = -1);
  void pupils(const std::string& name);
  static double drawWhole(double min, double max);
  static double drawDecimal(double min, double max);

  bool _isFrowning = false;
  bool _isReally = false;
  rt::Token _blinkTimeout = 0;
  int _curMouthIndex = 0;
  bool _isDown = false;
  MenusTextureButtonPtr _homeButton;
  disp::ListenerId enterFrameId_ = 0;
  disp::ListenerId touchId_ = 0;
  bool disposed_ = false;
};

using EmpireSummaryEnvironmentPtr = std::shared_ptr<EmpireSummaryEnvironment>;

}  // namespace vostrelka
