// The app's random numbers: a std::mt19937 that its owner seeds. The App owns one (seeded from
// std::random_device) and lends it to the components as PlatformServices::random; a test or
// the screen tour seeds it to see the same sequence every run.
#pragma once

#include <cstdint>
#include <random>

namespace vel {

class RandomNumbers {
 public:
  // Seeded from std::random_device.
  RandomNumbers();
  explicit RandomNumbers(uint32_t seed) : gen_(seed) {}

  // A uniformly random integer in min .. max_exclusive - 1; min itself when the range is empty
  // (max_exclusive <= min).
  int Range(int min, int max_exclusive);

  // Restarts the generator from a fixed seed.
  void Seed(uint32_t seed) { gen_.seed(seed); }

 private:
  std::mt19937 gen_;
};

}  // namespace vel
