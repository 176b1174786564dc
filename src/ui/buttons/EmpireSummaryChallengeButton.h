#pragma once
// One challenge row of the empire summary: the challenge's trophy, its three
// stars and a label picture, with a slide-out panel behind it that tells what
// the next star asks for ("2/3" and a sentence from the challenge data).
//
// States: Closed (initial) and Open. A tap on a closed row opens it
// (showInstructions(true): the panel slides out to the left, the stars slide
// away and the "go" face slides in, and the row dispatches "hideInstructions"
// so that its owner closes the others); a tap on an open row plays
// "challenge_tap" and dispatches "challengeTriggered". Both events are plain
// (not bubbling, no data); the base's "triggered" and "button" come with
// every tap as for any button.
//
// Celebration of a just-won star (built with challengeCompleted true): the
// won slot shows "star_off" and a flying star waits in the panel; the owner
// opens the row (the star rides on the panel's top edge), closes it (the star
// swells, shrinks into its slot and pops back, 0.75 s), and starts the
// sparkle with animateNew() as it lands; onWinningComplete() then moves star
// and sparkle in with the stars. The sparkle runs on the row's juggler until
// stopParticles() or the row's disposal.
//
// Pictures: "empire_summary" gives "star_on", "star_off", the labels
// ("champion" "txt_race", "kill" "txt_time", "survive" "txt_survive") and the
// trophies; the empire's summary atlas (first argument) the face
// "bt/btn_challenge", its "_shadow", "bt/instructionsPanel" and
// "bt/instructionsGo". Texts in "Bowlby17" at 17, white; the row sets the
// shared font's line height to 20.
#include <map>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "game/utils/TweeningImage.h"
#include "game/utils/TweeningSprite.h"
#include "platform/display/text_field.h"
#include "platform/particles/particle_system.h"
#include "ui/buttons/SimpleTweeningButton.h"

namespace vostrelka {

class EmpireSummaryChallengeButton : public SimpleTweeningButton {
 public:
  static constexpr int MAX_STARS = 3;
  static constexpr int WINNING_STAR_OFFSET = 2;
  static inline const std::string HIDE_INSTRUCTIONS = "hideInstructions";
  static inline const std::string CHALLENGE_TRIGGERED = "challengeTriggered";

  // empire: empty for none. starCompleted (1..3) is the star just won and
  // counts only with challengeCompleted; the state vars' "winningStar"
  // should agree (a trace line when it does not: the argument holds). A
  // won star outside 1..3 is refused (trace line): no celebration.
  EmpireSummaryChallengeButton(const std::string& textureAtlasID, const std::string& empire,
                               const std::string& challengeID, bool challengeCompleted, int starCompleted);
  static std::shared_ptr<EmpireSummaryChallengeButton> create(const std::string& textureAtlasID,
                                                              const std::string& empire,
                                                              const std::string& challengeID,
                                                              bool challengeCompleted, int starCompleted) {
    return std::make_shared<EmpireSummaryChallengeButton>(textureAtlasID, empire, challengeID, challengeCompleted,
                                                          starCompleted);
  }

  // Only stores the flag: a disabled row keeps its look and ignores taps.
  void setEnabled(bool value) override;
  void onTouchAnimation() override;
  void onReleaseAnimation() override;

  const std::string& challengeID() const { return _challengeID; }
  const std::string& levelID() const { return _empireID; }
  int totalStars() const { return _numStars; }
  int nextStar() const { return _nextStar; }

  // Closes the panel (nothing on a closed row); the first close after a won
  // star also flies the star home. sfx: "tab_challenge_open".
  void hideInstructions(bool sfx = false);
  void onWinningComplete();
  // Starts the sparkle under the won star (a row without one: nothing); a
  // second call replaces the first sparkle. The argument is not used.
  void animateNew(int star);
  // Stops the sparkle, clears it and takes it off the row and its juggler.
  void stopParticles();
  // Opens the panel; hideOthers dispatches "hideInstructions";
  // skipAnimation: 0.1 s and no sound.
  void showInstructions(bool hideOthers = true, bool skipAnimation = false);
  void onTriggered(disp::Event& e);

  void dispose() override;

  // ---- read access (owners and tests)
  bool showingInstructions() const { return _showingInstructions; }
  bool winningStarPositioned() const { return _winningStarPositioned; }
  const TweeningSpritePtr& contentsOFF() const { return _contentsOFF; }
  const TweeningSpritePtr& contentsON() const { return _contentsON; }
  const TweeningSpritePtr& instructionsPanel() const { return _instructionsPanel; }
  const disp::SpritePtr& stars() const { return _stars; }
  const TweeningImagePtr& winningStar() const { return _winningStar; }
  const TweeningImagePtr& instructionsStar() const { return _instructionsStar; }
  const particles::ParticleSystemPtr& particleSystem() const { return _particleSystem; }
  const disp::ImagePtr& background() const { return _background; }
  const disp::ImagePtr& shadow() const { return _shadow; }
  const std::shared_ptr<disp::TextField>& counterText() const { return counter_; }
  const std::shared_ptr<disp::TextField>& instructionText() const { return instructions_; }
  // The instruction sentence for a challenge's data element.
  static std::string instructionFor(const std::string& challengeID, const pugi::xml_node& config);

 private:
  // The slot of the won star in _stars; null without one.
  disp::DisplayObjectPtr winningSlot() const;
  void reattachParticles();

  disp::ImagePtr _background, _shadow;
  TweeningSpritePtr _contentsOFF, _contentsON, _instructionsPanel;
  disp::SpritePtr _stars, clip_;
  particles::ParticleSystemPtr _particleSystem;
  TweeningImagePtr _instructionsStar, _winningStar;
  std::string _challengeID, _empireID;
  bool _showingInstructions = false;
  int _numStars = 0;
  int _nextStar = 3;
  int starCompleted_ = 0;
  pugi::xml_node _challengeConfig;
  bool _winningStarPositioned = false;
  bool _challengeCompleted = false;
  std::shared_ptr<disp::TextField> counter_, instructions_;
  disp::ImagePtr panelImage_;
};

using EmpireSummaryChallengeButtonPtr = std::shared_ptr<EmpireSummaryChallengeButton>;

}  // namespace vostrelka
