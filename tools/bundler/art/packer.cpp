#include "art/packer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace bundler {

PackResult packShelves(const std::vector<PackItem>& items, int padding, int width) {
  PackResult r;
  r.width = width;
  r.padding = padding;
  r.rects.resize(items.size());
  std::vector<size_t> order(items.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (items[a].height != items[b].height) return items[a].height > items[b].height;
    if (items[a].width != items[b].width) return items[a].width > items[b].width;
    return items[a].name < items[b].name;
  });
  // Shelves in sheet order; an item goes on the first shelf with room left
  // for it (taller items came first, so every earlier shelf is tall enough).
  struct Shelf {
    int y, height, x;
  };
  std::vector<Shelf> shelves;
  int bottom = padding;
  for (size_t i : order) {
    const PackItem& it = items[i];
    if (it.width <= 0 || it.height <= 0 || it.width + 2 * padding > width) return PackResult{};
    Shelf* on = nullptr;
    for (auto& s : shelves)
      if (s.x + it.width + padding <= width) {
        on = &s;
        break;
      }
    if (!on) {
      shelves.push_back(Shelf{bottom, it.height, padding});
      bottom += it.height + padding;
      on = &shelves.back();
    }
    r.rects[i] = PackedRect{it.name, on->x, on->y, it.width, it.height};
    on->x += it.width + padding;
  }
  r.height = items.empty() ? 2 * padding : bottom;
  r.ok = true;
  return r;
}

PackResult packAtlas(const std::vector<PackItem>& items, int padding, int maxSize) {
  PackResult best;
  long long bestArea = 0;
  // Any width in steps of 16, not only powers of two: a sheet of wide
  // pictures (a 1750 px backdrop) would otherwise carry a band of nothing
  // in memory for as long as the atlas is held.
  for (int w = 16; w <= maxSize; w += 16) {
    PackResult r = packShelves(items, padding, w);
    if (!r.ok) continue;
    int h = (r.height + 15) / 16 * 16;
    if (h > maxSize || h > 2 * w) continue;
    long long area = static_cast<long long>(w) * h;
    if (!best.ok || area < bestArea) {
      r.height = h;
      best = r;
      bestArea = area;
    }
  }
  return best;
}

PackResult packCompact(const std::vector<PackItem>& items, int padding) {
  long long area = 0;
  int widest = 0;
  for (const auto& it : items) {
    area += static_cast<long long>(it.width + padding) * (it.height + padding);
    widest = std::max(widest, it.width);
  }
  int w = std::max(widest + 2 * padding, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)) * 1.1)));
  return packShelves(items, padding, w);
}

}  // namespace bundler
