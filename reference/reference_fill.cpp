// Reference bucket; see reference_fill.h.
#include "reference/reference_fill.h"

#include <algorithm>
#include <cmath>

namespace vel::reference {

// The vector serves as the queue: i is its front and nothing is removed, so queueBytes reflects
// every pixel queued during the fill.
ReferenceFillStats ColorPixels(std::vector<Rgba>& allImagesPixels,
                               const std::vector<Rgba>& allLineArtPixels, int width, int height,
                               int currentLine, int currentHeigth, Rgba paintColor) {
  ReferenceFillStats stats;
  std::vector<Rgba> copy = allLineArtPixels;
  // Alpha 1 makes a taken pixel fail the open test in visit(), so the copy is both the wall map
  // and the record of visited pixels.
  Rgba marker(paintColor.r, paintColor.g, paintColor.b, 1);
  std::vector<InfoPixels> queue;
  // The seed is queued without being tested or painted. An open seed is painted when a neighbour
  // visits it back; a seed on a line still spreads to open neighbours.
  queue.push_back(CreateNewInfoPixel(currentLine, currentHeigth));
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  auto visit = [&](int x, int y) {
    size_t n = static_cast<size_t>(y) * width + x;
    // Only the line art stops the fill, not paint already in the colour layer. A byte alpha of 2
    // is 0.0078 and open; 3 is 0.0118 and a wall.
    if (copy[n].a <= 0.01f) {
      copy[n] = marker;
      allImagesPixels[n] = paintColor;
      queue.push_back(CreateNewInfoPixel(x, y));
      ++stats.pixelsWritten;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  };
  for (size_t i = 0; i < queue.size(); ++i) {
    // Copied, not referenced, because visit() may reallocate the queue.
    InfoPixels p = queue[i];
    // Steps down and left stop at 1, so row 0 or column 0 is taken only when the seed itself lies
    // in it.
    if (p.y - 1 >= 1) visit(p.x, p.y - 1);
    if (p.y + 1 <= height - 1) visit(p.x, p.y + 1);
    if (p.x + 1 <= width - 1) visit(p.x + 1, p.y);
    if (p.x - 1 >= 1) visit(p.x - 1, p.y);
  }
  // The extremes are inclusive, hence the + 1: columns 3 to 7 give a width of 5.
  if (stats.pixelsWritten > 0) stats.dirty = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  stats.markingCopyBytes = copy.capacity() * sizeof(Rgba);
  stats.queueBytes = queue.capacity() * sizeof(InfoPixels);
  return stats;
}

void ReferenceBucket::Start(std::span<const Rgba32> lineArtTexture, int w, int h) {
  width = w;
  height = h;
  allLineArtPixels.assign(lineArtTexture.size(), Rgba());
  for (size_t i = 0; i < lineArtTexture.size(); ++i)
    allLineArtPixels[i] = ToRgba(lineArtTexture[i]);
}

void ReferenceBucket::StartFromFloat(std::vector<Rgba> lineArt, int w, int h) {
  width = w;
  height = h;
  allLineArtPixels = std::move(lineArt);
}

// Needed along with Start() or StartFromFloat() before Paint(), which indexes this array by their
// width.
void ReferenceBucket::Activate(std::span<const Rgba32> colourTexture) {
  std::vector<Rgba> pixels(colourTexture.size());
  for (size_t i = 0; i < colourTexture.size(); ++i) pixels[i] = ToRgba(colourTexture[i]);
  allImagesPixels = std::move(pixels);
}

bool ReferenceBucket::Paint(Vec2 mousePosInImage, std::vector<Rgba32>& texture) {
  lastFill = {};
  int column = static_cast<int>(std::ceil(mousePosInImage.x));
  // Turns y around: with height 100, a y of 20.5 gives ceil(79.5) - 4 = 76.
  int row = static_cast<int>(std::ceil(static_cast<float>(height) - mousePosInImage.y)) - 4;
  if (row < 0 || row > height - 1) return false;
  column = std::clamp(column, 0, width - 1);
  clickedColor = allImagesPixels[static_cast<size_t>(row) * width + column];
  if (ColorsEqual(paintColor, clickedColor)) return false;
  lastFill = ColorPixels(allImagesPixels, allLineArtPixels, width, height, column, row, paintColor);
  // The upload: the whole array into the texture, each float channel to a byte.
  texture.resize(allImagesPixels.size());
  for (size_t i = 0; i < allImagesPixels.size(); ++i) texture[i] = ToRgba32(allImagesPixels[i]);
  return true;
}

}  // namespace vel::reference
