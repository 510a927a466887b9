// Generated line arts for the painting kernels' tests and benchmarks.
//
// Pixel format: Rgba32; a line pixel is opaque black (0, 0, 0, 255) unless a generator varies the
// alpha, an open pixel transparent (0, 0, 0, 0). Row order: row-major, row 0 the BOTTOM row,
// index = y * width + x.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/color.h"

namespace vel::reference {

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgba32> pixels;

  Picture() = default;
  Picture(int w, int h, Rgba32 fill = {}) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  Rgba32& at(int x, int y) { return pixels[size_t(y) * width + x]; }
  const Rgba32& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

inline constexpr Rgba32 kLinePixel{0, 0, 0, 255};
inline constexpr Rgba32 kOpenPixel{0, 0, 0, 0};

// A small line art drawn as text, the FIRST string being the TOP row: '#' a line pixel, '.' an
// open one, a digit d a black pixel of alpha d (so '2' is open and '3' a line).
Picture LineArtFromRows(const std::vector<std::string>& rowsTopDown);

// Square cells of `pitch` pixels separated by lines `line` pixels thick (a line along the left
// and bottom edges of every cell; the right and top picture edges stay open).
Picture CellGrid(int width, int height, int pitch, int line);

// A colouring page: a frame `line` pixels thick near the edges and a few shapes (rings,
// a rectangle with a cell band, a diagonal) inside it, leaving one large background region
// that covers most of the picture.
Picture ColouringPage(int width, int height, int line = 6);

// Rings of `thickness` pixels every `spacing` pixels around the centre.
Picture ConcentricRings(int width, int height, int spacing, int thickness);

// A maze of one-pixel corridors and one-pixel walls, every corridor cell reachable: the worst
// case for a span fill (spans one pixel long).
Picture Maze(int width, int height, uint32_t seed);

// Random line blobs and scattered line pixels of assorted alphas (lines 3..255, open 0..2).
Picture RandomBlobs(int width, int height, uint32_t seed);

}  // namespace vel::reference
