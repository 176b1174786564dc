#pragma once
// The result dialog that closes every run. The game scene builds it at game
// over (its own juggler already detached) and adds it as its child; the
// constructor records the run at once (ChallengeOutcome: factoid, star,
// coins), logs "Modal challengeEnd" and starts the presentation.
//
// Timeline from the frame after construction (t = 0): the backdrop drops
// and the pieces rise, 0.02 s apart, the banners stamp down last; at
// t = 0.76 s the buttons and the back key (as Next) come on, the pieces
// shake back into place with "banner_cleared_failed"; at 1.26 s the coin
// total counts up over 1.0 s. A button (Home, Replay, Next) starts the
// departure 0.2 s later: buttons off, the pieces drop away in 0.78 s, and
// on the next frame exit() asks the state machine for the route's state.
// The dialog stays on the game scene until the machine removes that scene;
// if the machine does not take the change, the dialog comes back in with
// its buttons live.
//
// The back key: swallowed from construction until the buttons come on, Next
// while they are on, the scene's again once the dialog leaves.
#include <memory>
#include <string>

#include "game/utils/TweeningImage.h"
#include "game/utils/TweeningSprite.h"
#include "platform/anim/tweenable.h"
#include "platform/display/quad.h"
#include "platform/display/text_field.h"
#include "ui/buttons/MenusTextureButton.h"
#include "ui/modal/ChallengeOutcome.h"
#include "ui/modal/ModalDialog.h"

namespace vostrelka {

class ChallengeEnd : public ModalDialog {
 public:
  // Each piece's arrival, shake and departure; the backdrop takes 0.7 s and
  // the coin count 1.0 s.
  static constexpr double ANIMATION_IN_TIME = 0.5;
  static constexpr double COUNT_TIME = 1.0;
  static constexpr double BANNER_ROTATION = -0.5235987755982988;  // -30 degrees
  // Where the banners' centres rest, from the stage's centre: the result's
  // stamp left of the stars, the factoid's right of them.
  static constexpr double RESULT_BANNER_X = -340, DYK_BANNER_X = 340, BANNERS_Y = -110;
  // A failure message never set smaller than this to fit its two lines.
  static constexpr double MESSAGE_SMALLEST_SIZE = 30;
  static constexpr std::uint32_t COIN_GOLD_COLOR = 0xFFD728;
  static constexpr std::uint32_t COIN_SILVER_COLOR = 0xBFD9F2;
  static inline const std::string FONT = "Populaire55";

  // `factoids`: 1 when the run's factoid token was collected; `message`: the
  // hint shown under a failed run.
  ChallengeEnd(const std::string& empire, const std::string& challenge, int starNum, bool completed = false,
               int coins = 0, int factoids = 0, const std::string& message = "");

  // ---- the lifecycle (ModalDialog) with this dialog's pieces and timings
  void resetScene() override;
  void transitionIn() override;
  // Buttons on, shake, the banner's sound, the rating prompt at a milestone.
  void onTransitonInComplete() override;
  // Next, Home, Replay in this order; the back key acts as Next.
  void activateButtons() override;
  void deactivateButtons() override;
  void shake();
  void countCoins();
  // A frame of the coin count: the total shows the stored coins plus what
  // has been counted so far.
  void onUpdate(const anim::TweenableProperties* counter);
  void transitionOut() override;
  // exit() on the next frame; the dialog is not removed.
  void onTransitionOutComplete() override;

  // ---- the routes: the buttons' "triggered" handlers (onNext is also the
  // back key). Each records the route; the departure starts 0.2 s after the
  // first of them, and the last one pressed before exit() decides.
  void onNext();
  void onHome();
  void onReplay();
  // Asks for the chosen route's state: "next" the empire summary,
  // "endscreen" the end page, "home", "replay" the same run again.
  void exit();

  void dispose() override;

  // ---- read access (the game scene, tools and tests)
  const ChallengeRun& run() const { return run_; }
  const ChallengeOutcome& outcome() const { return outcome_; }
  int curTotalCoins() const { return _curTotalCoins; }
  const TweeningImagePtr& trophy() const { return _trophy; }
  const TweeningImagePtr& starL() const { return _starL; }
  const TweeningImagePtr& starR() const { return _starR; }
  const TweeningSpritePtr& response() const { return _response; }
  const TweeningSpritePtr& successBanner() const { return _successBaner; }
  const TweeningSpritePtr& dykBanner() const { return _dykBaner; }
  const TweeningImagePtr& coinIcon() const { return _icon_coin; }
  const TweeningSpritePtr& coinsContainer() const { return _coinsContainer; }
  const disp::TextFieldPtr& coinsText() const { return _coinsTF; }
  const disp::TextFieldPtr& coinsAddedText() const { return _coinsAddedTF; }
  const TweeningImagePtr& factoidIcon() const { return _icon_factoids; }
  const TweeningSpritePtr& factoidsContainer() const { return _factoidsContainer; }
  const disp::TextFieldPtr& factoidsText() const { return _factoidsTF; }
  const disp::TextFieldPtr& failedMessage() const { return _failedMessageTf; }
  const MenusTextureButtonPtr& homeButton() const { return _btn_home; }
  const MenusTextureButtonPtr& replayButton() const { return _btn_replay; }
  const MenusTextureButtonPtr& nextButton() const { return _btn_empireSummary; }

 private:
  TweeningImagePtr picture(const std::string& name) const;
  MenusTextureButtonPtr button(const std::string& bg, const std::string& icon, void (ChallengeEnd::*handler)());
  TweeningSpritePtr banner(const std::string& texture, bool rotateImage, bool rotateSprite);
  static void placeBanner(const TweeningSpritePtr& banner, double h, double v);
  void build(const std::string& message);
  void place();
  void leave(const std::string& route);

  ChallengeRun run_;
  ChallengeOutcome outcome_;

  disp::QuadPtr backdrop_;
  TweeningImagePtr _trophy, _starL, _starR;
  TweeningSpritePtr _response, _successBaner, _dykBaner;
  TweeningSpritePtr _coinsContainer, _factoidsContainer;
  disp::TextFieldPtr _coinsTF, _coinsAddedTF, _failedMessageTf, _factoidsTF;
  TweeningImagePtr _icon_coin, _icon_factoids;
  MenusTextureButtonPtr _btn_home, _btn_replay, _btn_empireSummary;

  int _coins = 0, _coinsToAdd = 0, _curTotalCoins = 0, _factoidsUnlocked = 0;
  std::shared_ptr<anim::TweenableProperties> coinCounter_;
  bool coinsCounted_ = false;  // the count runs once, also when the dialog comes back
  bool departing_ = false;     // a departure is scheduled or running
  std::shared_ptr<bool> exitGuard_ = std::make_shared<bool>(true);  // gone with the dialog: a pending exit() does nothing
};

using ChallengeEndPtr = std::shared_ptr<ChallengeEnd>;

}  // namespace vostrelka
