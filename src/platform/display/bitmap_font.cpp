/*
 * Decodes UTF-8, reads a font description into a table of glyphs, and places text as positioned
 * glyphs inside a box. The constructor divides pixel measures by the texture's scale, so stored
 * metrics are in points at the font's own size. Layout works in those units too: it shrinks the
 * box by the text scale, breaks the codes into lines, drops lines that do not fit, aligns the
 * rest, and multiplies by the scale only when it writes the result. The placed glyphs point into
 * the font's table, so a layout must not outlive its font.
 */
#include "platform/display/bitmap_font.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

#include "platform/runtime/trace.h"

namespace disp {

std::vector<int> decodeUtf8(std::string_view s) {
  std::vector<int> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length of the sequence; 0 marks a stray continuation byte or an
    // impossible lead. For example 0xC3 0xA9 has length 2 and gives (0x03 << 6) | 0x29 = 0xE9.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    int cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips only the lead byte, so a valid character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

BitmapFont::BitmapFont(TexturePtr texture, std::string_view fntXml) : texture_(std::move(texture)) {
  pugi::xml_document doc;
  pugi::xml_parse_result ok = doc.load_buffer(fntXml.data(), fntXml.size());
  pugi::xml_node font = doc.child("font");
  // Returning here leaves the header's default metrics and an empty glyph table, with which layout
  // still works.
  if (!ok || !font) {
    rt::trace("[display] bitmap font: bad or empty font XML");
    return;
  }
  double scale = texture_ ? texture_->scale() : 1;
  pugi::xml_node info = font.child("info");
  name_ = info.attribute("face").as_string("unknown");
  // BMFont files may carry a negative size, hence the absolute value. The test below also catches
  // NaN and zero, since layout divides by size_.
  size_ = std::fabs(info.attribute("size").as_double(12)) / scale;
  if (!(size_ > 0)) size_ = 12;
  pugi::xml_node common = font.child("common");
  lineHeight_ = common.attribute("lineHeight").as_double(size_ * scale) / scale;
  baseline_ = common.attribute("base").as_double(size_ * scale) / scale;
  if (!std::isfinite(lineHeight_)) {
    rt::tracef("[display] bitmap font \"", name_, "\": line height ", common.attribute("lineHeight").value(),
               " is not a number; using the size");
    lineHeight_ = size_;
  }
  if (!std::isfinite(baseline_)) baseline_ = size_;
  for (pugi::xml_node c : font.child("chars").children("char")) {
    BitmapChar ch;
    ch.id = c.attribute("id").as_int(-1);
    // A missing or negative id is skipped; layout uses -1 for "no previous character".
    if (ch.id < 0) continue;
    // Pixels to points: with a texture scale of 2, x="64" becomes 32.
    Rectangle region(c.attribute("x").as_double() / scale, c.attribute("y").as_double() / scale,
                     c.attribute("width").as_double() / scale, c.attribute("height").as_double() / scale);
    ch.xOffset = c.attribute("xoffset").as_double() / scale;
    ch.yOffset = c.attribute("yoffset").as_double() / scale;
    ch.xAdvance = c.attribute("xadvance").as_double() / scale;
    ch.width = region.width;
    ch.height = region.height;
    if (texture_ && texture_->frame()) {
      // a trimmed page: glyph rectangles are given in the untrimmed page
      region.x += texture_->frame()->x;
      region.y += texture_->frame()->y;
    }
    if (texture_ && region.width > 0 && region.height > 0) ch.texture = Texture::fromTexture(texture_, &region);
    addChar(std::move(ch));
  }
  // Kernings are read after the glyphs because each amount is stored on the second glyph of its
  // pair, keyed by the first. A pair whose second glyph is unknown is dropped.
  for (pugi::xml_node k : font.child("kernings").children("kerning")) {
    int first = k.attribute("first").as_int(-1), second = k.attribute("second").as_int(-1);
    auto it = chars_.find(second);
    if (first >= 0 && it != chars_.end()) it->second.kernings[first] = k.attribute("amount").as_double() / scale;
  }
}

const BitmapChar* BitmapFont::getChar(int id) const {
  auto it = chars_.find(id);
  return it == chars_.end() ? nullptr : &it->second;
}

// A glyph with the same id is replaced in place, so pointers from getChar stay valid and show the
// new glyph.
void BitmapFont::addChar(BitmapChar ch) {
  int id = ch.id;
  chars_[id] = std::move(ch);
}

void BitmapFont::dispose() {
  if (texture_) texture_->dispose();
}

TextLayout BitmapFont::layout(std::string_view text, const TextLayoutOptions& o) const {
  TextLayout result;
  // A font size of 0 or NaN fails the test below and gives an empty layout with no lines.
  double scale = o.fontSize < 0 ? 1 : o.fontSize / size_;
  if (!(scale > 0)) return result;
  const double boxW = o.width / scale, boxH = o.height / scale;

  struct Placed {
    const BitmapChar* ch;
    double x;      // pen position plus the glyph's offset
    double right;  // pen position after the glyph
    bool space;
  };
  std::vector<std::vector<Placed>> lines;
  std::vector<int> codes = decodeUtf8(text);

  std::vector<Placed> line;
  double pen = 0;
  int prev = -1;
  int lastSpace = -1;       // index in `line` of the last space
  size_t lastSpaceCode = 0;  // index in `codes` of that space
  // Resetting prev keeps kerning from reaching across a line break, and resetting lastSpace keeps
  // the next wrap from using an index into the finished line.
  auto newLine = [&] {
    lines.push_back(std::move(line));
    line.clear();
    pen = 0;
    prev = -1;
    lastSpace = -1;
  };
  for (size_t i = 0; i < codes.size(); ++i) {
    int c = codes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < codes.size() && codes[i + 1] == '\n') ++i;
      newLine();
      continue;
    }
    const BitmapChar* ch = getChar(c);
    if (!ch) continue;  // no glyph: no room, nothing drawn
    bool space = c == ' ' || c == '\t';
    double x = pen + (o.kerning && prev >= 0 ? ch->getKerning(prev) : 0);
    // Spaces never cause a wrap, so they may hang over the edge. The test for an empty line puts
    // at least one glyph on each wrapped line; without it a box narrower than a letter would loop
    // forever.
    if (o.wrapWidth && !space && !line.empty() && x + ch->xOffset + ch->width > boxW) {
      if (lastSpace >= 0) {
        // break at the last space; the word after it starts the next line
        line.resize(lastSpace);
        // The loop's ++i then resumes just after the space. If "d" overflows in "ab cd", the line
        // is cut back to "ab", i becomes 2, and "c" is placed again on the new line.
        i = lastSpaceCode;
        newLine();
        continue;
      }
      // a word wider than the box: break between letters
      newLine();
      // Undoes the loop's ++i so that the same letter is tried again, now on an empty line where
      // it must fit.
      --i;
      continue;
    }
    line.push_back({ch, x + ch->xOffset, x + ch->xAdvance, space});
    if (space) {
      lastSpace = static_cast<int>(line.size()) - 1;
      lastSpaceCode = i;
    }
    pen = x + ch->xAdvance;
    prev = c;
  }
  // The last line is added even when empty, so empty text counts as one line.
  lines.push_back(std::move(line));

