// Plain reference version of the brush: the stamp tint, the stamp positions of a segment, the
// per-pixel blend with its bounds tests, and the upload of the whole working array on every
// frame. Kept to check the fast kernels (painting/stamp_blend.h, painting/stroke_path.h)
// against and to measure them by; not used by the app.
//
// Pixel format: Rgba32 (channels 0..255) for the picture and the stamp. Row order: row-major,
// row 0 the BOTTOM row; picture index = y * W + x, stamp index = k * stampWidth + j.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/vec.h"

namespace vel::reference {

class ReferenceBrush {
 public:
  // The working array and the committed copy, read from the colour-layer texture.
  void Activate(std::span<const Rgba32> colourTexture, int width, int height);
  // The stamp's own pixels (brushDefautColors); the blended pixels start untinted.
  void SetStamp(std::span<const Rgba32> stamp, int stampWidth, int stampHeight);
  // Tints a fresh copy of the stamp: A != 0 -> (r, g, b, ceil(currentAlpha / 255 * A)),
  // A == 0 -> (0, 0, 0, 0).
  void SetBrushColor(Rgba32 newColor, uint8_t currentAlpha);
  // The eraser: the stamp's own colours and alpha.
  void UseStampUntinted() { allBrushColors = brushDefautColors; }

  // Stamps from startPoint to endPoint every stampWidth / 4 pixels.
  void ColourBetween(Vec2 startPoint, Vec2 endPoint);
  // One stamp centred on currentPos (truncated toward zero).
  void MarkPixelsToColour(Vec2 currentPos);
  void MarkPixelToChange(int x, int y, Rgba32 newImageColor);
  // The per-frame upload: the whole working array into `texture`.
  void ApplyBrush(std::vector<Rgba32>& texture) const;
  // End of a stroke: the committed copy takes the working array.
  void Commit() { lastImageColors = allImageColors; }

  int BrushPosToArrayPos(int x, int y) const { return x + y * stampWidth; }
  int ConvertCoordenatesToArrayPos(int x, int y) const { return x + y * width; }

  int width = 0, height = 0;
  int stampWidth = 0, stampHeight = 0;
  std::vector<Rgba32> allImageColors, lastImageColors;
  std::vector<Rgba32> brushDefautColors, allBrushColors;
  int stampsPlaced = 0;
};

}  // namespace vel::reference
