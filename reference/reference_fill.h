// Plain reference version of the paint bucket: float arrays, a fresh marking copy of the line art
// per fill, a growable queue of pixel pairs read from the front, breadth-first exactly as the
// algorithm is stated, and a whole-array upload after each fill. Kept to check the fast kernel
// (painting/flood_fill.h) against and to measure it by; not used by the app.
//
// Pixel format: Rgba (four floats in 0..1) for the colour layer and the line art; the simulated
// colour-layer texture is Rgba32. Row order: row-major, row 0 the BOTTOM row,
// index = y * width + x.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/rect.h"
#include "platform/engine/vec.h"

namespace vel::reference {

// One pixel of the picture: column x, row y.
struct InfoPixels {
  int x = 0, y = 0;
};
inline InfoPixels CreateNewInfoPixel(int x, int y) {
  return {x, y};
}

struct ReferenceFillStats {
  int pixelsWritten = 0;  // pixels taken (the seed counts once even if queued twice)
  RectInt dirty;          // bounding box of the pixels taken
  size_t markingCopyBytes = 0;
  size_t queueBytes = 0;  // the queue's capacity at the end of the fill
};

// The fill proper from seed column `currentLine` and row `currentHeigth` (inside the picture).
ReferenceFillStats ColorPixels(std::vector<Rgba>& allImagesPixels,
                               const std::vector<Rgba>& allLineArtPixels, int width, int height,
                               int currentLine, int currentHeigth, Rgba paintColor);

// The bucket's arrays and its release step (after the undo snapshot, which the caller takes).
class ReferenceBucket {
 public:
  // Reads the line-art texture as a new Rgba array (each byte / 255).
  void Start(std::span<const Rgba32> lineArtTexture, int width, int height);
  // For line arts whose alpha is not a byte (threshold tests).
  void StartFromFloat(std::vector<Rgba> lineArt, int width, int height);
  // Reads the colour-layer texture as a new Rgba array.
  void Activate(std::span<const Rgba32> colourTexture);
  void SetBucketColor(Rgba color) { paintColor = color; }

  // The release at picture position `mousePosInImage`: seed four rows below the pointer, the
  // colour test, the fill and the upload of the whole array into `texture` (converted with
  // ToRgba32). A seed column outside 0..W-1 is clamped to the nearest column, as the app
  // decides. Returns true when it filled (and uploaded).
  bool Paint(Vec2 mousePosInImage, std::vector<Rgba32>& texture);

  int width = 0, height = 0;
  std::vector<Rgba> allLineArtPixels;
  std::vector<Rgba> allImagesPixels;
  Rgba paintColor{1, 0, 0, 1};
  Rgba clickedColor;
  ReferenceFillStats lastFill;
};

}  // namespace vel::reference
