/*
 * Runs the guide's face and body as chains of timed steps and ties them to the stage, to touches
 * and to the voice-over player. A step plays some animations and then calls schedule(), which
 * holds a single timer token, so whichever chain scheduled last is the one that goes on. The brow
 * flags carry the current mood from step to step and decide which blink is played. initHero() must
 * run after construction on an object owned by a shared_ptr, while the home button waits until the
 * backdrop is added to the stage. dispose() sets a flag that the timer, stage and back key
 * callbacks check before they act.
 */
#include "ui/levelsummary/EmpireSummaryEnvironment.h"

#include <cmath>
#include <limits>
#include <map>

#include "assets/Assets.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "platform/display/quad.h"
#include "platform/runtime/trace.h"
#include "platform/skeleton/world_clock.h"
#include "ui/buttons/ButtonTouch.h"
#include "ui/buttons/TouchArea.h"
#include "ui/levelsummary/SummaryEnvironments.h"
#include "utils/NumberUtils.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {

constexpr const char* WHO = "EmpireSummaryEnvironment";

}  // namespace

// The order matters: toggleMouth() without a name walks this list by index, and currentMouth()
// reads the name back from the same index.
const std::vector<std::string>& EmpireSummaryEnvironment::mouths() {
  static const std::vector<std::string> kMouths = {"frown", "smile", "Ai", "constants", "E", "FV", "L", "O", "UWQ"};
  return kMouths;
}

EmpireSummaryEnvironment::EmpireSummaryEnvironment() {
  addEventListener(disp::events::ADDED_TO_STAGE, [this](disp::Event&) { onAddedToStage(); });
}

EmpireSummaryEnvironment::~EmpireSummaryEnvironment() { cancelAction(); }

std::shared_ptr<EmpireSummaryEnvironment> EmpireSummaryEnvironment::forEmpire(const std::string& id) {
  using Maker = std::shared_ptr<EmpireSummaryEnvironment> (*)();
  // Lambdas without captures convert to plain function pointers, so the table holds makers and a
  // backdrop is built only for the id asked for.
  static const std::map<std::string, Maker, std::less<>> kEnvironments = {
      {"egypt", []() -> std::shared_ptr<EmpireSummaryEnvironment> { return make<EgyptSummaryEnvironment>(); }},
      {"rome", []() -> std::shared_ptr<EmpireSummaryEnvironment> { return make<RomeSummaryEnvironment>(); }},
      {"maya", []() -> std::shared_ptr<EmpireSummaryEnvironment> { return make<MayaSummaryEnvironment>(); }},
      {"china", []() -> std::shared_ptr<EmpireSummaryEnvironment> { return make<ChinaSummaryEnvironment>(); }},
      {"india", []() -> std::shared_ptr<EmpireSummaryEnvironment> { return make<IndiaSummaryEnvironment>(); }}};
  auto it = kEnvironments.find(id);
  if (it == kEnvironments.end()) {
    rt::tracef("[", WHO, "] no backdrop for the empire \"", id, "\"");
    return nullptr;
  }
  return it->second();
}

// ---------------------------------------------------------------- the guide

void EmpireSummaryEnvironment::initHero() {
  // Leaving here also leaves voControl null and no chain started, which is why the poke, the frame
  // handler and the touch area each test for a missing player or guide.
  if (!heroArmature) {
    rt::tracef("[", WHO, "] ", empireID, ": no guide armature; the backdrop has no guide");
    return;
  }
  // The head's armatures; a missing bone is a broken asset (one trace line
  // each from the skeleton kit), and that part of the face stays still.
  eyeBrows = heroArmature->childArmature("Head.eyebrows");
  // Without eyes the pupils stay null as well. That needs no further checks, since play() skips a
  // null armature.
  eyes = heroArmature->childArmature("Head.eyes");
  if (eyes) {
    pupil1 = eyes->childArmature("Head.eyes.pupil1");
    pupil2 = eyes->childArmature("Head.eyes.pupil2");
  }
  mouth = heroArmature->childArmature("Head.mouth");

  // The player is given a shared_ptr to this object, which doesn't exist yet while the constructor
  // runs; make() therefore calls this method afterwards.
  voControl = VOControl::getVOControl(std::dynamic_pointer_cast<EmpireSummaryEnvironment>(sharedSelf()));
  if (!skel::WorldClock::clock.contains(heroArmature.get())) skel::WorldClock::clock.add(heroArmature);
  play(heroArmature, "loop", 0);
  animationLookRegular();
  toggleMouth("smile");
  touchId_ = heroArmature->display()->addEventListener(disp::events::TOUCH, [this](disp::Event& e) {
    if (auto* t = e.asTouchEvent()) onTouch(*t);
  });
}

