// Plain reference version of the undo snapshot: at each fill and each brush press the colour
// layer is read twice as new arrays, once as Rgba (floats) and once as Rgba32; undo writes
// the Rgba32 copy back and copies it, element by element, into the tools' arrays.
//
// Pixel format: Rgba (0..1) and Rgba32 (0..255). Row order: row-major, row 0 the BOTTOM row,
// index = y * width + x.
#pragma once

#include <span>
#include <vector>

#include "platform/engine/color.h"

namespace vel::reference {

struct ReferenceSnapshot {
  std::vector<Rgba> prevImageColors;
  std::vector<Rgba32> prevImageColors32;

  // Two full reads of the texture into new arrays.
  void Save(std::span<const Rgba32> texture);
  // Undo: the texture takes prevImageColors32, the brush's arrays a copy of it and the bucket's
  // float array a copy of prevImageColors.
  void Restore(std::vector<Rgba32>& texture, std::vector<Rgba32>& brushWorking,
               std::vector<Rgba32>& brushCommitted, std::vector<Rgba>& bucketPixels) const;
};

}  // namespace vel::reference
