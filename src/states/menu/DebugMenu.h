#pragma once
// The debug menu (state "debug", over the current scene): erase or fill the
// saved progress, switch the three debug settings ("debug.invincible",
// "debug.unlock_dyks", "debug.unlock_empires") and the background music.
// Each switch is a pair of buttons of which the one that would change
// nothing is dimmed; the reset button erases the save on its first press,
// fills it on the next, and so on. Close (button or back key) enters the
// scene beneath again with a forced reload; the state machine then slides
// the menu out, and the menu is disposed once it is off (its buttons and
// their jugglers go with it).
#include <functional>
#include <string>

#include "states/menu/MenuBase.h"
#include "ui/buttons/MenusTextureButton.h"

namespace vostrelka {

class DebugMenu : public MenuBase {
 public:
  DebugMenu();

  void onClose();
  // The menu base's slide out, then disposal, then the callback.
  void close(std::function<void()> callback) override;

  // ---- read access (tests): the button showing `label` ("menus/txt_debug_reset", ...)
  MenusTextureButtonPtr buttonWithLabel(const std::string& label) const;
  const MenusTextureButtonPtr& closeButton() const { return closeBtn; }
  bool justErased() const { return justErased_; }

 private:
  struct Switch {
    const std::string* key;
    MenusTextureButtonPtr* on;
    MenusTextureButtonPtr* off;
  };
  MenusTextureButtonPtr makeButton(const std::string& bg, const std::string& label, double hOffset,
                                   double vOffset);
  void setSwitch(const Switch& s, bool on);
  // Shows the stored state of a setting on its pair.
  void showStored(const Switch& s);
  void setMusic(bool on);
  void onReset();

  bool justErased_ = false;
  MenusTextureButtonPtr _invincibleBtnON, _invincibleBtnOFF, _lockDYKBtn, _unlockDYKBtn, _lockEmpires,
      _unlockEmpires, _muteBackground, _unmuteBackground;
  MenusTextureButtonPtr closeBtn, debugBtn;
  std::vector<Switch> switches_;
};

}  // namespace vostrelka