void EmpireSummaryEnvironment::play(const skel::ArmaturePtr& armature, const std::string& name, double fadeInTime) {
  if (!armature) return;
  // A name the armature lacks changes nothing; the kit traces it once.
  armature->animation().gotoAndPlay(name, fadeInTime, -1, std::numeric_limits<double>::quiet_NaN(), 0, "",
                                    skel::FadeOutMode::SameLayerAndGroup);
}

void EmpireSummaryEnvironment::pupils(const std::string& name) {
  play(pupil1, name);
  play(pupil2, name);
}

// The replacement function wins when one is set. Callers compare whole draws with both ends of the
// range, so a replacement should return exact whole numbers such as 1, 2 or 3.
double EmpireSummaryEnvironment::drawWhole(double min, double max) {
  return drawWholeFn ? drawWholeFn(min, max) : NumberUtils::randomWithinRange(min, max);
}

double EmpireSummaryEnvironment::drawDecimal(double min, double max) {
  return drawDecimalFn ? drawDecimalFn(min, max) : NumberUtils::randomDecimal(min, max);
}

// ---------------------------------------------------------------- timer

void EmpireSummaryEnvironment::cancelAction() {
  // Token 0 stands for "nothing pending", and actionPending() reads it that way. The token is
  // reset even when there is no runtime left to clear the timer on.
  if (_blinkTimeout == 0) return;
  if (auto* r = rt::Runtime::current()) r->clearTimer(_blinkTimeout);
  _blinkTimeout = 0;
}

void EmpireSummaryEnvironment::schedule(double ms, void (EmpireSummaryEnvironment::*action)()) {
  // Cancelling comes before the early return, so a call on a disposed backdrop still drops an
  // older timer but starts no new one.
  cancelAction();
  auto* r = rt::Runtime::current();
  if (!r || disposed_) return;
  // The timer holds a weak pointer so that a waiting step doesn't keep the backdrop alive.
  std::weak_ptr<disp::DisplayObject> weak = sharedSelf();
  _blinkTimeout = r->setTimeout(ms, [weak, action] {
    auto self = std::static_pointer_cast<EmpireSummaryEnvironment>(weak.lock());
    if (!self || self->disposed_) return;
    // Reset before the action runs, because the action usually schedules the next step. Resetting
    // afterwards would wipe the new token, and cancelAction() could then no longer stop that
    // timer.
    self->_blinkTimeout = 0;
    ((*self).*action)();
  });
}

// ---------------------------------------------------------------- chains

void EmpireSummaryEnvironment::stopAnimation() {
  cancelAction();
  // Only the flags change here, no brow animation is played. With _isFrowning false, the next
  // frown() really plays instead of returning early.
  _isFrowning = false;
  _isReally = false;
}

void EmpireSummaryEnvironment::animationLookRegular() {
  lookRight();
  frown();
  newAction();
}

void EmpireSummaryEnvironment::newAction() {
  // A draw of 3 moves nothing, which gives the idle look its pauses. A draw of 2 blinks, and 1
  // draws again for a glance: 1 then 2 centres the pupils. The step after that follows whatever
  // was drawn, so 3.5 means 3500 ms.
  const double a = drawWhole(1, 3);
  if (a == 2) {
    blink();
  } else if (a == 1) {
    const double b = drawWhole(1, 3);
    if (b == 1) lookRight();
    else if (b == 2) lookStraight();
    else if (b == 3) lookUp();
    else blink();
  }
  schedule(drawDecimal(2, 6) * 1000, &EmpireSummaryEnvironment::newAction);
}

