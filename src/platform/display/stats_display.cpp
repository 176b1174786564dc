/*
 * Measures the frame rate and draws it with two other figures as a small box of dot letters. The
 * frame callback gathers time and frames, and when a window is full it has refresh rebuild the
 * text lines. The render callback runs on its own layer and draws whatever lines were built last,
 * so text is not formatted at each drawing. Size and position are worked out from the graph's
 * viewport at each call, so a changed viewport takes effect at the next drawing.
 */
#include "platform/display/stats_display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "platform/display/scene_graph.h"
#include "platform/runtime/memory.h"

namespace disp {

namespace {

constexpr double kRefreshSeconds = 0.5;
constexpr int kGlyphW = 3, kGlyphH = 5;  // dots
constexpr int kPadding = 2;              // dots around the lines
constexpr int kLines = 3;
constexpr int kColumns = 11;  // "MEM: 9999.9" and the like

// A dot font of just what the lines use: rows top to bottom, '#' lit.
struct Glyph {
  char c;
  std::array<const char*, kGlyphH> rows;
};
constexpr Glyph kGlyphs[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", "###", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", "..#", "..#", "..#"}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    {'.', {"...", "...", "...", "...", ".#."}}, {':', {"...", ".#.", "...", ".#.", "..."}},
    {'F', {"###", "#..", "##.", "#..", "#.."}}, {'P', {"###", "#.#", "###", "#..", "#.."}},
    {'S', {"###", "#..", "###", "..#", "###"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {'W', {"#.#", "#.#", "#.#", "###", "#.#"}},
    {'M', {"#.#", "###", "#.#", "#.#", "#.#"}}, {'E', {"###", "#..", "##.", "#..", "###"}},
};

const Glyph* glyphOf(char c) {
  for (const auto& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;  // a space, or anything the font lacks: left blank
}

}  // namespace

// The refresh fills the lines before any frame has run; the rate reads 0.0 until the first window
// is full.
StatsDisplay::StatsDisplay(SceneGraph& graph) : graph_(graph) {
  rt::Runtime& runtime = graph_.runtime();
  frameToken_ = runtime.onFrame([this](double seconds) { onFrame(seconds); });
  layerToken_ = runtime.addRenderLayer(LAYER_STATS, [this](SDL_Renderer* r) { render(r); });
  refresh();
}

// Both callbacks capture this object, so they are taken off before it goes. The graph is read here
// too and must outlive the display.
StatsDisplay::~StatsDisplay() {
  rt::Runtime& runtime = graph_.runtime();
  if (rt::Runtime::current() != &runtime) return;  // the runtime went first, and its layers with it
  runtime.removeFrame(frameToken_);
  runtime.removeRenderLayer(layerToken_);
}

// Averages over a window: 30 frames in 0.5 s give 60. A negative step adds no time but still
// counts as a frame. The division is reached with at least kRefreshSeconds gathered, so never with
// zero.
void StatsDisplay::onFrame(double seconds) {
  windowSeconds_ += std::max(0.0, seconds);
  ++windowFrames_;
  if (windowSeconds_ < kRefreshSeconds) return;
  fps_ = windowFrames_ / windowSeconds_;
  windowSeconds_ = 0;
  windowFrames_ = 0;
  refresh();
}

void StatsDisplay::refresh() {
  char fps[32], draws[32], memory[32];
  std::snprintf(fps, sizeof fps, "FPS: %.1f", std::min(fps_, 999.9));
  std::snprintf(draws, sizeof draws, "DRW: %d", std::min(graph_.lastDrawCalls(), 99999));
  // Bytes to units of 1024 x 1024: 89128960 bytes show as 85.0.
  std::snprintf(memory, sizeof memory, "MEM: %.1f", std::min(rt::residentBytes() / 1048576.0, 99999.9));
  lines_ = {fps, draws, memory};
}

int StatsDisplay::cell() const {
  // Two device pixels a dot on a 768-pixel-high screen, more on a larger one.
  return std::max(1, static_cast<int>(std::lround(graph_.viewPort().height / 384)));
}

Rectangle StatsDisplay::bounds() const {
  const int c = cell();
  const Rectangle& v = graph_.viewPort();
  // A glyph takes its width plus one dot of gap, and the - 1 drops the gap after the last: 11 * 4
  // - 1 + 4 = 47 dots across and 3 * 6 - 1 + 4 = 21 down, or 94 x 42 pixels at two pixels a dot.
  const double width = (kColumns * (kGlyphW + 1) - 1 + 2 * kPadding) * c;
  const double height = (kLines * (kGlyphH + 1) - 1 + 2 * kPadding) * c;
  return Rectangle(v.x, v.y, width, height);
}

void StatsDisplay::render(SDL_Renderer* renderer) const {
  const Rectangle box = bounds();
  const int c = cell();
  // The draw colour and blend mode belong to the renderer, not to this layer, so they are read
  // here and put back at the end.
  SDL_BlendMode mode;
  SDL_GetRenderDrawBlendMode(renderer, &mode);
  Uint8 r, g, b, a;
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);

  // The box: dark and mostly opaque, so the figures read over any scene.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 200);
  const SDL_Rect back{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.width),
                      static_cast<int>(box.height)};
  SDL_RenderFillRect(renderer, &back);

  // The lines, dot by dot.
  std::vector<SDL_Rect> dots;
  for (std::size_t line = 0; line < lines_.size(); ++line) {
    const int top = back.y + (kPadding + static_cast<int>(line) * (kGlyphH + 1)) * c;
    const std::string& text = lines_[line];
    for (std::size_t col = 0; col < text.size() && col < static_cast<std::size_t>(kColumns); ++col) {
      const Glyph* glyph = glyphOf(text[col]);
      // A blank still takes up its column, since the left edge is computed from col and not from
      // the glyphs drawn so far.
      if (!glyph) continue;
      const int left = back.x + (kPadding + static_cast<int>(col) * (kGlyphW + 1)) * c;
      for (int y = 0; y < kGlyphH; ++y)
        for (int x = 0; x < kGlyphW; ++x)
          if (glyph->rows[y][x] == '#') dots.push_back({left + x * c, top + y * c, c, c});
    }
  }
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  // The lit dots of all lines share one colour, so they go out in a single call.
  SDL_RenderFillRects(renderer, dots.data(), static_cast<int>(dots.size()));

  SDL_SetRenderDrawColor(renderer, r, g, b, a);
  SDL_SetRenderDrawBlendMode(renderer, mode);
}

}  // namespace disp
