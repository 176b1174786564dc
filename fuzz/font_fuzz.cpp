// Fuzzes the bitmap-font reader (.fnt): any file must give a font (maybe
// without glyphs) that lays out and draws texts of every alignment and size
// without undefined behaviour, as the text fields use it.
#include <cmath>

#include "fuzz_support.h"
#include "platform/display/bitmap_font.h"
#include "platform/display/render_support.h"
#include "platform/display/text_field.h"
#include "platform/display/texture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vkfuzz::quietTraces();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto font = disp::BitmapFont::create(disp::Texture::empty(512, 512, 2), vkfuzz::text(data, size));
  static const char* const kTexts[] = {"", "A", "Hello world", "a\nb\r\nc\rd", "  spaced   out  ",
                                       "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 \xFF\xFE", "0123456789 / 9999"};
  static const char* const kAligns[][2] = {{"left", "top"}, {"center", "center"}, {"right", "bottom"}};
  for (const char* t : kTexts) {
    for (const auto& align : kAligns) {
      for (double fontSize : {-1.0, 0.0, 12.0, 1e-9, 1e9}) {
        disp::TextLayoutOptions o;
        o.width = 200;
        o.height = 60;
        o.hAlign = align[0];
        o.vAlign = align[1];
        o.fontSize = fontSize;
        disp::TextLayout l = font->layout(t, o);
        if (l.numLines < 0) vkfuzz::fail("a negative line count");
        o.wrapWidth = false;
        o.clipHeight = false;
        (void)font->layout(t, o);
      }
    }
  }
  // Through a text field, drawn without a renderer.
  disp::TextField::registerBitmapFont(font, "fuzz");
  for (const char* autoSize : {disp::auto_size::NONE, disp::auto_size::BOTH_DIRECTIONS}) {
    auto field = disp::TextField::create(300, 80, kTexts[2], "fuzz", 24);
    field->setAutoSize(autoSize);
    (void)field->textBounds();
    (void)field->getBounds(field.get());
    disp::RenderSupport support(nullptr, disp::Matrix());
    field->render(support, 1.0);
    support.finish();
  }
  disp::TextField::unregisterBitmapFont("fuzz", false);
  return 0;
}
