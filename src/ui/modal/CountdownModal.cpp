/*
 * Drives the count as a chain of delayed calls: the constructor builds the panel and calls step(),
 * and each step() shows one picture and books the next call on the shared juggler. The fifth call
 * books nothing more and starts the exit slide, whose end calls startGame(). The booked closures
 * hold a bare pointer to the countdown, so each first checks a weak reference to alive_, which
 * dispose() drops.
 */
#include "ui/modal/CountdownModal.h"

#include <algorithm>
#include <cmath>

#include "assets/Assets.h"
#include "core/Config.h"
#include "core/SoundSeam.h"
#include "game/engine/BaseWorld.h"
#include "platform/runtime/trace.h"
#include "platform/skeleton/world_clock.h"
#include "states/scene/Game.h"
#include "ui/AtlasTexture.h"
#include "utils/PositionHelper.h"
#include "utils/RandomNumber.h"

namespace vostrelka {

namespace {
constexpr const char* WHO = "CountdownModal";
const std::string ATLAS = "empire_summary";

disp::ImagePtr picture(const std::string& name) { return disp::Image::create(atlasTexture(ATLAS, name, WHO)); }
}  // namespace

CountdownModal::CountdownModal(Game& game_) : game(&game_) {
  if (game->world) challenge_ = game->world->challenge;
  else rt::tracef("[CountdownModal] the game has no world: no characters");

  // Dimming and panel.
  overlay = disp::Quad::create(Config::stageWidth, Config::stageHeight, 0x000000);
  overlay->setAlpha(0.3);
  addChild(overlay);
  modal = disp::Sprite::create();
  addChild(modal);
  circle = picture("countdown/circle");
  circle->alignPivot("center", "center");
  auto title = picture("countdown/" + challenge_);
  auto tips = picture("countdown/" + challenge_ + "_tips");
  modal->addChild(title);
  modal->addChild(tips);
  modal->addChild(circle);
  // The title's size sets the whole layout. For a title 600 wide and 100 high, the circle's centre
  // is at (300, 170), the tips start at y 270, and the characters stand on y 240 at x 80 and 520.
  const double titleW = title->width(), titleH = title->height();
  tips->setY(titleH + 170);
  circle->setY(titleH + 70);
  circle->setX(static_cast<int>(titleW / 2));
  // Centred on the title, tips and circle only: the characters come after.
  PositionHelper::align(modal, 0, 0);

  // The characters, on the line 70 points below the circle's centre.
  const double lineY = circle->y() + 70;
  if (game->world) armature = runner(game->world->heroArmatureAsset, 80, lineY);
  arrowBlue_ = picture("countdown/arrow_blue");
  arrowBlue_->alignPivot("center", "top");
  arrowBlue_->setPosition(80, lineY);
  modal->addChild(arrowBlue_);
  // The world is used without a test in these branches because challenge_ stays empty when there
  // is no world, so neither name can match.
  if (challenge_ == "champion") {
    armature2 = runner(game->world->championArmatureAsset, titleW - 80, lineY);
    arrowRed_ = picture("countdown/arrow_red");
    arrowRed_->alignPivot("center", "top");
    arrowRed_->setPosition(titleW - 80, lineY);
    modal->addChild(arrowRed_);
  } else if (challenge_ == "kill") {
    armature2 = runner(game->world->enemyArmatureAsset, titleW - 80, lineY);
  }

  // Comes last because step() places its picture on the circle and adds it on top of everything
  // already in the panel.
  step();
}

// Covers a countdown destroyed without dispose(); after dispose() both pointers are empty and
// nothing is left to do.
CountdownModal::~CountdownModal() {
  for (auto* a : {&armature, &armature2})
    if (*a) skel::WorldClock::clock.remove(*a);
}

skel::ArmaturePtr CountdownModal::runner(const std::string& name, double x, double y) {
  skel::ArmaturePtr a = name.empty() ? nullptr : Assets::getArmature(name);
  if (!a) {
    rt::tracef("[CountdownModal] no armature \"", name, "\": the character is not shown");
    return nullptr;
  }
  a->animation().gotoAndPlay("run", 0);
  a->display()->setPosition(x, y);
  modal->addChild(a->display());
  // Each armature added here must leave the clock again; the exit, dispose() and the destructor
  // all see to it.
  skel::WorldClock::clock.add(a);
  return a;
}

// Splits the range into three equal parts: 0.2 gives 1, 0.5 gives 2 (1.5 rounded down, plus 1) and
// 0.99 gives 3. Zero, negative values and NaN all fail the greater-than-zero test and give 1.
int CountdownModal::deathSoundNumber(double draw) {
  // The generator's draws lie below 1; one of exactly 1 (or anything out of
  // range) would otherwise name a sound that does not exist.
  if (!(draw > 0)) return 1;
  return std::min(3, static_cast<int>(std::floor(std::min(draw, 1.0) * 3)) + 1);
}

void CountdownModal::step() {
  std::weak_ptr<bool> alive = alive_;
  const int last = static_cast<int>(STEPS.size()) - 1;

  // The index runs from 0 to 3 while pictures are shown and is 4 on the call one second after
  // "go".
  if (countdownCurrentIndex == static_cast<int>(STEPS.size())) {
    // The exit: the characters freeze, the dimming fades, the panel slides up.
    for (auto* a : {&armature, &armature2})
      if (*a) skel::WorldClock::clock.remove(*a);
    Game::juggler->tween(overlay, 0.2, {.to = {{"alpha", 0}}});
    // Both tweens last 0.2 s, but only the panel's carries the callback, so the run is started
    // once.
    Game::juggler->tween(modal, 0.2,
                         {.to = {{"y", -modal->height()}},
                          .transition = "easeOut",
                          .onComplete = [this, alive] {
                            if (!alive.expired()) startGame();
                          }});
    SoundSeam::playSFX("black_overlay_close", 1.0);
    return;
  }

  if (currentStep) {
    currentStep->removeFromParent(true);
    currentStep.reset();
  }
  stepName_ = STEPS[countdownCurrentIndex];
  currentStep = picture("countdown/" + stepName_);
  currentStep->alignPivot("center", "center");
  currentStep->setPosition(circle->x(), circle->y());
  modal->addChild(currentStep);

  if (countdownCurrentIndex >= 1) {
    if (countdownCurrentIndex == last && challenge_ == "kill") {
      // The armature may be null when its skeleton is not loaded; the death sound plays all the
      // same.
      if (armature2) armature2->animation().gotoAndPlay("die2", 0);
      SoundSeam::playSFX("enemy_death_0" + std::to_string(deathSoundNumber(RandomNumber::r.extractNumber())), 1.0);
    }
    // Indexes 1 and 2 ("2" and "1") beep, and index 3 ("go") plays the end sound.
    SoundSeam::playSFX(countdownCurrentIndex < last ? "countdown_beep" : "countdown_end", 0.5, 0);
    currentStep->setScaleX(2.0);
    currentStep->setScaleY(2.0);
    Game::juggler->tween(currentStep, 0.3, {.to = {{"scaleX", 1}, {"scaleY", 1}}, .transition = "easeOutElastic"});
  }

  Game::juggler->delayCall(
      [this, alive] {
        if (!alive.expired()) step();
      },
      1.0);
  // Raised after the picture and sounds have used it, so the call booked above finds the next
  // step.
  ++countdownCurrentIndex;
}

void CountdownModal::startGame() {
  if (started_) return;
  started_ = true;
  // Removal may drop the last reference to the countdown; this one keeps it alive until the method
  // returns.
  auto keep = sharedSelf();
  game->startGame();
  removeFromParent(true);
}

void CountdownModal::dispose() {
  // Nothing of the countdown runs on the shared juggler afterwards.
  alive_.reset();
  // Only the tweens are removed. A delayed step() may still be booked, but it finds its token
  // expired and does nothing.
  if (Game::juggler) {
    Game::juggler->removeTweens(overlay);
    Game::juggler->removeTweens(modal);
    if (currentStep) Game::juggler->removeTweens(currentStep);
  }
  for (auto* a : {&armature, &armature2}) {
    if (!*a) continue;
    // Off the clock before it is disposed, so the clock cannot advance a disposed armature.
    skel::WorldClock::clock.remove(*a);
    (*a)->dispose();
    a->reset();
  }
  disp::Sprite::dispose();
}

}  // namespace vostrelka
