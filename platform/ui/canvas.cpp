/*
 * Works out the screen area a canvas covers, its scale and its size in canvas units. The scaler is
 * given the area from AreaFor, not the whole screen.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/canvas_scaler.h"

namespace vel {

RectF Canvas::AreaFor(Vec2 screen_size) const {
  // A screen of no height, or one already narrow enough, is covered whole.
  if (maxAspect <= 0 || screen_size.y <= 0 || screen_size.x <= screen_size.y * maxAspect)
    return {0, 0, screen_size.x, screen_size.y};
  const float w = std::floor(screen_size.y * maxAspect);
  // For 2000 x 1000 and maxAspect 0.75 the column is 750 wide and starts at 625; flooring keeps
  // both on whole pixels.
  return {std::floor((screen_size.x - w) / 2), 0, w, screen_size.y};
}

float Canvas::ScaleFor(Vec2 screen_size) const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1;
  const RectF area = AreaFor(screen_size);
  return scaler->ScaleFor({area.w, area.h});
}

float Canvas::scaleFactor() const {
  return ScaleFor(screenSize());
}

Vec2 Canvas::screenSize() const {
  if (const Engine* engine = engineIfAny()) {
    const Input& in = engine->input();
    if (in.screenWidth() > 0 && in.screenHeight() > 0)
      return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
  }
  if (last_screen_size_.x > 0 && last_screen_size_.y > 0) return last_screen_size_;
  if (const CanvasScaler* scaler = GetComponent<CanvasScaler>()) return scaler->referenceResolution;
  return {800, 600};
}

Vec2 Canvas::size() const {
  // Read once, so scale and area describe the same screen.
  const Vec2 screen = screenSize();
  const float s = ScaleFor(screen);
  const RectF area = AreaFor(screen);
  return {area.w / s, area.h / s};
}

}  // namespace vel
