/*
 * Text is laid out lazily. Setters that affect the layout only store a value and set dirty_;
 * layout(), which render() and textBounds() go through, calls update() when the stored result is
 * stale. Fields keep a font name and look it up in one registry shared by the whole program, so a
 * font can be registered, replaced or removed after a field is made.
 */
#include "platform/display/text_field.h"

#include <map>
#include <set>

#include "platform/display/render_support.h"
#include "platform/runtime/trace.h"

namespace disp {

namespace {
// The transparent std::less<> lets find() take a string_view without building a string.
std::map<std::string, BitmapFontPtr, std::less<>>& fonts() {
  static std::map<std::string, BitmapFontPtr, std::less<>> registry;
  return registry;
}
}  // namespace

void TextField::registerBitmapFont(BitmapFontPtr font, std::string name) {
  if (!font) return;
  // The name has to be read before the font is moved into the map below.
  if (name.empty()) name = font->name();
  fonts()[std::move(name)] = std::move(font);
}

void TextField::unregisterBitmapFont(std::string_view name, bool dispose) {
  auto it = fonts().find(name);
  if (it == fonts().end()) return;
  if (dispose) it->second->dispose();
  fonts().erase(it);
}

BitmapFontPtr TextField::getBitmapFont(std::string_view name) {
  auto it = fonts().find(name);
  return it == fonts().end() ? nullptr : it->second;
}

// Unlike unregisterBitmapFont() by default, this does not call dispose(); a font lives on while a
// field's font_ or another owner holds it.
void TextField::unregisterAllBitmapFonts() { fonts().clear(); }

TextField::TextField(double width, double height, std::string text, std::string fontName, double fontSize,
                     std::uint32_t color, bool bold)
    : text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(fontSize),
      color_(color & 0xFFFFFF),
      bold_(bold),
      boxWidth_(width),
      boxHeight_(height) {}

void TextField::setText(std::string t) {
  // Setting the same text again keeps the finished layout.
  if (t != text_) {
    text_ = std::move(t);
    dirty_ = true;
  }
}
void TextField::setFontName(std::string n) {
  fontName_ = std::move(n);
  dirty_ = true;
}
void TextField::setFontSize(double s) {
  fontSize_ = s;
  dirty_ = true;
}
void TextField::setHAlign(std::string a) {
  hAlign_ = std::move(a);
  dirty_ = true;
}
void TextField::setVAlign(std::string a) {
  vAlign_ = std::move(a);
  dirty_ = true;
}
void TextField::setAutoSize(std::string a) {
  autoSize_ = std::move(a);
  dirty_ = true;
}
void TextField::setKerning(bool k) {
  kerning_ = k;
  dirty_ = true;
}
// Along an auto-sized axis the next update() overwrites this value with the measured one.
void TextField::setWidth(double v) {
  boxWidth_ = v;
  dirty_ = true;
}
void TextField::setHeight(double v) {
  boxHeight_ = v;
  dirty_ = true;
}

void TextField::update() const {
  BitmapFontPtr font = getBitmapFont(fontName_);
  // The shared line height may change between frames: lay out again when
  // anything the layout depends on changed.
  static thread_local std::set<std::string> warned;
  if (!font) {
    if (warned.insert(fontName_).second) rt::tracef("[display] TextField: font \"", fontName_, "\" not registered");
    // Clearing font_ makes it equal to the failed lookup, so layout() does not come back here each
    // time; once the name is registered the two differ and the text is laid out. The box keeps its
    // size.
    layout_ = TextLayout();
    font_.reset();
    dirty_ = false;
    return;
  }
  bool horizontal = autoSize_ == auto_size::HORIZONTAL || autoSize_ == auto_size::BOTH_DIRECTIONS;
  bool vertical = autoSize_ == auto_size::VERTICAL || autoSize_ == auto_size::BOTH_DIRECTIONS;
  TextLayoutOptions o;
  o.width = boxWidth_;
  o.height = boxHeight_;
  o.fontSize = fontSize_;
  o.hAlign = hAlign_;
  o.vAlign = vAlign_;
  o.kerning = kerning_;
  // An auto-sized width must not wrap at the old box, nor an auto-sized height clip at it.
  o.wrapWidth = !horizontal;
  o.clipHeight = !vertical;
  // The first pass only measures. If the box is 200 wide and the text measures 80, boxWidth_
  // becomes 80 and the second pass aligns within 80, not 200.
  if (horizontal || vertical) {
    TextLayout measure = font->layout(text_, o);
    if (horizontal) boxWidth_ = measure.textWidth;
    if (vertical) boxHeight_ = measure.textHeight;
    o.width = boxWidth_;
    o.height = boxHeight_;
  }
  layout_ = font->layout(text_, o);
  font_ = font;
  fontLineHeight_ = font->lineHeight();
  dirty_ = false;
}

const TextLayout& TextField::layout() {
  // Comparing the pointers catches a font replaced under the same name; comparing line heights
  // catches a change inside the same font object.
  if (dirty_ || getBitmapFont(fontName_) != font_ || (font_ && font_->lineHeight() != fontLineHeight_)) update();
  return layout_;
}

Rectangle TextField::textBounds() {
  const TextLayout& l = layout();
  Rectangle b;
  bool first = true;
  for (auto& c : l.chars) {
    Rectangle r(c.x, c.y, c.ch->width * c.scale, c.ch->height * c.scale);
    // The first glyph replaces the empty rectangle, so the origin is not drawn into the union.
    b = first ? r : b.unionWith(r);
    first = false;
  }
  return b;
}

Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
  // Without auto-size the box does not depend on the text, so no layout is needed.
  if (autoSize_ != auto_size::NONE &&
      (dirty_ || getBitmapFont(fontName_) != font_ || (font_ && font_->lineHeight() != fontLineHeight_)))
    update();
  Rectangle box(0, 0, boxWidth_, boxHeight_);
  if (targetSpace == this) return box;
  return getTransformationMatrix(targetSpace).transformRect(box);
}

void TextField::render(RenderSupport& support, double parentAlpha) {
  const TextLayout& l = layout();
  double a = parentAlpha * alpha();
  std::uint32_t colors[4] = {color_, color_, color_, color_};
  double alphas[4] = {a, a, a, a};
  for (auto& c : l.chars) {
    if (!c.ch->texture) continue;
    double w = c.ch->width * c.scale, h = c.ch->height * c.scale;
    Point corners[4] = {{c.x, c.y}, {c.x + w, c.y}, {c.x, c.y + h}, {c.x + w, c.y + h}};
    support.drawQuad(corners, colors, alphas, c.ch->texture.get(), true);
  }
  if (border_) {
    // a one-point outline of the box
    std::uint32_t bc[4] = {color_, color_, color_, color_};
    double ba[4] = {a, a, a, a};
    // Read after layout(), which may have resized the box.
    const double W = boxWidth_, H = boxHeight_;
    // The strips lie inside the box: with H = 20 the bottom one covers y from 19 to 20.
    Point edges[4][4] = {{{0, 0}, {W, 0}, {0, 1}, {W, 1}},
                         {{0, H - 1}, {W, H - 1}, {0, H}, {W, H}},
                         {{0, 0}, {1, 0}, {0, H}, {1, H}},
                         {{W - 1, 0}, {W, 0}, {W - 1, H}, {W, H}}};
    for (auto& e : edges) support.drawQuad(e, bc, ba, nullptr, true);
  }
}

}  // namespace disp
