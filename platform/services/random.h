// The app's random numbers: one std::mt19937 seeded from std::random_device at first use.
#pragma once

#include <cstdint>

namespace vel {

// A uniformly random integer in min .. max_exclusive - 1; min itself when the range is empty
// (max_exclusive <= min).
int RandomRange(int min, int max_exclusive);

// Restarts the generator from a fixed seed, so that a test sees the same sequence every run.
void SeedRandom(uint32_t seed);

}  // namespace vel
