/*
 * Computes the canvas scale from the screen-to-reference ratios.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace vel {

float CanvasScaler::Scale(Vec2 screen_size, Vec2 reference, float match) {
  if (screen_size.x <= 0 || screen_size.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  const float m = std::clamp(match, 0.0f, 1.0f);
  const float log_w = std::log2(screen_size.x / reference.x);
  const float log_h = std::log2(screen_size.y / reference.y);
  // With ratios 2 and 0.5 and match 0.5, the logarithms 1 and -1 meet at 0: scale 1.
  return std::exp2(log_w + (log_h - log_w) * m);
}

}  // namespace vel
