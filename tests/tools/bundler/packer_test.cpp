/*
 * Runs the atlas, compact and shelf packers on fixed sets of rectangles and checks the positions
 * they return. One shared helper tests any layout for order, sizes, borders and overlaps, so it
 * holds for packers that place things differently. Other tests pin exact sheet sizes, refusals,
 * the filling of shelves and repeatable output.
 */
#include "art/packer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bundler::PackItem;
using bundler::PackResult;

// Sizes come from a generator with a fixed seed, so each run packs the same set. Unsigned overflow
// wraps by definition, and the shift skips the low bits, which repeat quickly in such a generator.
// Widths are 1 to 200 and heights 1 to 120. Four more items follow, so n = 0 still gives four.
std::vector<PackItem> mixedItems(int n) {
  std::vector<PackItem> items;
  unsigned seed = 7;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    int w = 1 + static_cast<int>((seed >> 8) % 200);
    seed = seed * 1103515245u + 12345u;
    int h = 1 + static_cast<int>((seed >> 8) % 120);
    items.push_back({"r" + std::to_string(i), w, h});
  }
  items.push_back({"wide", 900, 10});
  items.push_back({"tall", 12, 700});
  items.push_back({"same_a", 50, 50});
  items.push_back({"same_b", 50, 50});
  return items;
}

// Every rectangle lies inside the sheet with the padding around it and no
// two rectangles (grown by the padding) overlap; names keep input order.
void expectSoundLayout(const std::vector<PackItem>& items, const PackResult& r, int padding) {
  ASSERT_TRUE(r.ok);
  // Has to stop here on a mismatch, because the loop indexes both lists with the same i.
  ASSERT_EQ(r.rects.size(), items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& a = r.rects[i];
    EXPECT_EQ(a.name, items[i].name);
    EXPECT_EQ(a.width, items[i].width);
    EXPECT_EQ(a.height, items[i].height);
    EXPECT_GE(a.x, padding) << a.name;
    EXPECT_GE(a.y, padding) << a.name;
    EXPECT_LE(a.x + a.width + padding, r.width) << a.name;
    EXPECT_LE(a.y + a.height + padding, r.height) << a.name;
    for (size_t j = i + 1; j < items.size(); ++j) {
      const auto& b = r.rects[j];
      // Two rectangles are apart when one ends, padding included, before the other begins on
      // either axis. The gap between neighbours is thus one padding, not two, and with padding 0
      // they may touch.
      bool apart = a.x + a.width + padding <= b.x || b.x + b.width + padding <= a.x ||
                   a.y + a.height + padding <= b.y || b.y + b.height + padding <= a.y;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
  }
}

TEST(Packer, AtlasLayoutsHaveNoOverlapsAndStayInsideTheSheet) {
  for (int n : {0, 1, 5, 60, 300}) {
    SCOPED_TRACE(n);
    auto items = mixedItems(n);
    for (int padding : {0, 2}) {
      PackResult r = bundler::packAtlas(items, padding, 4096);
      expectSoundLayout(items, r, padding);
      EXPECT_EQ(r.width % 16, 0);
      EXPECT_EQ(r.height % 16, 0);
      EXPECT_LE(r.height, 2 * r.width);
    }
  }
}

// The sheet is no larger than its pictures need: wide backdrops set the
// width (rounded to 16), not the next power of two.
TEST(Packer, AtlasSheetsFitTheirPicturesClosely) {
  struct Case {
    const char* what;
    std::vector<PackItem> items;
    int width, height;
  };
  // Three backdrops need 1750 + 2 x 2 = 1754 px of width, rounded up to 1760, and 3 x 300 + 4 x 2
  // = 908 px of height, rounded up to 912. In the second case both pieces share one row: 400 + 100
  // + 3 x 2 = 506 gives 512. The square's 516 becomes 528.
  const Case cases[] = {
      {"three backdrops", {{"a", 1750, 300}, {"b", 1750, 300}, {"c", 1750, 300}}, 1760, 912},
      {"a backdrop and pieces", {{"sky", 1750, 400}, {"x", 300, 100}, {"y", 300, 100}}, 1760, 512},
      {"a square", {{"s", 512, 512}}, 528, 528},
  };
  for (const Case& c : cases) {
    PackResult r = bundler::packAtlas(c.items, 2, 4096);
    expectSoundLayout(c.items, r, 2);
    EXPECT_EQ(r.width, c.width) << c.what;
    EXPECT_EQ(r.height, c.height) << c.what;
  }
}

TEST(Packer, CompactAndShelfLayoutsAreSound) {
  auto items = mixedItems(120);
  expectSoundLayout(items, bundler::packCompact(items, 1), 1);
  expectSoundLayout(items, bundler::packShelves(items, 3, 1000), 3);
}

TEST(Packer, FailsWhenItemsDoNotFit) {
  EXPECT_FALSE(bundler::packAtlas({{"huge", 5000, 10}}, 2, 4096).ok);
  // The pictures cover 64 million pixels against about 4.2 million in a sheet of 2048 x 2048, so
  // no arrangement could hold them.
  EXPECT_FALSE(bundler::packAtlas(std::vector<PackItem>(64, PackItem{"big", 1000, 1000}), 2, 2048).ok);
  EXPECT_FALSE(bundler::packShelves({{"a", 99, 5}}, 1, 100).ok);  // 99 + 2 x padding > 100
  // An item without width is refused even though it would take up no room.
  EXPECT_FALSE(bundler::packShelves({{"empty", 0, 5}}, 1, 100).ok);
}

TEST(Packer, ShortItemsFillTheRoomLeftOnEarlierShelves) {
  // a and b open two shelves; c fits beside a, d fits nowhere but a third.
  std::vector<PackItem> items = {{"a", 60, 50}, {"b", 70, 40}, {"c", 40, 30}, {"d", 70, 20}};
  // At width 100, b does not fit beside a and opens a shelf at y 50. c fills the first shelf
  // exactly, 60 + 40 = 100. d fits on neither and opens a third at 50 + 40 = 90, making the height
  // 110.
  PackResult r = bundler::packShelves(items, 0, 100);
  expectSoundLayout(items, r, 0);
  EXPECT_EQ(r.rects[2].x, 60);
  EXPECT_EQ(r.rects[2].y, 0);
  EXPECT_EQ(r.rects[3].y, 90);
  EXPECT_EQ(r.height, 110);
}

TEST(Packer, SameInputGivesTheSameLayout) {
  auto items = mixedItems(80);
  PackResult a = bundler::packAtlas(items, 2, 4096), b = bundler::packAtlas(items, 2, 4096);
  ASSERT_TRUE(a.ok);
  ASSERT_EQ(a.rects.size(), b.rects.size());
  // Results keep the input order, so equal indexes stand for the same item in both layouts.
  for (size_t i = 0; i < a.rects.size(); ++i) {
    EXPECT_EQ(a.rects[i].x, b.rects[i].x);
    EXPECT_EQ(a.rects[i].y, b.rects[i].y);
  }
}

}  // namespace
