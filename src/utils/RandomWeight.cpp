/*
 * Keeps the weights with their 64-bit sum, then walks a running sum until it exceeds a point,
 * which getRandomIndex first scales from a random draw.
 */
#include "utils/RandomWeight.h"

#include "utils/RandomNumber.h"

namespace vostrelka {

RandomWeight::RandomWeight(std::vector<uint32_t> weights) : _weights(std::move(weights)) {
  l = static_cast<int>(_weights.size());
  for (uint32_t w : _weights) totalWeight += w;
}

int RandomWeight::indexFor(double point) const {
  int64_t step = 0;
  for (int k = 0; k < l; ++k) {
    step += _weights[static_cast<std::size_t>(k)];
    // With weights 2, 0, 3 a point of 2 passes indexes 0 and 1 (2 < 2 fails twice) and stops at 2
    // (2 < 5).
    if (point < static_cast<double>(step)) return k;
  }
  return l - 1;
}

int RandomWeight::getRandomIndex() {
  rand = static_cast<double>(totalWeight) * RandomNumber::generate();
  stepWeight = 0;
  for (i = 0; i < l; ++i) {
    stepWeight += _weights[static_cast<std::size_t>(i)];
    if (rand < static_cast<double>(stepWeight)) return i;
  }
  return l - 1;
}

}  // namespace vostrelka
