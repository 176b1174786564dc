#pragma once
// Mersenne Twister (MT19937) with one shared instance, `RandomNumber::r`,
// behind every random draw of the game.
//
// Each draw regenerates the single word it has just consumed, so after
// seeding the first 624 draws temper the seeded words themselves and the
// 625th draw is the first output of the reference MT19937 sequence.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/value/value.h"

namespace vostrelka {

class RandomNumber {
 public:
  static constexpr uint32_t I_MAX = 2147483647u;
  static constexpr uint32_t U_MAX = 4294967295u;
  static constexpr double iDIV = 2147483648.0;
  // The smallest double above U_MAX (4294967295 + 2^-21): every quotient of a
  // word by it stays below 1.
  static constexpr double uDIV = 4294967295.0 + 1.0 / 2097152.0;

  // Tempering and twist constants.
  static constexpr uint32_t yA1 = 0x9D2C5680u;
  static constexpr uint32_t yA2 = 0xEFC60000u;
  static constexpr uint32_t a = 0x80000000u;
  static constexpr uint32_t b = 0x7FFFFFFFu;
  static constexpr uint32_t c = 0x9908B0DFu;
  static constexpr uint32_t d = 624;
  static constexpr uint32_t e = 397;

  explicit RandomNumber(int32_t seed);

  // The shared generator. It is seeded from the clocks on its first use (so it
  // is safe to touch during static initialisation); nothing reseeds it.
  static RandomNumber r;

  int32_t seed();
  // Reseeds when the value differs from the seed last applied.
  void setSeed(int32_t value);

  double extractNumber();   // 0 <= x < 1
  double extractNumber2();  // -1 <= x < 1
  double extractNumber3();  // just below -0.5 .. just below 0.5
  uint32_t extractUint();
  // min + (y mod (max - min + 1)); with max < min, max + (y mod (min - max + 1)).
  uint32_t extractBoundedUint(uint32_t min, uint32_t max);
  // Twists all 624 words at once (the textbook generation step).
  void generateNumbers();

  static double generate() { return r.extractNumber(); }
  static double randomNumber() { return r.extractNumber(); }

  // Reorders arr in place at random (Fisher-Yates over draws of `r`) and
  // returns it.
  template <typename Container>
  static Container& randomizeArray(Container& arr);
  // The same for an array value (anything else is returned unchanged).
  static val::Value& randomizeArray(val::Value& arr) {
    if (auto* items = arr.elements()) randomizeArray(*items);
    return arr;
  }

  // Position of the next word to draw (0..623).
  int index() const { return index_; }

  // Seed of the shared generator: wall-clock milliseconds (wrapped to 32
  // bits) XOR milliseconds since the runtime started.
  static int32_t clockSeed();

 private:
  struct LazyTag {};
  constexpr explicit RandomNumber(LazyTag) : MT{}, lazy_(true) {}
  void ensureSeeded() {
    if (lazy_) seedNow(clockSeed());
  }
  void seedNow(int32_t value);
  uint32_t nextWord();

  std::array<uint32_t, 624> MT;
  int index_ = 0;
  int32_t _seed = 0;
  bool lazy_ = false;
};

template <typename Container>
Container& RandomNumber::randomizeArray(Container& arr) {
  const std::size_t n = arr.size();
  if (n < 2) return arr;
  for (std::size_t i = n - 1; i > 0; --i) {
    std::size_t j = static_cast<std::size_t>(r.extractNumber() * static_cast<double>(i + 1));
    if (j > i) j = i;  // extractNumber() < 1, kept for safety against rounding
    if (j != i) {
      using std::swap;
      swap(arr[i], arr[j]);
    }
  }
  return arr;
}

}  // namespace vostrelka
