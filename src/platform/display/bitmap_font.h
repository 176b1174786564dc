#pragma once
// A bitmap font read from the BMFont XML format (.fnt):
//   <font><info face="Populaire" size="55"/>
//     <common lineHeight="66" base="52" scaleW="512" scaleH="512" pages="1"/>
//     <pages><page id="0" file="font.png"/></pages>
//     <chars count="1"><char id="65" x="0" y="0" width="30" height="40"
//        xoffset="1" yoffset="5" xadvance="32" page="0"/></chars>
//     <kernings count="1"><kerning first="65" second="86" amount="-2"/></kernings>
//   </font>
// The glyph texture is the font's one page (for example an atlas region);
// glyph rectangles are in its pixels. The font keeps the texture alive.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/texture.h"

namespace disp {

struct BitmapChar {
  int id = 0;
  TexturePtr texture;  // nullptr for a glyph without pixels (a space)
  double xOffset = 0, yOffset = 0, xAdvance = 0;
  double width = 0, height = 0;
  std::map<int, double> kernings;  // previous char id -> amount
  double getKerning(int previousId) const {
    auto it = kernings.find(previousId);
    return it == kernings.end() ? 0 : it->second;
  }
};

// One placed glyph of a laid-out text, in the text field's coordinates.
struct CharLocation {
  const BitmapChar* ch;
  double x, y, scale;
};

struct TextLayoutOptions {
  double width = 0, height = 0;  // the box in points
  double fontSize = -1;          // < 0: the font's own size
  std::string hAlign = "center";  // "left" | "center" | "right"
  std::string vAlign = "center";  // "top" | "center" | "bottom"
  bool wrapWidth = true;          // false: lines are not wrapped
  bool clipHeight = true;         // false: lines beyond the height stay
  bool kerning = true;
};

struct TextLayout {
  std::vector<CharLocation> chars;
  int numLines = 0;
  double textWidth = 0;   // the widest line, in points
  double textHeight = 0;  // numLines x line height, in points
};

class BitmapFont {
 public:
  // Malformed XML gives a trace line and a font without glyphs.
  BitmapFont(TexturePtr texture, std::string_view fntXml);
  static std::shared_ptr<BitmapFont> create(TexturePtr texture, std::string_view fntXml) {
    return std::make_shared<BitmapFont>(std::move(texture), fntXml);
  }

  const std::string& name() const { return name_; }
  double size() const { return size_; }
  // Shared by every text in this font; settable.
  double lineHeight() const { return lineHeight_; }
  void setLineHeight(double v) { lineHeight_ = v; }
  double baseline() const { return baseline_; }
  const TexturePtr& texture() const { return texture_; }
  const BitmapChar* getChar(int id) const;
  void addChar(BitmapChar ch);

  // Lays out UTF-8 text: line breaks on "\n", "\r" and "\r\n"; words wrap
  // at spaces (a word wider than the box breaks between letters); lines
  // that do not fit the height are left out. Characters without a glyph
  // take no room and draw nothing.
  TextLayout layout(std::string_view text, const TextLayoutOptions& options) const;

  void dispose();

 private:
  TexturePtr texture_;
  std::string name_ = "unknown";
  double size_ = 12, lineHeight_ = 12, baseline_ = 10;
  std::map<int, BitmapChar> chars_;
};

using BitmapFontPtr = std::shared_ptr<BitmapFont>;

// UTF-8 -> code points (invalid bytes become U+FFFD).
std::vector<int> decodeUtf8(std::string_view text);

}  // namespace disp
