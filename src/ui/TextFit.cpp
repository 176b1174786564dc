/*
 * Measures what a text field cuts off and shrinks its font until nothing is. textCut() is the
 * measure behind textFits(), and the fit functions pass tests built on it to shrinkUntil(). They
 * work on the field itself: its font size stays changed, and fitFlowing() may replace its text.
 */
#include "ui/TextFit.h"

#include <sstream>
#include <string>

namespace vostrelka {

std::string textCut(disp::TextField& field) {
  auto font = disp::TextField::getBitmapFont(field.fontName());
  if (!font || field.text().empty()) return {};
  // Letters only: a line break takes the space it falls on.
  auto isLetter = [](const disp::BitmapChar* ch) {
    return ch && ch->width > 0 && ch->height > 0 && ch->id != ' ' && ch->id != '\t';
  };
  std::size_t withGlyph = 0, shown = 0;
  // A character the font has no picture for is not counted as written, so it does not read as cut.
  for (int c : disp::decodeUtf8(field.text())) withGlyph += isLetter(font->getChar(c));
  for (const auto& at : field.layout().chars) shown += isLetter(at.ch);
  if (shown < withGlyph)
    return std::to_string(withGlyph - shown) + " of " + std::to_string(withGlyph) + " letters left out";
  disp::TextLayoutOptions o;
  o.width = o.height = 1e6;
  o.fontSize = field.fontSize();
  o.wrapWidth = o.clipHeight = false;
  o.kerning = field.kerning();
  // Taken in the field's own coordinates, like the word widths, so scaling the field does not
  // change the result.
  const double boxWidth = field.getBounds(&field).width;
  std::istringstream words(field.text());
  for (std::string word; words >> word;)
    if (font->layout(word, o).textWidth > boxWidth + 0.5) return "the word \"" + word + "\" is wider than the field";
  return {};
}

bool textFits(disp::TextField& field) { return textCut(field).empty(); }

namespace {

constexpr double STEP = 0.95;

int ownLines(const std::string& text) {
  int lines = 1;
  // A "\r\n" pair counts once, at its '\n': "a\r\nb" has 2 lines.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++lines;
  return lines;
}

// The size may end above `smallest`: from 20 with a smallest of 18.5 it tries 20 and 19, since
// 18.05 is too low, and returns 19 whether or not that fits.
template <typename Fits>
double shrinkUntil(disp::TextField& field, double smallest, Fits fits) {
  while (!fits() && field.fontSize() * STEP >= smallest) field.setFontSize(field.fontSize() * STEP);
  return field.fontSize();
}

}  // namespace

double fitText(disp::TextField& field, double smallest) {
  return shrinkUntil(field, smallest, [&] { return textFits(field); });
}

double fitLines(disp::TextField& field, double smallest) {
  const int lines = ownLines(field.text());
  return shrinkUntil(field, smallest, [&] { return textFits(field) && field.layout().numLines <= lines; });
}

namespace {

// The text with its line breaks as spaces.
std::string flowing(const std::string& text) {
  std::string out;
  for (char c : text) {
    const char put = c == '\n' || c == '\r' ? ' ' : c;
    // Runs of breaks and spaces become one space, so "a \r\n b" turns into "a b".
    if (put == ' ' && !out.empty() && out.back() == ' ') continue;
    out += put;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Whether the last word has a line of its own: without it the text takes
// fewer lines.
bool lastWordAlone(disp::TextField& field) {
  // A copy, because the trial below changes the field's own text and has to put it back.
  const std::string text = field.text();
  const auto space = text.find_last_of(' ');
  if (space == std::string::npos) return false;
  const int lines = field.layout().numLines;
  field.setText(text.substr(0, space));
  const bool alone = field.layout().numLines < lines;
  field.setText(text);
  return alone;
}

}  // namespace

double fitFlowing(disp::TextField& field, double smallest) {
  const double start = field.fontSize();
  const std::string own = field.text();
  fitLines(field, smallest);
  // fitLines() returns a size even when it fails, so the result is tested again here.
  if (textFits(field) && field.layout().numLines <= ownLines(own)) return field.fontSize();
  field.setText(flowing(own));
  // fitLines() has already shrunk the field; the flowing text starts again from the full size.
  field.setFontSize(start);
  return shrinkUntil(field, smallest, [&] { return textFits(field) && !lastWordAlone(field); });
}

}  // namespace vostrelka
