#pragma once
// A SimpleTextureButton of the pictures "<path>btn<texture>_up" and
// "_down" with an icon ("<path>icon_<icon>") centred on it and an optional
// label picture ("<path>txt_<label>") under it. Pressed, the icon moves by
// (+1, +2); it returns to its place whenever the press is cleared (a tap, a
// stray, a change of `enabled`). Disabled, icon and label are dimmed too.
#include <memory>
#include <string>

#include "platform/display/image.h"
#include "ui/buttons/SimpleTextureButton.h"

namespace vostrelka {

class IconButton : public SimpleTextureButton {
 public:
  // empireTextureAtlasID empty: the same atlas as textureAtlasID. The
  // button pictures and the icon come from empireTextureAtlasID, the label
  // from textureAtlasID. Missing pictures draw nothing (trace line).
  explicit IconButton(const std::string& icon, const std::string& label = "", int texture = 1,
                      const std::string& path = "bt/", const std::string& textureAtlasID = "ui",
                      const std::string& empireTextureAtlasID = "");

  disp::ImagePtr iconImage;
  disp::ImagePtr labelImage;  // null without a label
  std::string textureAtlasID;
  std::string path;
  std::string empireTextureAtlasID;

  // Shows the icon "<path>icon_<icon>" of empireTextureAtlasID, centred.
  void updateIcon(const std::string& icon);

  void onTouchBegan() override;
  void onTouchEnd(const rt::NativeEvent* e = nullptr) override;
  void resetContents() override;
  void setEnabled(bool value) override;

 private:
  void placeIcon();
  double iconRestX_ = 0, iconRestY_ = 0;
  bool iconPressed_ = false;
};

using IconButtonPtr = std::shared_ptr<IconButton>;

}  // namespace vostrelka
