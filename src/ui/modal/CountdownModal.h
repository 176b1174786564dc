#pragma once
// The count that opens every run, laid over the game scene: the stage
// dimmed, a panel with the challenge's title and tips, "3", "2", "1", "go"
// one second apart in a circle, and the characters of the challenge running
// in place (the hero; the champion in a race; an enemy in a kill challenge,
// which dies on "go"). One second after "go" the panel slides up and the
// dimming fades (0.2 s), then the run starts (Game::startGame) and the
// countdown removes and disposes of itself, its armatures with it.
//
// Everything runs on the game's shared juggler (Game::juggler), so the count
// stands still while the run is paused and goes on where it stopped. "3" is
// on screen from construction, silently; the rhythm starts when the game
// puts its juggler on the frame loop. No buttons, no touches.
#include <array>
#include <memory>
#include <string>

#include "platform/display/image.h"
#include "platform/display/quad.h"
#include "platform/display/sprite.h"
#include "platform/skeleton/armature.h"

namespace vostrelka {

class Game;

class CountdownModal : public disp::Sprite {
 public:
  static inline const std::array<std::string, 4> STEPS = {"3", "2", "1", "go"};

  // Reads the challenge and the armature names from game.world; a missing
  // world, picture or armature gives a trace line and shows nothing there.
  explicit CountdownModal(Game& game);
  ~CountdownModal() override;

  // Shows the next step, or starts the exit once all four have been shown.
  void step();
  // The end of the exit slide: starts the run, then removes and disposes of
  // the countdown.
  void startGame();

  void dispose() override;

  // The enemy's death sound (1 to 3) for a draw of [0, 1]; a draw of exactly
  // 1 counts as 3.
  static int deathSoundNumber(double draw);

  // ---- read access (tests)
  const disp::SpritePtr& panel() const { return modal; }
  const disp::QuadPtr& dimming() const { return overlay; }
  const disp::ImagePtr& circlePicture() const { return circle; }
  const disp::ImagePtr& stepPicture() const { return currentStep; }
  const skel::ArmaturePtr& hero() const { return armature; }
  const skel::ArmaturePtr& opponent() const { return armature2; }
  const disp::ImagePtr& heroArrow() const { return arrowBlue_; }
  const disp::ImagePtr& opponentArrow() const { return arrowRed_; }
  int stepIndex() const { return countdownCurrentIndex; }
  const std::string& challenge() const { return challenge_; }
  // The step picture's name shown now ("" before the first or once gone).
  const std::string& stepName() const { return stepName_; }

 private:
  // A character of the challenge running in place, or null (trace line)
  // when the skeleton is not loaded.
  skel::ArmaturePtr runner(const std::string& name, double x, double y);

  disp::SpritePtr modal;
  disp::QuadPtr overlay;
  disp::ImagePtr circle;
  skel::ArmaturePtr armature, armature2;
  Game* game;
  int countdownCurrentIndex = 0;
  disp::ImagePtr currentStep;

  std::string challenge_, stepName_;
  disp::ImagePtr arrowBlue_, arrowRed_;
  bool started_ = false;
  // Expires with the countdown: closures on the shared game juggler check it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

using CountdownModalPtr = std::shared_ptr<CountdownModal>;

}  // namespace vostrelka
