#include "ui/FaceText.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace vostrelka {

namespace {

constexpr double STEP = 0.95;

double widthOf(const disp::BitmapFont& font, const std::string& line, double size) {
  disp::TextLayoutOptions o;
  o.width = o.height = 1e6;
  o.fontSize = size;
  o.wrapWidth = o.clipHeight = false;
  return font.layout(line, o).textWidth;
}

// The face's width at a line from `a` to `b`: the chord at the edge further
// from the centre.
double roomAt(const RoundFace& face, double a, double b) {
  const double d = std::max(std::abs(a), std::abs(b));
  return d >= face.radius ? 0 : 2 * std::sqrt(face.radius * face.radius - d * d);
}

// Where a block of this height starts: on the face's middle, or as near it
// as the band allows.
double blockTop(const RoundFace& face, double height) {
  if (face.bottom - height < face.top) return face.top;
  return std::clamp(-height / 2, face.top, face.bottom - height);
}

// The words in the rows of a block of `n` lines placed by blockTop, each
// row as full as its room allows; empty when they do not all go in or a row
// takes fewer than two words (of a text of more than one). The words may end
// before the last row.
std::vector<std::string> inRows(const disp::BitmapFont& font, const std::vector<std::string>& words, double size,
                                double lineHeight, int n, const RoundFace& face) {
  const double top = blockTop(face, n * lineHeight);
  std::vector<std::string> rows;
  std::size_t next = 0;
  for (int i = 0; i < n && next < words.size(); ++i) {
    const double room = roomAt(face, top + i * lineHeight, top + (i + 1) * lineHeight);
    std::string line;
    int taken = 0;
    while (next < words.size()) {
      std::string longer = line.empty() ? words[next] : line + " " + words[next];
      if (widthOf(font, longer, size) > room) break;
      line = std::move(longer);
      ++next;
      ++taken;
    }
    // A word alone on a row (a narrow one near the rim) reads as cut off.
    if (line.empty() || (taken == 1 && words.size() > 1)) return {};
    rows.push_back(std::move(line));
  }
  if (next < words.size()) return {};
  return rows;
}

}  // namespace

FaceText setOnFace(const disp::BitmapFont& font, const std::string& text, double size, double smallest,
                   const RoundFace& face) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  FaceText out;
  if (words.empty() || !(font.size() > 0) || !(size > 0)) return out;
  for (double s = size;; s = std::max(smallest, s * STEP)) {
    const double lineHeight = font.lineHeight() * s / font.size();
    const int most = lineHeight > 0 ? static_cast<int>(std::floor((face.bottom - face.top) / lineHeight)) : 0;
    for (int n = 1; n <= most; ++n) {
      const auto rows = inRows(font, words, s, lineHeight, n, face);
      if (rows.empty()) continue;
      for (const auto& row : rows) out.text += (out.text.empty() ? "" : "\n") + row;
      out.lines = static_cast<int>(rows.size());
      out.fontSize = s;
      out.lineHeight = lineHeight;
      // The rows taken, from the top of the block of n that was measured.
      out.middle = blockTop(face, n * lineHeight) + out.lines * lineHeight / 2;
      out.fits = true;
      return out;
    }
    if (s <= smallest) break;
  }
  out.text = text;
  out.fontSize = smallest;
  out.lineHeight = font.lineHeight() * smallest / font.size();
  out.middle = blockTop(face, out.lineHeight) + out.lineHeight / 2;
  return out;
}

}  // namespace vostrelka
