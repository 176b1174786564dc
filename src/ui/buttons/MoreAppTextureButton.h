#pragma once
// A wide entry of a list of other apps: the orange background with its
// shadow, the app's icon on the left and two lines of text ("DOWNLOAD" and
// the app's name picture). Presses and enabling as MenusTextureButton.
#include <memory>
#include <string>

#include "platform/display/image.h"
#include "ui/buttons/SimpleTweeningButton.h"

namespace vostrelka {

class MoreAppTextureButton : public SimpleTweeningButton {
 public:
  // iconID and appTxt name the pictures "moreapps/<iconID>" and
  // "moreapps/<appTxt>" of the atlas.
  MoreAppTextureButton(const std::string& textureAtlasID, const std::string& iconID, const std::string& appTxt);

  std::string link;  // kept for the owner

  void setEnabled(bool value) override;
  void deactivate();
  void activate();
  // Replaces the icon and the two lines.
  void updateIcon(const std::string& textureAtlasID, const std::string& iconID, const std::string& appTxt);

  void onTouchAnimation() override;
  void onReleaseAnimation() override;

  const disp::ImagePtr& background() const { return _background; }
  const disp::ImagePtr& shadow() const { return _shadow; }
  const disp::ImagePtr& icon() const { return _icon; }

 protected:
  disp::ImagePtr _background, _shadow, _icon;

 private:
  disp::ImagePtr download_, appText_;
};

}  // namespace vostrelka
