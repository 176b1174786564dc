/*
 * Checks RandomNumber word by word against std::mt19937 and against the seeding and tempering
 * formulas written out here. The class differs from the standard engine in one way that shapes the
 * tests: its first 624 draws temper the seeded words as they are, and the twist comes in from draw
 * 625 on. Derived draws (fractions, bounded integers, shuffles) are compared with a second
 * generator of the same seed that is read in step. Tests on the shared instance seed it first, as
 * its state outlives each test.
 */
#include "utils/RandomNumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace vostrelka {
namespace {

// Restarts the shared generator from `seed` even when it already holds it.
void restart(int32_t seed) {
  // setSeed ignores a value equal to the current seed, so the detour over seed + 1 makes the
  // second call a real change that resets the sequence. The argument must stay below INT32_MAX, or
  // the signed addition overflows.
  RandomNumber::r.setSeed(seed + 1);
  RandomNumber::r.setSeed(seed);
}

// Output step of MT19937, kept apart from the class so that an expected draw can be worked out
// from a raw state word.
uint32_t temper(uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

// The standard engine gives 3499211612 as its first output for this seed; here it turns up at
// index 624, after one whole block of untwisted words.
TEST(RandomNumber, PublishedValuesForSeed5489) {
  RandomNumber g(5489);
  std::vector<uint32_t> draws;
  for (int k = 0; k < 626; ++k) draws.push_back(g.extractUint());
  EXPECT_EQ(draws[0], 46662977u);
  EXPECT_EQ(draws[624], 3499211612u);  // draw 625
  EXPECT_EQ(draws[625], 581869302u);   // draw 626
}

TEST(RandomNumber, FirstRoundTempersSeededWordsThenFollowsReference) {
  RandomNumber g(5489);
  // The seeded words, by the published initialisation.
  uint32_t mt[624];
  mt[0] = 5489u;
  // Unsigned arithmetic wraps modulo 2^32, which the recurrence relies on.
  for (uint32_t i = 1; i < 624; ++i) mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + i;
  for (int i = 0; i < 624; ++i) ASSERT_EQ(g.extractUint(), temper(mt[i])) << "draw " << i;
  // The reference starts at its own first output while g is at draw 625. The 5000 draws cover
  // eight blocks of 624 and the start of a ninth, so repeated twists are compared too.
  std::mt19937 reference(5489u);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(g.extractUint(), reference()) << "draw " << 624 + i;
}

TEST(RandomNumber, SeedPropertyReseedsOnlyOnChange) {
  RandomNumber g(42);
  EXPECT_EQ(g.seed(), 42);
  const uint32_t first = g.extractUint();
  g.extractUint();
  g.setSeed(42);  // same value: the sequence goes on
  // The index counts words used since seeding: two draws give 2, and an ignored setSeed leaves it
  // there.
  EXPECT_EQ(g.index(), 2);
  g.setSeed(7);
  EXPECT_EQ(g.seed(), 7);
  EXPECT_EQ(g.index(), 0);
  g.setSeed(42);
  EXPECT_EQ(g.extractUint(), first);
  // Extreme seeds construct without overflow.
  RandomNumber low(INT32_MIN), high(INT32_MAX);
  EXPECT_EQ(low.seed(), INT32_MIN);
  EXPECT_EQ(high.seed(), INT32_MAX);
  // Seed -2147483648 enters the state as the unsigned word 0x80000000, and the first draw is just
  // that word tempered.
  EXPECT_EQ(low.extractUint(), temper(0x80000000u));
}

TEST(RandomNumber, SharedInstanceCanBeReseeded) {
  RandomNumber::r.setSeed(5489);
  EXPECT_EQ(RandomNumber::r.seed(), 5489);
  EXPECT_EQ(RandomNumber::r.extractUint(), 46662977u);
  RandomNumber::r.setSeed(123);
  // Mirrors the shared generator: generate() and randomNumber() must each use up exactly one word
  // for the two to stay in step.
  RandomNumber same(123);
  EXPECT_EQ(RandomNumber::generate(), same.extractNumber());
  EXPECT_EQ(RandomNumber::randomNumber(), same.extractNumber());
}

TEST(RandomNumber, FloatDrawsStayInTheirRanges) {
  // uDIV lies just above the largest word, so even that word divides to less than 1.
  EXPECT_EQ(4294967295.0 / RandomNumber::uDIV, 0.9999999999999999);
  EXPECT_LT(4294967295.0 / RandomNumber::uDIV, 1.0);
  EXPECT_GT(RandomNumber::uDIV, 4294967295.0);
  RandomNumber g(99);
  for (int i = 0; i < 20000; ++i) {
    const double x1 = g.extractNumber();
    ASSERT_GE(x1, 0.0);
    ASSERT_LT(x1, 1.0);
    const double x2 = g.extractNumber2();
    ASSERT_GE(x2, -1.0);
    ASSERT_LT(x2, 1.0);
    const double x3 = g.extractNumber3();
    // Here the word is read as signed but divided by the unsigned divisor, which halves the range
    // to about -0.5 to 0.5.
    ASSERT_GE(x3, -2147483648.0 / RandomNumber::uDIV);
    ASSERT_LT(x3, 0.5);
  }
  // The three forms read the same word differently.
  RandomNumber a(5), b(5), c(5), d(5);
  const uint32_t w = d.extractUint();
  EXPECT_EQ(a.extractNumber(), w / RandomNumber::uDIV);
  EXPECT_EQ(b.extractNumber2(), static_cast<int32_t>(w) / RandomNumber::iDIV);
  EXPECT_EQ(c.extractNumber3(), static_cast<int32_t>(w) / RandomNumber::uDIV);
}

TEST(RandomNumber, BoundedDraws) {
  struct Case {
    uint32_t min, max;
  };
  const Case cases[] = {{3, 1}, {1, 3}, {5, 5}, {0, 4294967295u}, {4294967295u, 0}, {10, 4294967295u}, {0, 0}};
  for (const Case& cs : cases) {
    RandomNumber g(2024), words(2024);
    const uint32_t lo = std::min(cs.min, cs.max), hi = std::max(cs.min, cs.max);
    // Needs 64 bits: the range 0..4294967295 holds 2^32 values, which would wrap to 0 in 32 bits
    // and make the modulo below divide by zero.
    const uint64_t span = static_cast<uint64_t>(hi) - lo + 1;
    for (int i = 0; i < 2000; ++i) {
      const uint32_t y = words.extractUint();
      const uint32_t got = g.extractBoundedUint(cs.min, cs.max);
      // For (3, 1), lo is 1 and span is 3, so a word of 5 gives 1 + 5 % 3 = 3.
      ASSERT_EQ(got, lo + static_cast<uint32_t>(y % span)) << cs.min << ".." << cs.max;
      ASSERT_GE(got, lo);
      ASSERT_LE(got, hi);
    }
  }
  // (3, 1) reaches every value of 1..3; the full range answers the word.
  RandomNumber g(1), words(1);
  std::set<uint32_t> seen;
  for (int i = 0; i < 200; ++i) seen.insert(g.extractBoundedUint(3, 1));
  EXPECT_EQ(seen, (std::set<uint32_t>{1, 2, 3}));
  RandomNumber h(8), hw(8);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(h.extractBoundedUint(0, 4294967295u), hw.extractUint());
}

TEST(RandomNumber, GenerateNumbersIsTheReferenceTwist) {
  RandomNumber g(5489);
  // Without this call the first draw would be 46662977, the tempered seed word.
  g.generateNumbers();  // the whole state twisted: the first draw now tempers a twisted word
  std::mt19937 reference(5489u);
  EXPECT_EQ(g.extractUint(), reference());
}

TEST(RandomNumber, RandomizeArrayIsAPermutationDrawnFromTheSharedGenerator) {
  for (std::size_t n : {0u, 1u, 2u, 3u, 17u, 500u}) {
    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), 0);
    restart(77);
    std::vector<int>& out = RandomNumber::randomizeArray(v);
    EXPECT_EQ(&out, &v);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(n);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected) << n;
    // Same seed, same order.
    std::vector<int> again(n);
    std::iota(again.begin(), again.end(), 0);
    restart(77);
    RandomNumber::randomizeArray(again);
    EXPECT_EQ(again, v);
  }
  // Array values are shuffled in place too.
  val::Value arr = val::Value::array({1, 2, 3, 4, 5, 6, 7, 8});
  val::Value alias = arr;
  restart(5);
  RandomNumber::randomizeArray(arr);
  std::vector<int> got;
  // Read through the alias: the new order shows up there because both values refer to one array.
  for (std::size_t i = 0; i < alias.size(); ++i) got.push_back(alias[i].toInt());
  std::vector<int> shuffled = {1, 2, 3, 4, 5, 6, 7, 8};
  restart(5);
  // Same seed and same length must give the same swaps, whatever the element type.
  RandomNumber::randomizeArray(shuffled);
  EXPECT_EQ(got, shuffled);
  val::Value notArray("text");
  EXPECT_EQ(RandomNumber::randomizeArray(notArray), val::Value("text"));

  // A long list is really reordered, and other seeds give other orders.
  std::vector<std::string> ids;
  for (int i = 0; i < 50; ++i) ids.push_back("vo" + std::to_string(i));
  const auto original = ids;
  restart(1);
  RandomNumber::randomizeArray(ids);
  EXPECT_NE(ids, original);
  auto other = original;
  restart(2);
  RandomNumber::randomizeArray(other);
  EXPECT_NE(other, ids);
}

}  // namespace
}  // namespace vostrelka
