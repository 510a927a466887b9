// Brush stamps: tinting a stamp and blending it into the colour layer.
//
// Pixel format: Rgba32 (channels 0..255) for the picture and the stamp.
// Row order: row-major, row 0 the BOTTOM row; picture index = y * width + x, stamp index
// = k * stampWidth + j with (j, k) the offset from the stamp's bottom-left corner.
// Centres are picture pixels as floats (x from the left, y from the bottom) and are truncated
// toward zero to (cx, cy).
//
// Footprint of a stamp w x h at (cx, cy): columns cx - w/2 .. cx + w/2 - 1 and rows
// cy - h/2 .. cy + h/2 - 1 (integer division), so an odd width or height leaves out the stamp's
// last column or row. Footprint pixels outside the picture are skipped; each remaining one
// (x, y) blends with stamp pixel (x - (cx - w/2), y - (cy - h/2)):
//   colour = (a * stamp + (255 - a) * picture) / 255 per channel, integer division,
//   alpha  = a if the picture pixel's alpha is 0, else 255          (a = the stamp's alpha).
// A stamp pixel of alpha 0 keeps the colour but makes a partly transparent pixel opaque.
//
// Every blend returns the rectangle it wrote (clipped; empty when the stamp missed the
// picture), so that a frame uploads only the union of its stamps' rectangles, and nothing when
// nothing was stamped.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/rect.h"
#include "platform/engine/vec.h"

namespace vel {

// A picture the kernels write into: pixels.size() == width * height.
struct PictureRef {
  std::span<Rgba32> pixels;
  int width = 0, height = 0;
};

// A stamp as blended: pixels.size() == width * height.
struct StampRef {
  std::span<const Rgba32> pixels;
  int width = 0, height = 0;
};

// --- tint ---

// The tinted alpha of a stamp pixel of alpha `stampAlpha`: ceil(currentAlpha / 255 * A),
// computed in single precision exactly in that order (so, for instance, 9 and 85 give 4).
inline uint8_t TintAlpha(uint8_t currentAlpha, uint8_t stampAlpha) {
  float v = std::ceil(static_cast<float>(currentAlpha) / 255.0f * static_cast<float>(stampAlpha));
  return v >= 255.0f ? 255 : static_cast<uint8_t>(v);
}

// out[i] := (tint.r, tint.g, tint.b, TintAlpha(currentAlpha, A)) where the stamp's alpha A is
// not 0, (0, 0, 0, 0) where it is. tint.a is ignored. out.size() must equal stamp.size(). The
// eraser does not tint: it blends the stamp's own pixels.
void TintStamp(std::span<const Rgba32> stamp, Rgba32 tint, uint8_t currentAlpha,
               std::span<Rgba32> out);
std::vector<Rgba32> TintedStamp(std::span<const Rgba32> stamp, Rgba32 tint, uint8_t currentAlpha);

// --- blend ---

// x / 255 for x in 0..65025 (exact).
inline uint32_t DivideBy255(uint32_t x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// One picture pixel under one stamp pixel.
inline Rgba32 BlendStampPixel(Rgba32 picture, Rgba32 stamp) {
  uint32_t a = stamp.a, na = 255 - a;
  return Rgba32(static_cast<uint8_t>(DivideBy255(a * stamp.r + na * picture.r)),
                static_cast<uint8_t>(DivideBy255(a * stamp.g + na * picture.g)),
                static_cast<uint8_t>(DivideBy255(a * stamp.b + na * picture.b)),
                picture.a == 0 ? stamp.a : uint8_t{255});
}

// The footprint of a stamp at `centre`, unclipped (may lie partly or wholly off the picture);
// empty for a non-finite or absurdly distant centre.
RectInt StampFootprint(Vec2 centre, int stampWidth, int stampHeight);

// Blends one stamp; returns the pixels written.
RectInt BlendStamp(PictureRef picture, StampRef stamp, Vec2 centre);

// Blends every stamp of the segment start -> end (stroke_path.h); returns the union of the
// stamps' rectangles.
RectInt StampSegment(PictureRef picture, StampRef stamp, Vec2 start, Vec2 end);

}  // namespace vel
