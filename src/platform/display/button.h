#pragma once
// The simple button: an up texture (or any content), an optional down
// texture and an optional text. Pressed, it shows the down texture, or
// without one shrinks its contents to scaleWhenDown about their centre. A
// touch that ends while pressed dispatches "triggered" (bubbling); a touch
// that strays more than 50 points outside the bounds cancels the press.
// Disabled, it shows its contents at alphaWhenDisabled and ignores touches.
// Other children added to the button (e.g. a transparent, larger touch
// area) are part of it: their touches press it too.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/image.h"
#include "platform/display/sprite.h"
#include "platform/display/text_field.h"

namespace disp {

class Button : public DisplayObjectContainer {
 public:
  // A button of textures (upState may not be null: an empty one is used).
  Button(TexturePtr upState, std::string text = "", TexturePtr downState = nullptr);
  // A button whose look is any display object.
  explicit Button(DisplayObjectPtr content);
  static std::shared_ptr<Button> create(TexturePtr upState, std::string text = "",
                                        TexturePtr downState = nullptr);
  static std::shared_ptr<Button> create(DisplayObjectPtr content);

  const TexturePtr& upState() const { return upState_; }
  void setUpState(TexturePtr t);
  const TexturePtr& downState() const { return downState_; }
  void setDownState(TexturePtr t);
  double scaleWhenDown() const { return scaleWhenDown_; }
  void setScaleWhenDown(double v) { scaleWhenDown_ = v; }
  double alphaWhenDisabled() const { return alphaWhenDisabled_; }
  void setAlphaWhenDisabled(double v);
  bool enabled() const { return enabled_; }
  void setEnabled(bool v);
  bool isDown() const { return down_; }

  // The label (created on first use).
  std::string text() const;
  void setText(std::string t);
  void setFontName(std::string name);
  void setFontSize(double size);
  void setFontColor(std::uint32_t color);
  void setFontBold(bool bold);
  TextFieldPtr textField() const { return textField_; }
  const SpritePtr& contents() const { return contents_; }

 private:
  void onTouch(Event& e);
  void resetContents();
  void ensureTextField();
  SpritePtr contents_;
  ImagePtr background_;
  TextFieldPtr textField_;
  TexturePtr upState_, downState_;
  double scaleWhenDown_ = 0.9, alphaWhenDisabled_ = 0.5;
  bool enabled_ = true, down_ = false;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace disp
