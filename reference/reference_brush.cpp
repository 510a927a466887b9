// Reference brush; see reference_brush.h.
#include "reference/reference_brush.h"

#include <cmath>

namespace vel::reference {

// The span must hold w * h pixels, because later indexing relies on the width and height given
// here.
void ReferenceBrush::Activate(std::span<const Rgba32> colourTexture, int w, int h) {
  width = w;
  height = h;
  allImageColors.assign(colourTexture.begin(), colourTexture.end());
  lastImageColors = allImageColors;
}

void ReferenceBrush::SetStamp(std::span<const Rgba32> stamp, int w, int h) {
  stampWidth = w;
  stampHeight = h;
  brushDefautColors.assign(stamp.begin(), stamp.end());
  allBrushColors = brushDefautColors;
}

void ReferenceBrush::SetBrushColor(Rgba32 newColor, uint8_t currentAlpha) {
  if (brushDefautColors.empty()) return;
  // Starts again from the stamp's own pixels, so repeated calls do not compound the alpha.
  allBrushColors = brushDefautColors;
  for (Rgba32& p : allBrushColors) {
    if (p.a != 0) {
      // Rounding up keeps a faint stamp pixel from vanishing: at currentAlpha 128, a stamp alpha
      // of 1 stays 1, and 200 becomes 101.
      float alpha = std::ceil(static_cast<float>(currentAlpha) / 255.0f * static_cast<float>(p.a));
      p = Rgba32(newColor.r, newColor.g, newColor.b, static_cast<uint8_t>(alpha));
    } else {
      p = Rgba32(0, 0, 0, 0);
    }
  }
}

void ReferenceBrush::ColourBetween(Vec2 startPoint, Vec2 endPoint) {
  if (stampWidth <= 0) return;  // the step would be 0: no stamp to place
  float d = Vec2::Distance(startPoint, endPoint);
  float w = static_cast<float>(stampWidth);
  // A stamp 40 wide moves 10 pixels at a time, so a segment of 25 pixels has a step of 0.4 and
  // stamps at t = 0, 0.4 and 0.8. With equal points d is 0 and the step is infinite, which ends
  // the loop after one stamp.
  float step = 1.0f / (d / (w * 0.25f));
  float t = 0.0f;
  do {
    Vec2 p(startPoint.x + (endPoint.x - startPoint.x) * t,
           startPoint.y + (endPoint.y - startPoint.y) * t);
    MarkPixelsToColour(p);
    t += step;
  } while (t <= 1.0f);
}

void ReferenceBrush::MarkPixelsToColour(Vec2 currentPos) {
  ++stampsPlaced;
  int cx = static_cast<int>(currentPos.x);
  int cy = static_cast<int>(currentPos.y);
  // The upper bounds are exclusive: a stamp 40 wide at cx = 100 covers columns 80 to 119.
  int x0 = cx - stampWidth / 2, x1 = cx + stampWidth / 2;
  int y0 = cy - stampHeight / 2, y1 = cy + stampHeight / 2;
  for (int x = x0; x < x1; ++x) {
    for (int y = y0; y < y1; ++y) {
      if (x < 0 || x > width - 1 || y < 0 || y > height - 1) continue;
      Rgba32 I = allImageColors[ConvertCoordenatesToArrayPos(x, y)];
      Rgba32 B = allBrushColors[BrushPosToArrayPos(x - x0, y - y0)];
      int a = B.a;
      // The weights a and 255 - a add up to 255, so each result stays within 0..255 and the casts
      // below lose nothing.
      int red = (a * B.r + (255 - a) * I.r) / 255;
      int green = (a * B.g + (255 - a) * I.g) / 255;
      int blue = (a * B.b + (255 - a) * I.b) / 255;
      // A pixel with alpha 0 takes the stamp's alpha; one that already has some goes to 255, so
      // overlapping stamps build up to opaque.
      int alpha = I.a == 0 ? a : 255;
      MarkPixelToChange(x, y,
                        Rgba32(static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                               static_cast<uint8_t>(blue), static_cast<uint8_t>(alpha)));
    }
  }
}

void ReferenceBrush::MarkPixelToChange(int x, int y, Rgba32 newImageColor) {
  int index = ConvertCoordenatesToArrayPos(x, y);
  if (index >= 0 && index < static_cast<int>(allImageColors.size())) {
    allImageColors[index] = newImageColor;
  }
}

void ReferenceBrush::ApplyBrush(std::vector<Rgba32>& texture) const {
  texture.resize(allImageColors.size());
  for (size_t i = 0; i < allImageColors.size(); ++i) texture[i] = allImageColors[i];
}

}  // namespace vel::reference
