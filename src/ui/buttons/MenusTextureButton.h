#pragma once
// The button of the menus and dialogs: a background picture with its drop
// shadow ("<background>_shadow", behind, at shadowY) and a centred icon.
// Pressed, the face sinks onto its shadow (0.1 s); released, it rises back
// (0.25 s). `enabled` only switches touches; deactivate() and activate()
// also dim the button and hide or show the shadow.
#include <memory>
#include <string>

#include "platform/display/image.h"
#include "ui/buttons/SimpleTweeningButton.h"

namespace vostrelka {

class MenusTextureButton : public SimpleTweeningButton {
 public:
  // e.g. ("ui", "menus/btn_blue_sm", "menus/icon_next", 10). Pictures
  // missing from the atlas draw nothing (trace line).
  MenusTextureButton(const std::string& textureAtlasID, const std::string& bgID, const std::string& iconID = "",
                     int shadowY = 10);

  // Only stores the flag: no alpha change, no reset of a press.
  void setEnabled(bool value) override;
  void deactivate();
  void activate();
  // Replaces the icon (an empty id changes nothing); the new one is centred
  // on the background.
  void updateIcon(const std::string& textureAtlasID, const std::string& iconID);

  void onTouchAnimation() override;
  void onReleaseAnimation() override;

  const disp::ImagePtr& background() const { return _background; }
  const disp::ImagePtr& shadow() const { return _shadow; }
  const disp::ImagePtr& icon() const { return _icon; }

 protected:
  disp::ImagePtr _background, _shadow, _icon;
  int _shadowY = 10;
};

using MenusTextureButtonPtr = std::shared_ptr<MenusTextureButton>;

}  // namespace vostrelka
