#pragma once
// Deterministic rectangle packing for texture atlases and glyph sheets.
#include <string>
#include <vector>

namespace bundler {

struct PackItem {
  std::string name;
  int width = 0;
  int height = 0;
};

struct PackedRect {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct PackResult {
  bool ok = false;
  int width = 0;   // sheet size
  int height = 0;
  int padding = 0;  // pixels between items and from the sheet's edges
  std::vector<PackedRect> rects;  // in the order of the input items
};

// Shelf packing into a sheet of the given width: items go tallest first
// (ties by name), each on the first shelf with room left for it, left to
// right, `padding` pixels apart and from the sheet's edges. The height is what the shelves use (not rounded). Fails when an item
// is wider than the sheet.
PackResult packShelves(const std::vector<PackItem>& items, int padding, int width);

// Packs into the smallest sheet with a width and a height that are
// multiples of 16, the height at most twice the width, at most maxSize on
// each side; fails when the items do not fit.
PackResult packAtlas(const std::vector<PackItem>& items, int padding, int maxSize);

// Packs into a sheet of about square shape with an exact (unrounded) size.
PackResult packCompact(const std::vector<PackItem>& items, int padding);

}  // namespace bundler
