/*
 * Tables and seeded draws for the weighted picker, the number helpers and string padding. The
 * random helpers draw from RandomNumber::r, so those tests seed it and, where exact results
 * matter, replay the same draws on a local mirror with the same seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "utils/NumberUtils.h"
#include "utils/RandomNumber.h"
#include "utils/RandomWeight.h"
#include "utils/StringUtils.h"

namespace vostrelka {
namespace {

TEST(RandomWeight, PicksTable) {
  struct Case {
    std::vector<uint32_t> weights;
    double point;
    int expected;
  };
  // The answer is the first index whose running sum exceeds the point. For {3, 0, 2} the sums are
  // 3, 3 and 5, so 2.99 gives index 0 and 3.0 gives index 2.
  const Case cases[] = {
      {{1, 1}, 0.5 * 2, 1},   // a draw of exactly 0.5 lands on the boundary: later index
      {{1, 1}, 0.0, 0},
      {{1, 1}, 1.999, 1},
      {{0, 5, 0}, 0.0, 1},
      {{0, 5, 0}, 4.99, 1},
      {{3, 0, 2}, 2.99, 0},
      {{3, 0, 2}, 3.0, 2},  // the zero weight is skipped
      {{0, 0, 0}, 0.0, 2},  // nothing qualifies: last index
      {{}, 0.0, -1},
  };
  for (const Case& c : cases) {
    RandomWeight w(c.weights);
    EXPECT_EQ(w.indexFor(c.point), c.expected) << "point " << c.point;
  }
}

TEST(RandomWeight, DrawsFromTheSharedGenerator) {
  RandomNumber::r.setSeed(11);
  RandomWeight zeros({0, 5, 0});
  for (int i = 0; i < 500; ++i) ASSERT_EQ(zeros.getRandomIndex(), 1);
  RandomWeight none({});
  EXPECT_EQ(none.getRandomIndex(), -1);
  EXPECT_EQ(none.totalWeight, 0);

  RandomWeight w({1, 2, 1});
  EXPECT_EQ(w.totalWeight, 4);
  EXPECT_EQ(w.l, 3);
  RandomNumber::r.setSeed(12);
  RandomNumber mirror(12);
  int counts[3] = {};
  for (int i = 0; i < 4000; ++i) {
    const int got = w.getRandomIndex();
    // One pick uses one draw, scaled by the total weight of 4; a second draw per pick would put
    // the mirror out of step.
    ASSERT_EQ(got, w.indexFor(4 * mirror.extractNumber()));
    ++counts[got];
  }
  // Weights 1, 2, 1 over 4000 picks put about 2000 on the middle index and 1000 on each side.
  EXPECT_GT(counts[1], counts[0]);
  EXPECT_GT(counts[1], counts[2]);
  // Weights whose sum passes 2^31 neither overflow nor bias the walk.
  RandomWeight big({4000000000u, 4000000000u});
  EXPECT_EQ(big.totalWeight, 8000000000LL);
  EXPECT_EQ(big.indexFor(4000000000.0), 1);
}

TEST(NumberUtils, RandomWithinRangeStaysWholeAndInside) {
  RandomNumber::r.setSeed(3);
  std::set<double> seen;
  for (int i = 0; i < 600; ++i) seen.insert(NumberUtils::randomWithinRange(1, 3));
  EXPECT_EQ(seen, (std::set<double>{1, 2, 3}));
  for (int i = 0; i < 600; ++i) {
    const double d = NumberUtils::randomDecimal(2, 4);
    ASSERT_GE(d, 2);
    // The test allows results up to 0.01 above the maximum of 4.
    ASSERT_LT(d, 4.01);
  }
  RandomNumber::r.setSeed(31);
  RandomNumber mirror(31);
  // From -5 to 5 there are 11 whole numbers: a draw of 0.5 gives floor(5.5) - 5 = 0.
  EXPECT_EQ(NumberUtils::randomToString(-5, 5),
            NumberUtils::numberToString(std::floor(mirror.extractNumber() * 11) - 5));
  for (int i = 0; i < 50; ++i) {
    const std::string s = NumberUtils::randomToString(10, 12);
    ASSERT_TRUE(s == "10" || s == "11" || s == "12") << s;
  }
}

TEST(NumberUtils, PercentageTable) {
  struct Case {
    double a, b, expected;
  };
  // Results are rounded, so 2 of 3 is 66.67 and gives 67. For -1 of 4, -25 wraps to 2^32 - 25 =
  // 4294967271.
  const Case cases[] = {
      {1, 3, 33}, {2, 3, 67}, {3, 3, 100}, {0, 3, 0}, {1, 2, 50},
      {5, 0, 0},  // a total of 0 answers 0
      {0, 0, 0},  {-1, 0, 0},
      {-1, 4, 4294967271.0},  // negative results wrap as unsigned 32-bit
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberUtils::percentageToWholeNumber(c.a, c.b), c.expected) << c.a << "/" << c.b;
}

TEST(StringUtils, PaddingTable) {
  struct Case {
    const char* fill;
    int length;
    const char* str;
    const char* expected;
  };
  // The fill is repeated once per missing character, whatever its own length: "x" is two short of
  // 3, so "ab" goes in twice. Length is counted in characters, not bytes: the two-byte letter in
  // the last row counts as one.
  const Case cases[] = {
      {"0", 3, "7", "007"},     {"0", 3, "1234", "1234"}, {"0", 3, "123", "123"},
      {"0", 0, "", ""},         {"0", 2, "", "00"},       {" ", 4, "ab", "  ab"},
      {"0", -5, "9", "9"},      {"ab", 3, "x", "ababx"},  {"0", 3, "\xc3\xa9", "00\xc3\xa9"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringUtils::padding(c.fill, c.length, c.str), c.expected);
}

}  // namespace
}  // namespace vostrelka
