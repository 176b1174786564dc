#pragma once
// A text drawn with a registered bitmap font inside a box of width x
// height points. The box is the field's bounds and touch area; the text is
// aligned within it (default: centred both ways). fontSize scales the font
// (size / the font's own size). A font name that is not registered draws
// nothing (one trace line per name).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/bitmap_font.h"
#include "platform/display/display_object.h"

namespace disp {

namespace auto_size {
inline constexpr const char* NONE = "none";
inline constexpr const char* HORIZONTAL = "horizontal";
inline constexpr const char* VERTICAL = "vertical";
inline constexpr const char* BOTH_DIRECTIONS = "bothDirections";
}  // namespace auto_size

class TextField : public DisplayObject {
 public:
  TextField(double width, double height, std::string text, std::string fontName = "Verdana",
            double fontSize = 12, std::uint32_t color = 0x000000, bool bold = false);
  static std::shared_ptr<TextField> create(double width, double height, std::string text,
                                           std::string fontName = "Verdana", double fontSize = 12,
                                           std::uint32_t color = 0x000000, bool bold = false) {
    return std::make_shared<TextField>(width, height, std::move(text), std::move(fontName), fontSize,
                                       color, bold);
  }

  // ---- the font registry (fonts stay alive while registered)
  // An empty name registers under the font's own name.
  static void registerBitmapFont(BitmapFontPtr font, std::string name = "");
  static void unregisterBitmapFont(std::string_view name, bool dispose = true);
  static BitmapFontPtr getBitmapFont(std::string_view name);
  static void unregisterAllBitmapFonts();

  const std::string& text() const { return text_; }
  void setText(std::string t);
  const std::string& fontName() const { return fontName_; }
  void setFontName(std::string n);
  double fontSize() const { return fontSize_; }
  void setFontSize(double s);
  std::uint32_t color() const { return color_; }
  void setColor(std::uint32_t c) { color_ = c; }
  bool bold() const { return bold_; }
  void setBold(bool b) { bold_ = b; }
  const std::string& hAlign() const { return hAlign_; }
  void setHAlign(std::string a);
  const std::string& vAlign() const { return vAlign_; }
  void setVAlign(std::string a);
  const std::string& autoSize() const { return autoSize_; }
  void setAutoSize(std::string a);
  bool kerning() const { return kerning_; }
  void setKerning(bool k);
  bool border() const { return border_; }
  void setBorder(bool b) { border_ = b; }

  // The box size (not the scale).
  void setWidth(double v) override;
  void setHeight(double v) override;

  // The area the glyphs cover, in the field's coordinates (an empty
  // rectangle at the origin without text).
  Rectangle textBounds();
  // The laid-out glyphs (for tests and tools).
  const TextLayout& layout();

  Rectangle getBounds(const DisplayObject* targetSpace) const override;
  void render(RenderSupport& support, double parentAlpha) override;

 private:
  void update() const;
  std::string text_, fontName_;
  double fontSize_;
  std::uint32_t color_;
  bool bold_;
  std::string hAlign_ = "center", vAlign_ = "center", autoSize_ = auto_size::NONE;
  bool kerning_ = true, border_ = false;
  mutable double boxWidth_, boxHeight_;
  mutable bool dirty_ = true;
  mutable TextLayout layout_;
  mutable BitmapFontPtr font_;  // the font of the last layout
  mutable double fontLineHeight_ = 0;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace disp
