#pragma once
// Picks an index with probability proportional to its integer weight, drawing
// from the shared RandomNumber.
#include <cstdint>
#include <vector>

namespace vostrelka {

class RandomWeight {
 public:
  explicit RandomWeight(std::vector<uint32_t> weights);

  // An index drawn in proportion to the weights; zero weights are never
  // picked. With no positive weight the answer is the last index (-1 when
  // there are no weights).
  int getRandomIndex();

  // The walk behind getRandomIndex for a given point in [0, totalWeight): the
  // first index whose running sum is above it (a point on a boundary goes to
  // the later index).
  int indexFor(double point) const;

  const std::vector<uint32_t>& weights() const { return _weights; }

  // Sum of the weights (64-bit so that no sum of 32-bit weights overflows).
  int64_t totalWeight = 0;
  int l = 0;
  // Scratch of the last pick.
  int i = 0;
  int64_t stepWeight = 0;
  double rand = 0;

 private:
  std::vector<uint32_t> _weights;
};

}  // namespace vostrelka
