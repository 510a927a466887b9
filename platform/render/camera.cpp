/*
 * Converts between world units and pixels for an orthographic view. Both conversions take the
 * pixel size from the same two getters, which prefer a set target over the engine's screen, and
 * scale by height alone, so they undo each other as long as size, position and target stay
 * unchanged between the calls.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace vel {
Camera* Camera::main(const Engine& engine) {
  return engine.FirstActive<Camera>();
}

void Camera::SetOrthographicSize(float size) {
  // Written as a negated test so that NaN is refused too; the old size stays.
  if (!(size > 0.0f)) {
    Log::Error("Camera: refused orthographic size " + std::to_string(size));
    return;
  }
  orthographic_size_ = size;
}

int Camera::pixelWidth() const {
  if (hasTargetSize()) return target_w_;
  // At least 1, so that a zero screen size can't cause a division by zero.
  if (Engine* engine = engineIfAny()) return std::max(1, engine->input().screenWidth());
  return 1;
}

int Camera::pixelHeight() const {
  if (hasTargetSize()) return target_h_;
  if (Engine* engine = engineIfAny()) return std::max(1, engine->input().screenHeight());
  return 1;
}

void Camera::SetTargetSize(int w, int h) {
  if (w > 0 && h > 0) {
    target_w_ = w;
    target_h_ = h;
  } else {
    target_w_ = target_h_ = 0;
  }
}

Vec3 Camera::position() const {
  return gameObject() ? gameObject()->position() : Vec3{};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 eye = position();
  const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  // With size 5 and h = 600 this is 60; at w = 800, a point one unit right of the eye lands at x =
  // 460.
  const float pixels_per_unit = h / (2.0f * orthographic_size_);
  return {(world.x - eye.x) * pixels_per_unit + w * 0.5f,
          (world.y - eye.y) * pixels_per_unit + h * 0.5f, world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec3 eye = position();
  const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  const float units_per_pixel = 2.0f * orthographic_size_ / h;
  return {(screen.x - w * 0.5f) * units_per_pixel + eye.x,
          (screen.y - h * 0.5f) * units_per_pixel + eye.y, eye.z + screen.z};
}

}  // namespace vel
