#pragma once
// The card of one empire on the home screen's row: the empire's picture
// ("bg_<empire>", or "bg_<empire>_locked" with a lock and the caption
// "txt_locked"), and when unlocked a hat with the stars won out of 9 and the
// factoids found, all from atlas "ui_empires".
//
// Its touch rule differs from the other buttons: the card reports each tap
// ("triggered", bubbling) without a sound and stays pressed after it; the
// owner decides what the tap means, releases the card (onRollOut) or answers
// a locked card with bounceLocked(). While pressed, a new touch starts no
// press animation but its end still reports a tap. The setting
// "debug.unlock_empires" shows and treats every card as unlocked.
#include <memory>
#include <string>

#include "game/utils/TweeningImage.h"
#include "platform/display/image.h"
#include "platform/display/sprite.h"
#include "platform/display/text_field.h"
#include "ui/buttons/SimpleTweeningButton.h"

namespace vostrelka {

class EmpiresSelectButton : public SimpleTweeningButton {
 public:
  explicit EmpiresSelectButton(const std::string& empireID, bool isLocked = true);
  static std::shared_ptr<EmpiresSelectButton> create(const std::string& empireID, bool isLocked = true) {
    return std::make_shared<EmpiresSelectButton>(empireID, isLocked);
  }

  // Only stores the flag.
  void setEnabled(bool value) override;
  void build() override;
  void onTouchAnimation() override;
  void onReleaseAnimation() override;
  void onTouchEnd(const rt::NativeEvent* e = nullptr) override;

  const std::string& empireID() const { return _empireID; }
  // The picture's size (not the pressed contents'); 0 without one.
  double viewHeight() const;
  double viewWidth() const;
  // The shadow's current y plus its height.
  double heightWithShadow() const;
  bool isLocked() const { return _isLocked; }
  // A locked card's refusal: it drops 40 and springs back in 0.4 s while
  // its shadow grows from half size, with "empire_locked". Nothing on an
  // unlocked card. Ends a running bounce or release first, so the two
  // never fight over the card.
  void bounceLocked();
  // Releases the card.
  void onRollOut();

  // ---- read access (owners and tests)
  const TweeningImagePtr& shadow() const { return _shadow; }
  const TweeningImagePtr& lock() const { return _lock; }
  const disp::ImagePtr& lockedCaption() const { return _txt_locked; }
  const std::shared_ptr<disp::TextField>& starsText() const { return starsText_; }
  const std::shared_ptr<disp::TextField>& factoidsText() const { return factoidsText_; }

 protected:
  void onTouch(disp::TouchEvent& event) override;

 private:
  disp::SpritePtr _empireBG;
  TweeningImagePtr _lock;
  disp::ImagePtr _txt_locked;
  TweeningImagePtr _shadow;
  std::string _empireID;
  bool _isLocked = true;
  disp::Rectangle _buttonRect;
  std::shared_ptr<disp::TextField> starsText_, factoidsText_;
};

using EmpiresSelectButtonPtr = std::shared_ptr<EmpiresSelectButton>;

}  // namespace vostrelka
