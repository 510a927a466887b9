/*
 * Draws from gen_ with an inclusive upper bound: Range(0, 3) gives 0, 1 or 2.
 */
#include "platform/services/random.h"

namespace vel {

RandomNumbers::RandomNumbers() : gen_(std::random_device{}()) {}

int RandomNumbers::Range(int min, int max_exclusive) {
  if (max_exclusive <= min) return min;
  std::uniform_int_distribution<int> dist(min, max_exclusive - 1);
  return dist(gen_);
}

}  // namespace vel