void EmpireSummaryEnvironment::newTalkingAction(bool first) {
  // Body.
  const double a = drawWhole(1, 2);
  // The first step of a talk gestures whatever is drawn, so he visibly begins to speak; later
  // steps fall back to "loop" when 2 is drawn.
  if (a == 1 || first) {
    const double b = drawWhole(1, 3);
    if (b == 1) play(heroArmature, "conversational2");
    else if (b == 2) play(heroArmature, "shift");
    else if (b == 3) play(heroArmature, "leftHand");
  } else {
    play(heroArmature, "loop");
  }
  // Face: these poses leave the brow flags alone.
  const double c = drawWhole(1, 2);
  if (c == 1 || first) {
    static const std::map<int, std::pair<int, const char*>> kFaces = {
        // 0: pupils, 1: brows
        {2, {0, "leftUp"}}, {3, {0, "leftDown"}}, {4, {0, "rightUp"}},     {5, {0, "right"}},
        {6, {0, "left"}},   {7, {0, "straight"}}, {8, {1, "frown"}},       {9, {1, "frownBlink"}},
        {10, {1, "really"}}, {11, {1, "reallyBlink"}}, {12, {1, "regularBrows"}}, {13, {1, "lookBummer"}}};
    // 1 is handled apart because it moves eyes and brows together, while each table entry moves
    // one part: 4 sends both pupils "rightUp", 9 plays "frownBlink" on the brows. A fractional or
    // unlisted value leaves the face as it is.
    const double d = drawWhole(1, 13);
    if (d == 1) {
      play(eyes, "blink");
      play(eyeBrows, "blink");
    } else if (auto it = kFaces.find(static_cast<int>(d)); it != kFaces.end() && d == std::floor(d)) {
      if (it->second.first == 0) pupils(it->second.second);
      else play(eyeBrows, it->second.second);
    }
  } else {
    play(eyes, "blink");
  }
  schedule(drawDecimal(1, 4) * 1000, &EmpireSummaryEnvironment::talkingStep);
}

void EmpireSummaryEnvironment::animationUnlockedEmpire() {
  lookUp();
  play(eyeBrows, "regular");
  // Cleared so that the frown() in returnStep(), 4 s later, plays the brows again instead of
  // taking them as already frowning.
  _isFrowning = false;
  toggleMouth("Ai");
  schedule(4000, &EmpireSummaryEnvironment::returnStep);
}

void EmpireSummaryEnvironment::animationCompletedChallenge() {
  lookRight();
  toggleMouth("constants");
  schedule(3000, &EmpireSummaryEnvironment::returnStep);
}

void EmpireSummaryEnvironment::returnStep() {
  // Frowning first lets a blink drawn by newAction() pick the frowning variant. newAction() also
  // restarts the idle chain, as the one-off pose had taken over the timer.
  frown();
  newAction();
  toggleMouth("smile");
}

// ---------------------------------------------------------------- face

void EmpireSummaryEnvironment::blink() {
  // The brows need a blink that matches their pose, or they would jump to the neutral one. frown()
  // and really() each clear the other's flag, so at most one mood applies.
  play(eyeBrows, _isFrowning ? "frownyBlink" : _isReally ? "reallyBlink2" : "blink2");
  play(eyes, "blink");
}

void EmpireSummaryEnvironment::frown() {
  // A repeated call returns early, so the brow animation isn't restarted while the mood already
  // holds.
  if (_isFrowning) return;
  _isFrowning = true;
  _isReally = false;
  play(eyeBrows, "frown");
}

void EmpireSummaryEnvironment::really() {
  if (_isReally) return;
  _isFrowning = false;
  _isReally = true;
  play(eyeBrows, "really");
}

void EmpireSummaryEnvironment::lookRight() {
  pupils("right");
  blink();
}

void EmpireSummaryEnvironment::lookUp() {
  pupils("up");
  blink();
}

// Unlike the other two glances, this one doesn't blink.
void EmpireSummaryEnvironment::lookStraight() { pupils("center"); }

void EmpireSummaryEnvironment::toggleMouth(const std::string& name) {
  const auto& list = mouths();
  if (!name.empty()) {
    auto it = std::find(list.begin(), list.end(), name);
    // An unknown name stores -1, so nothing is played and the next call without a name moves to 0,
    // "frown". From the last shape, index 8, the step to 9 wraps to 0 as well.
    _curMouthIndex = it == list.end() ? -1 : static_cast<int>(it - list.begin());
  } else {
    _curMouthIndex += 1;
    if (_curMouthIndex > static_cast<int>(list.size()) - 1) _curMouthIndex = 0;
  }
  if (_curMouthIndex >= 0) play(mouth, list[static_cast<size_t>(_curMouthIndex)]);
}

const std::string& EmpireSummaryEnvironment::currentMouth() const {
  static const std::string kNone;
  return _curMouthIndex >= 0 ? mouths()[static_cast<size_t>(_curMouthIndex)] : kNone;
}

// ---------------------------------------------------------------- poke

