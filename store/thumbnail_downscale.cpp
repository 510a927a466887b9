/*
 * Shrinks a pixel array by a whole factor and works out which factor fits given bounds. One
 * rounded-up division, ReducedSide, serves both jobs: it turns a bound into a factor and a factor
 * into an output size. DownscaleBox reads the source once in row order, gathering one running sum
 * per output column, and writes an output row after each band of source rows.
 */
#include "store/thumbnail_downscale.h"

#include <cstdint>

namespace vel {

int ReducedSide(int side, int factor) {
  if (side <= 0 || factor <= 0) return 0;
  return (side + factor - 1) / factor;
}

int ThumbnailFactor(int width, int height, int maxWidth, int maxHeight) {
  if (width <= 0 || height <= 0 || maxWidth <= 0 || maxHeight <= 0) return 0;
  const int fx = ReducedSide(width, maxWidth);  // smallest f with ceil(width / f) <= maxWidth
  const int fy = ReducedSide(height, maxHeight);
  // The tighter side decides: 1024 x 1285 within 300 x 300 needs 4 across and 5 down, and 5 gives
  // 205 x 257.
  return fx > fy ? fx : fy;
}

std::vector<Rgba32> DownscaleBox(std::span<const Rgba32> pixels, int width, int height,
                                 int factor) {
  if (width <= 0 || height <= 0 || factor <= 0) return {};
  if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return {};
  const int outW = ReducedSide(width, factor);
  const int outH = ReducedSide(height, factor);
  std::vector<Rgba32> out(static_cast<size_t>(outW) * static_cast<size_t>(outH));
  // One output row at a time: sums over the block rows, per output column.
  struct Sum {
    uint64_t r = 0, g = 0, b = 0, a = 0, n = 0;
  };
  std::vector<Sum> sums(static_cast<size_t>(outW));
  for (int oy = 0; oy < outH; ++oy) {
    for (Sum& s : sums) s = {};
    const int y0 = oy * factor;
    const int y1 = y0 + factor < height ? y0 + factor : height;
    for (int y = y0; y < y1; ++y) {
      const Rgba32* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
      for (int x = 0; x < width; ++x) {
        const Rgba32 p = row[x];
        Sum& s = sums[static_cast<size_t>(x / factor)];
        s.r += uint64_t{p.r} * p.a;
        s.g += uint64_t{p.g} * p.a;
        s.b += uint64_t{p.b} * p.a;
        s.a += p.a;
        ++s.n;
      }
    }
    Rgba32* dst = out.data() + static_cast<size_t>(oy) * static_cast<size_t>(outW);
    for (int ox = 0; ox < outW; ++ox) {
      const Sum& s = sums[static_cast<size_t>(ox)];
      Rgba32 q{0, 0, 0, 0};
      if (s.a > 0) {
        // Adding half the divisor rounds to nearest. Red 200 at alpha 255 beside a fully
        // transparent pixel gives (51000 + 127) / 255 = 200, while alpha, divided by the pixel
        // count, becomes (255 + 1) / 2 = 128.
        q.r = static_cast<uint8_t>((s.r + s.a / 2) / s.a);
        q.g = static_cast<uint8_t>((s.g + s.a / 2) / s.a);
        q.b = static_cast<uint8_t>((s.b + s.a / 2) / s.a);
        q.a = static_cast<uint8_t>((s.a + s.n / 2) / s.n);
      }
      dst[ox] = q;
    }
  }
  return out;
}

}  // namespace vel