  size_t maxLines = lines.size();
  if (o.clipHeight && lineHeight_ > 0) {
    // the lines that fit the height; the first line always shows. The
    // quotient is bounded before it becomes a count: a tiny line height
    // gives a number beyond any integer.
    const double fit = std::floor(boxH / lineHeight_ + 1e-9);
    // Written as a negation so that NaN also gives one line. A box of 100 with a line height of 33
    // gives 3 lines.
    if (!(fit >= 1)) maxLines = 1;
    else if (fit < static_cast<double>(maxLines)) maxLines = static_cast<size_t>(fit);
  }
  lines.resize(maxLines);

  // Measured after clipping, so dropped lines do not widen the text. Trailing spaces do not count,
  // which keeps centred and right-aligned lines in place.
  std::vector<double> widths;
  for (auto& l : lines) {
    double w = 0;
    for (auto& p : l)
      if (!p.space) w = std::max(w, p.right);
    widths.push_back(w);
    result.textWidth = std::max(result.textWidth, w);
  }
  result.numLines = static_cast<int>(lines.size());
  result.textHeight = result.numLines * lineHeight_;

  double yOffset = 0;
  // The offset is negative when unclipped text is taller than the box: a height of 50 with 80 of
  // text gives -30 at the bottom.
  if (o.vAlign == "bottom") yOffset = boxH - result.textHeight;
  else if (o.vAlign != "top") yOffset = (boxH - result.textHeight) / 2;
  yOffset = std::round(yOffset);
  for (size_t li = 0; li < lines.size(); ++li) {
    double xOffset = 0;
    if (o.hAlign == "right") xOffset = boxW - widths[li];
    else if (o.hAlign != "left") xOffset = (boxW - widths[li]) / 2;
    xOffset = std::round(xOffset);
    for (auto& p : lines[li]) {
      // Glyphs without an area are left out here; their advance is already in the positions of the
      // glyphs after them.
      if (!(p.ch->width > 0 && p.ch->height > 0)) continue;
      result.chars.push_back(CharLocation{p.ch, scale * (p.x + xOffset),
                                          scale * (li * lineHeight_ + yOffset + p.ch->yOffset), scale});
    }
  }
  // Scaled last, because the alignment above needs these sizes in the font's units.
  result.textWidth *= scale;
  result.textHeight *= scale;
  return result;
}

}  // namespace disp