void EmpireSummaryEnvironment::onTouch(disp::TouchEvent& e) {
  auto touch = e.getTouch(this);
  if (!touch) return;
  if (touch->phase == disp::touch_phase::BEGAN && !_isDown) {
    _isDown = true;
  } else if (touch->phase == disp::touch_phase::MOVED && _isDown) {
    if (buttons::strayedBeyond(*this, *touch, MAX_DRAG_DIST)) onTouchEnd();
  } else if (touch->phase == disp::touch_phase::ENDED && _isDown && !testNativeMouse) {
    onTouchEnd();
    onPokeHero();
  }
}

void EmpireSummaryEnvironment::onPokeHero() {
  if (!voControl) return;
  // A tap during a clip stops it, and the next one starts the introduction, "egypt_intro" for the
  // id "egypt". The setting is written when the clip is started, not when it has been heard to the
  // end.
  if (voControl->playing()) {
    voControl->stop(false);
  } else {
    voControl->play(empireID + "_intro", true);
    SaveManager::setSetting(Settings::VO_EMPIRE_INTRO + empireID, true);
  }
}

// ---------------------------------------------------------------- stage

void EmpireSummaryEnvironment::onAddedToStage() {
  if (disposed_) return;
  // Each re-add reaches here again: the button and the frame listener are
  // made once.
  if (!_homeButton) buildUI();
  if (enterFrameId_ == 0)
    enterFrameId_ = addEventListener(disp::events::ENTER_FRAME, [this](disp::Event&) { onEnterFrame(); });
}

void EmpireSummaryEnvironment::buildUI() {
  _homeButton = std::make_shared<MenusTextureButton>(Assets::ATLAS_EMPIRE_SUMMARY, "bt/btn_red_sm", "bt/icon_home", 10);
  _homeButton->alignPivot("center", "center");
  const double w = _homeButton->width(), h = _homeButton->height();
  // Subtracting x() cancels the backdrop's own offset, so the button's left edge stays 10 px from
  // the parent's origin. With x() at -20 and a width of 60 this gives 60, which is 40 in the
  // parent, 30 of it being half the button.
  _homeButton->setX(std::floor(10 - x() + w / 2 + 0.5));
  _homeButton->setY(h / 2 + 10);
  _homeButton->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onMenu(); });
  std::weak_ptr<disp::DisplayObject> weak = sharedSelf();
  // The back function is a static that can outlive this screen, so it holds a weak pointer and
  // checks the disposed flag before it acts.
  StageManager::backFunction = [weak] {
    if (auto self = std::static_pointer_cast<EmpireSummaryEnvironment>(weak.lock()); self && !self->disposed_)
      self->onMenu();
  };
  addChild(_homeButton);
  // A touch area five times the button's size around it, but never over the
  // guide: a tap on him makes him talk.
  std::vector<disp::Rectangle> keepClear;
  if (heroArmature && heroArmature->display()) {
    // His gestures reach beyond the pose he stands in now, his arms far out
    // to either side: the area keeps above his head across the whole width.
    auto guide = heroArmature->display()->getBounds(_homeButton.get());
    constexpr double FAR = 1e5;
    // Coordinates are the home button's own. With the guide's top at 200, the kept-clear area
    // starts at 170 and runs down and to both sides far past any screen.
    keepClear.push_back({guide.x - FAR, guide.y - GUIDE_REACH, 2 * FAR, FAR});
  }
  _homeButton->addChild(enlargedTouchArea(disp::Rectangle(0, 0, w, h), 5, keepClear));
}

void EmpireSummaryEnvironment::onMenu() {
  StateManager::changeState("home", val::Value(), false);
  StageManager::backFunction = BackFunction();
}

void EmpireSummaryEnvironment::onEnterFrame() {
  // The skeletons advance first, then the player applies its lip sync for the same frame.
  skel::WorldClock::clock.advanceTime(-1);
  if (voControl) voControl->sync();
}

void EmpireSummaryEnvironment::dispose() {
  if (disposed_) return;
  // Set before anything is taken down, so a schedule() or a re-add to the stage from here on
  // returns without effect.
  disposed_ = true;
  cancelAction();
  if (enterFrameId_) removeEventListener(enterFrameId_);
  enterFrameId_ = 0;
  if (heroArmature) {
    // This listener sits on the armature's display and holds a bare this, so it is removed by its
    // own id.
    if (touchId_) heroArmature->display()->removeEventListener(touchId_);
    skel::WorldClock::clock.remove(heroArmature.get());
    skel::WorldClock::clock.clear();
  }
  disp::Sprite::dispose();
}

}  // namespace vostrelka
