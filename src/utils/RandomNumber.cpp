/*
 * Seeds the generator and turns its 32-bit words into doubles and integers. The extract methods
 * all draw through nextWord(), so each call uses one word of a common sequence, whichever kind is
 * asked for. An instance still marked lazy_ is seeded by the first method that needs its state,
 * unless setSeed() comes first.
 */
#include "utils/RandomNumber.h"

#include <chrono>

#include "platform/runtime/runtime.h"

namespace vostrelka {

namespace {
// Taken when the program is loaded: stands for the runtime's start when no
// runtime is running.
const auto kProcessStart = std::chrono::steady_clock::now();

int64_t msSinceStart() {
  if (rt::Runtime* runtime = rt::Runtime::current()) return runtime->elapsedMs();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               kProcessStart)
      .count();
}
}  // namespace

// constinit makes the compiler insist on constant initialisation, so the object is ready before
// dynamic initialisers run; the LazyTag constructor must therefore stay constexpr.
constinit RandomNumber RandomNumber::r{RandomNumber::LazyTag{}};

int32_t RandomNumber::clockSeed() {
  const int64_t wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  const uint32_t wrapped = static_cast<uint32_t>(static_cast<uint64_t>(wall));
  const uint32_t up = static_cast<uint32_t>(static_cast<uint64_t>(msSinceStart()));
  return static_cast<int32_t>(wrapped ^ up);
}

// The subtraction is done unsigned so that the lowest int32_t wraps round instead of overflowing.
RandomNumber::RandomNumber(int32_t seed) : MT{} {
  // The stored seed starts one below, so the setter always runs.
  _seed = static_cast<int32_t>(static_cast<uint32_t>(seed) - 1u);
  setSeed(seed);
}

int32_t RandomNumber::seed() {
  ensureSeeded();
  return _seed;
}

void RandomNumber::setSeed(int32_t value) {
  // A lazy instance has _seed 0 but no seeded words, so without this branch setSeed(0) would
  // return early and leave the state all zero.
  if (lazy_) {
    seedNow(value);
    return;
  }
  if (value == _seed) return;
  seedNow(value);
}

void RandomNumber::seedNow(int32_t value) {
  lazy_ = false;
  index_ = 0;
  _seed = value;
  MT[0] = static_cast<uint32_t>(value);
  for (uint32_t i = 1; i < d; ++i) {
    const uint32_t prev = MT[i - 1];
    MT[i] = 1812433253u * (prev ^ (prev >> 30)) + i;
  }
}

uint32_t RandomNumber::nextWord() {
  ensureSeeded();
  const uint32_t i = static_cast<uint32_t>(index_);
  uint32_t y = MT[i];
  const uint32_t j = (i + 1) % d;
  const uint32_t k = (i + e) % d;
  // y still holds the old word for tempering. The mask may drop the low bit of MT[j] because the
  // shift discards it anyway. At i = 623, j wraps to 0 and k to 396.
  MT[i] = MT[k] ^ (((y & a) | (MT[j] & 0x7FFFFFFEu)) >> 1) ^ ((MT[j] & 1u) ? c : 0u);
  index_ = static_cast<int>(j);
  y ^= y >> 11;
  y ^= (y << 7) & yA1;
  y ^= (y << 15) & yA2;
  y ^= y >> 18;
  return y;
}

double RandomNumber::extractNumber() { return static_cast<double>(nextWord()) / uDIV; }

double RandomNumber::extractNumber2() {
  return static_cast<double>(static_cast<int32_t>(nextWord())) / iDIV;
}

double RandomNumber::extractNumber3() {
  return static_cast<double>(static_cast<int32_t>(nextWord())) / uDIV;
}

uint32_t RandomNumber::extractUint() { return nextWord(); }

// Bounds given in reverse cover the same range. For 0 to 9, the word 4294967295 leaves remainder 5
// and gives 5.
uint32_t RandomNumber::extractBoundedUint(uint32_t min, uint32_t max) {
  const uint64_t y = nextWord();
  // 64-bit span: max - min + 1 reaches 2^32 for the full range.
  if (max < min) return max + static_cast<uint32_t>(y % (static_cast<uint64_t>(min) - max + 1));
  return min + static_cast<uint32_t>(y % (static_cast<uint64_t>(max) - min + 1));
}

void RandomNumber::generateNumbers() {
  ensureSeeded();
  // Works in place, so the order matters: from i = 227 on, the word 397 places ahead wraps to one
  // already renewed. index_ does not move.
  for (uint32_t i = 0; i < d; ++i) {
    const uint32_t y = (MT[i] & a) | (MT[(i + 1) % d] & b);
    MT[i] = MT[(i + e) % d] ^ (y >> 1) ^ ((y & 1u) ? c : 0u);
  }
}

}  // namespace vostrelka
