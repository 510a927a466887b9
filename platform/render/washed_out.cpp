/*
 * Greys and fades a picture in place.
 */
#include "platform/render/washed_out.h"

namespace vel {

void WashOut(std::span<Rgba32> pixels) {
  for (Rgba32& p : pixels) {
    // Pure red: 255 * 30 / 100 = 76, then 76 + 179 / 2 = 165.
    const int grey = (p.r * 30 + p.g * 59 + p.b * 11) / 100;
    const auto light = static_cast<uint8_t>(grey + (255 - grey) / 2);
    p.r = p.g = p.b = light;
    p.a = static_cast<uint8_t>(p.a * 3 / 4);
  }
}

}  // namespace vel
