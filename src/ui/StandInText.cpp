/*
 * Builds a caption as a text field or, without a font, as a bar in a sprite; both are named after
 * the text and take no touches.
 */
#include "ui/StandInText.h"

#include "platform/display/quad.h"
#include "platform/display/sprite.h"
#include "platform/display/text_field.h"

namespace vostrelka {

disp::DisplayObjectPtr StandInText::create(const std::string& text, double width, double height,
                                           std::uint32_t color) {
  for (const char* font : FONTS) {
    if (disp::TextField::getBitmapFont(font)) {
      auto field = disp::TextField::create(width, height, text, font, height * 0.6, color);
      field->setName(text);
      field->setTouchable(false);
      return field;
    }
  }
  // In a 200 x 50 box the bar is 100 x 10 at (50, 20), so it is centred.
  auto bar = disp::Quad::create(width * 0.5, height * 0.2, color);
  bar->setPosition(width * 0.25, height * 0.4);
  auto box = disp::Sprite::create();
  box->addChild(bar);
  box->setName(text);
  box->setTouchable(false);
  return box;
}

}  // namespace vostrelka
