// Flood fill of the colour layer bounded by the line art: the paint bucket's kernel.
//
// Pixel format: the colour layer is Rgba32 (4 bytes a pixel, channels 0..255). The line art is
// read once into a FillMap (2 bytes a pixel). A line-art pixel is open when its alpha as a float
// in 0..1 is at most 0.01 in single precision; for 8-bit alpha (a / 255.0f) that is the bytes
// 0, 1 and 2, while 3 and above are lines.
// Row order: every array is row-major with row 0 the BOTTOM row, index = y * width + x,
// columns x in 0..width-1, rows y in 0..height-1.
//
// Which pixels a fill takes (identical to a breadth-first fill that starts with the seed in its
// queue, untested, and from every queued pixel (x, y) takes the open neighbours
// (x, y-1) if y-1 >= 1, (x, y+1) if y+1 <= height-1, (x+1, y) if x+1 <= width-1 and
// (x-1, y) if x-1 >= 1):
//   - the 4-connected open regions of rows 1..height-1 x columns 1..width-1 that touch the
//     seed's neighbours; a diagonal step is never taken, so a one-pixel diagonal line holds;
//   - row 0 and column 0 are never entered from elsewhere; only a seed in row 0 walks along
//     row 0 (and from there up into row 1), only a seed in column 0 walks along column 0;
//   - the seed itself is painted only when it is open and a neighbour that was taken can take
//     it back; a seed on a line paints every open region touching its neighbours; (0, 0) is
//     never painted.
// Every taken pixel gets the paint colour, all four channels, replacing what was there.
//
// Cost: proportional to the pixels taken plus their border, never to the picture size. Each
// FillMap cell holds either "line", "open edge pixel" (row 0, column 0) or the number of the
// last fill that took it, so one compare tells whether the current fill may take a pixel and
// no per-fill clearing is needed; only when the fill counter runs out, once every 32767 fills,
// are the cells reset in one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/rect.h"
#include "platform/engine/vec.h"

namespace vel {

// Line-art alpha at or below this is open (single precision).
inline constexpr float kOpenAlphaMax = 0.01f;
inline bool IsOpenAlpha(float alpha) {
  return alpha <= kOpenAlphaMax;
}
// The same test on an 8-bit alpha (true for 0, 1, 2).
inline bool IsOpenAlpha(uint8_t alpha) {
  return IsOpenAlpha(alpha / 255.0f);
}

// The line art as the fill sees it, with the fill's reusable working memory: built once per
// line art, then handed to every fill. The open/line layout never changes after building; the
// fills only renew their marks in it.
class FillMap {
 public:
  FillMap() = default;
  // lineArt.size() must be width * height (asserted; otherwise the map stays empty and logs).
  FillMap(std::span<const Rgba32> lineArt, int width, int height);
  // From a float line art (any alpha, thresholded exactly as above).
  static FillMap FromFloat(std::span<const Rgba> lineArt, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return cells_.empty(); }
  // (x, y) must lie inside the picture.
  bool IsOpen(int x, int y) const {
    return cells_[kPad + static_cast<size_t>(y) * width_ + x] != kLine;
  }
  // The cells plus the span stack's capacity, which the deepest fill so far has set.
  size_t MemoryBytes() const;

  // Fills are numbered 1..kFillsPerReset; the next one resets the marks in one pass.
  static constexpr int kFillsPerReset = 0x7FFF;

 private:
  friend class FloodFiller;
  static constexpr uint16_t kLine = 0xFFFF;
  static constexpr uint16_t kOpenEdge = 0xFFFE;  // open, in row 0 or column 0
  // Fill numbers stay below 0x8000 so that four cells can be tested in one 64-bit word.
  static constexpr uint16_t kLastGeneration = kFillsPerReset;
  static constexpr size_t kPad = 8;  // line cells before and after the picture
  struct Entry {
    int x1, x2, y, dy;
  };
  template <typename AlphaAt>
  void Build(int width, int height, AlphaAt alphaOpen);

  int width_ = 0, height_ = 0;
  uint16_t generation_ = 0;
  // kPad line cells, width * height cells, kPad line cells: a scan to the right stops without a
  // bounds test (the right neighbour of column W-1 is column 0 of the next row, or the padding),
  // and scans may read a block of up to kPad cells past where they stop.
  std::vector<uint16_t> cells_;
  std::vector<Entry> stack_;
};

struct FillResult {
  int pixelsWritten = 0;  // pixels that got the paint colour
  RectInt dirty;          // their bounding box; empty when none (nothing to upload)
};

// One fill from the seed (seedX, seedY), writing `paint` into every taken pixel of `colour`
// (width * height pixels, the map's size; asserted). A seed outside the picture fills nothing.
FillResult FloodFill(FillMap& map, std::span<Rgba32> colour, int seedX, int seedY, Rgba32 paint);

// --- the bucket's steps around the fill ---

struct PixelPos {
  int x = 0, y = 0;
  bool operator==(const PixelPos&) const = default;
};

// The seed of a bucket release at picture position `pos` (whole numbers, x counted from the
// picture's left edge and y from its top edge, as the pointer conversion gives them):
// column ceil(x), row ceil(height - y) - 4, four rows below the pointer.
// A row outside 0..height-1 (a release in the bottom four pixel rows, or off the picture) gives
// no seed. A column outside 0..width-1 is clamped to the nearest column: column `width` comes
// from a release in the rightmost pixel column, which must fill the region there, and a
// negative one from a collider reaching past the left edge. The seed is therefore never read
// as a pixel of a neighbouring row.
std::optional<PixelPos> BucketSeed(Vec2 pos, int width, int height);

// Whether the colour-layer pixel at the seed already has the paint colour (alpha included), in
// which case the bucket changes nothing: ColorsEqual(ToRgba(pixel), paint).
inline bool HasPaintColor(Rgba32 pixel, Rgba paint) {
  return ColorsEqual(ToRgba(pixel), paint);
}

struct BucketTapResult {
  bool seeded = false;          // the seed row lay in the picture
  PixelPos seed;                // valid when seeded
  Rgba clickedColor;            // the colour layer at the seed, when seeded
  bool alreadyPainted = false;  // the seed already had the paint colour: nothing written
  FillResult fill;
};

// The bucket's release after its undo snapshot: seed, colour test, fill. `paint` must be a byte
// colour / 255 (as the tools set it) so that the bytes written, ToRgba32(paint), hold it
// exactly. Upload `fill.dirty` afterwards; an empty rectangle means nothing changed.
BucketTapResult BucketTap(FillMap& map, std::span<Rgba32> colour, Vec2 pos, Rgba paint);

}  // namespace vel
