// Colour types shared by every layer.
//
// Rgba:   four single-precision channels red, green, blue, alpha, each in 0..1.
// Rgba32: four bytes red, green, blue, alpha, each in 0..255.
// Conversions:
//   Rgba32 -> Rgba: each byte / 255.
//   Rgba -> Rgba32: each channel * 255, rounded up (ceiling) to a whole number and clamped
//                   to 0..255. For values that came from bytes this gives back the exact byte.
// Equality of Rgba values: the sum of the squares of the four channel differences, alpha
// included, is below 9.99999944e-11 (that is (1e-5)^2 in single precision).
#pragma once

#include <cmath>
#include <cstdint>

namespace vel {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr Rgba() = default;
  constexpr Rgba(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Exact component-wise comparison; use ColorsEqual for the thresholded one.
  bool operator==(const Rgba&) const = default;
};

struct Rgba32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr Rgba32() = default;
  constexpr Rgba32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Rgba32&) const = default;
};
static_assert(sizeof(Rgba32) == 4, "Rgba32 must be packed as four bytes");
static_assert(sizeof(Rgba) == 16, "Rgba must be packed as four floats");

inline constexpr float kColorEqualityThreshold = 9.99999944e-11f;

inline Rgba ToRgba(Rgba32 c) {
  return Rgba(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// One channel in 0..1 to a byte: x * 255 rounded up, clamped to 0..255.
inline uint8_t ChannelToByte(float x) {
  float v = std::ceil(x * 255.0f);
  if (!(v > 0.0f)) return 0;  // also catches NaN
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(v);
}

inline Rgba32 ToRgba32(Rgba c) {
  return Rgba32(ChannelToByte(c.r), ChannelToByte(c.g), ChannelToByte(c.b), ChannelToByte(c.a));
}

inline bool ColorsEqual(Rgba x, Rgba y) {
  float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
  return dr * dr + dg * dg + db * db + da * da < kColorEqualityThreshold;
}

}  // namespace vel
