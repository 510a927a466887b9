// The blit SDL 2's software renderer makes for a texture drawn at its own size with a colour
// other than white (SDL_blit_auto.c's ABGR8888 -> ARGB8888 and -> RGB888 "Modulate" and
// "Modulate_Blend" blitters, which it picks for such a draw: its faster blitters take no
// colour), with exactly their arithmetic, pixel for pixel:
//
//   src colour = src colour * tint colour / 255, src alpha = src alpha * tint alpha / 255;
//   blended: a colour premultiplied by its alpha (src * alpha / 255) when alpha < 255, then
//     dst = src + (255 - alpha) * dst / 255 per channel (the alpha channel too, where the
//     destination has one: ARGB8888; RGB888's top byte is written 0);
//   not blended: dst = src (alpha included, for ARGB8888).
//
// All divisions truncate. What it saves is SDL's per-pixel checks of its flags and its
// divisions: one branch-free formula for every texel, in vector registers.
//
// Rows are `*_pitch` pixels apart; src is ABGR8888 (SDL_PIXELFORMAT_RGBA32 on a little-endian
// machine: bytes R, G, B, A), dst ARGB8888 or RGB888 (the same 32-bit layout, alpha unused).
#pragma once

#include <cstdint>

namespace vel {

struct BlitTint {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

// x / 255, truncated, for 0 <= x <= 255 * 255, without a division.
inline uint32_t DivideBy255(uint32_t x) {
  return (x + 1 + (x >> 8)) >> 8;
}

void BlitTinted(const uint32_t* src, int src_pitch, uint32_t* dst, int dst_pitch, int w, int h,
                BlitTint tint, bool blend, bool dst_has_alpha);

}  // namespace vel
