// The run's backdrop strips on each device: wherever two of a strip's
// pictures meet (any after any, as the strip picks them), the column the left
// one shows last runs on into the right one's first, row by row, so no edge
// shows at any scroll position.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "LayoutScreens.h"
#include "assets/Assets.h"
#include "game/engine/BaseScroller.h"
#include "game/engine/EmpireWorld.h"
#include "platform/display/texture.h"
#include "platform/display/texture_atlas.h"
#include "states/scene/Game.h"

namespace vostrelka::testing {
namespace {

using Colour = std::array<int, 4>;  // premultiplied red, green, blue; alpha

// The colour a picture shows at (x, y) of its frame, in points; clear outside
// the stored (trimmed) region.
Colour colourAt(const disp::Texture& t, double x, double y) {
  const disp::Texture& root = t.parent() ? *t.parent() : t;
  SDL_Surface* px = root.softwarePixels();
  if (!px || px->format->BytesPerPixel != 4) return {0, 0, 0, 0};
  double cx = x, cy = y;
  if (t.frame()) cx += t.frame()->x, cy += t.frame()->y;
  const double cw = t.contentWidth(), ch = t.contentHeight();
  if (cx < 0 || cy < 0 || cx >= cw || cy >= ch) return {0, 0, 0, 0};
  const disp::Point* uv = t.rootUVs();  // top-left, top-right, bottom-left
  const double u = uv[0].x + cx / cw * (uv[1].x - uv[0].x) + cy / ch * (uv[2].x - uv[0].x);
  const double v = uv[0].y + cx / cw * (uv[1].y - uv[0].y) + cy / ch * (uv[2].y - uv[0].y);
  const int ix = std::clamp(static_cast<int>(u * px->w), 0, px->w - 1);
  const int iy = std::clamp(static_cast<int>(v * px->h), 0, px->h - 1);
  const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(px->pixels) + iy * px->pitch);
  const std::uint32_t p = row[ix];
  const int a = static_cast<int>(p >> 24);
  auto pre = [&](int shift) { return static_cast<int>((p >> shift) & 0xFF) * a / 255; };
  return {pre(16), pre(8), pre(0), a};
}

int difference(const Colour& a, const Colour& b) {
  int d = 0;
  for (int i = 0; i < 4; ++i) d = std::max(d, std::abs(a[i] - b[i]));
  return d;
}

// Rows (in points) where the two columns differ by more than a soft edge.
int rowsApart(const disp::Texture& left, double lx, const disp::Texture& right, double rx) {
  constexpr int kSeen = 48;
  const double h = std::min(left.height(), right.height());
  int apart = 0;
  for (double y = 0.5; y < h; y += 1) apart += difference(colourAt(left, lx, y), colourAt(right, rx, y)) > kSeen;
  return apart;
}

// A join's worst: the right picture over the left one's last two points, or
// under them (the strip's two pictures take turns being drawn on top).
int seamRows(const disp::Texture& left, const disp::Texture& right) {
  const double ov = BaseScroller::OVERLAP, w = left.width();
  return std::max(rowsApart(left, w - ov - 0.5, right, 0.5), rowsApart(left, w - 0.5, right, ov + 0.5));
}

// The same measure a few points inside one picture: how much its own art
// changes over the width of a join.
int ownRows(const disp::Texture& t, double x) { return rowsApart(t, x, t, x + 1); }

std::string nameIn(const std::string& empire, const disp::Texture& t) {
  for (const std::string& atlas : {empire + "_scrolling", empire + "_elements"})
    if (auto a = Assets::getAtlas(atlas))
      for (const auto& n : a->getNames())
        if (auto u = a->getTexture(n); u && u->region() == t.region() && u->parent() == t.parent()) return n;
  return "?";
}

// Joins a strip never makes: China's city stretch goes wall, wall, city,
// wall, wall between plain pictures, and an end wall stands over each of its
// two ends.
const std::set<std::pair<std::string, std::string>> kNeverJoined = {
    {"china_bg_empty", "china_bg_city"}, {"china_bg_city", "china_bg_empty"},
    {"china_bg_empty", "china_bg_wall"}, {"china_bg_wall", "china_bg_empty"},
    {"china_bg_city", "china_bg_city"}};

TEST(LayoutCheck, RunBackdropsJoinWithoutASeam) {
  for (const char* device : {"ipad", "iphone5", "ipad-retina"}) {
    SCOPED_TRACE(device);
    Screens s(device);
    ASSERT_TRUE(s.start());
    std::vector<std::string> seams;
    for (const auto& empire : EMPIRES) {
      ASSERT_TRUE(s.go(StateManager::SCENE_GAME,
                       val::Value::object({{"empire", empire}, {"challenge", "survive"}, {"star", 1}}), 30));
      auto game = s.scene<Game>();
      ASSERT_TRUE(game);
      auto world = std::dynamic_pointer_cast<EmpireWorld>(game->world);
      ASSERT_TRUE(world);
      for (const auto& layer : {world->layerBackground, world->layerBackground2}) {
        ASSERT_TRUE(layer);
        for (const auto& a : layer->screensTextures)
          for (const auto& b : layer->screensTextures) {
            ASSERT_TRUE(a && b);
            const std::string an = nameIn(empire, *a), bn = nameIn(empire, *b);
            if (kNeverJoined.count({an, bn})) continue;
            const int seam = seamRows(*a, *b);
            // Its own change near the edges, plus a few rows of an edge
            // crossing the join at a slant.
            const int own = std::max(ownRows(*a, a->width() - 4.5), ownRows(*b, 3.5));
            std::ostringstream line;
            line << empire << " " << an << " | " << bn << ": " << seam << " rows apart (" << own
                 << " within a picture)";
            if (seam > 2 * own + 4) seams.push_back(line.str());
          }
      }
    }
    std::string report;
    for (const auto& l : seams) report += "\n  " + l;
    EXPECT_TRUE(seams.empty()) << seams.size() << " seams on " << device << ":" << report;
  }
}

}  // namespace
}  // namespace vostrelka::testing
