/*
 * Draws integers from one generator shared by all callers, so SeedRandom affects every later draw.
 */
#include "platform/services/random.h"

#include <random>

namespace vel {
namespace {
std::mt19937& Generator() {
  static std::mt19937 gen{std::random_device{}()};
  return gen;
}
}  // namespace

int RandomRange(int min, int max_exclusive) {
  if (max_exclusive <= min) return min;
  // Both bounds are inclusive: RandomRange(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> dist(min, max_exclusive - 1);
  return dist(Generator());
}

void SeedRandom(uint32_t seed) {
  Generator().seed(seed);
}

}  // namespace vel
