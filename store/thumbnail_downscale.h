// Thumbnail downscale: a picture pixel array reduced by a whole factor with a box filter.
//
// Pixels: Rgba32, straight (not premultiplied) alpha, row-major, row 0 the bottom row,
// index = y * width + x (the picture pixel array convention). The output follows the same
// convention.
//
// Each output pixel (ox, oy) is the mean of the source block x in [ox*f, ox*f + f),
// y in [oy*f, oy*f + f), cut short at the right and top edges (the last column and row of
// blocks may be narrower). Colours are weighted by alpha, so the colour of transparent pixels
// never bleeds into their neighbours: alpha is the plain mean of the block's alphas, each
// colour channel the alpha-weighted mean of its values (0 when the whole block is
// transparent), both rounded to the nearest byte. A block of one colour gives that colour
// back exactly.
#pragma once

#include <span>
#include <vector>

#include "platform/engine/color.h"

namespace vel {

// The smallest whole factor f >= 1 that fits the reduced picture, ceil(width / f) by
// ceil(height / f), within maxWidth x maxHeight. 0 for an empty picture or bounds below 1.
int ThumbnailFactor(int width, int height, int maxWidth, int maxHeight);

// The size of the reduction by `factor`: ceil(width / factor) x ceil(height / factor).
int ReducedSide(int side, int factor);

// `pixels` (width * height of them) reduced by `factor` (>= 1). Empty when the sizes do not
// match the array or a value is out of range.
std::vector<Rgba32> DownscaleBox(std::span<const Rgba32> pixels, int width, int height, int factor);

}  // namespace vel
