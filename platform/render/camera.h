// An orthographic camera looking along +z at the world's x-y plane.
//
// The view is centred on the camera object's world position (x, y); z is ignored for the
// projection. orthographicSize is half the visible height in world units; the visible width is
// orthographicSize * 2 * aspect, with aspect = pixel width / pixel height of what the camera
// draws into: the window, or the off-screen target of a one-off render (see RenderService).
//
// Screen points are in pixels with the origin at the bottom-left corner and y up, like Input.
// A screen point's z is the distance in front of the camera: WorldToScreenPoint gives
// world.z - camera.z, ScreenToWorldPoint puts the world point at camera.z + screen.z.
#pragma once

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/vec.h"

namespace vel {

class Camera : public ComponentOf<Camera> {
 public:
  Camera() = default;
  // A copy (Instantiate) takes the view, not a one-off render's target size.
  Camera(const Camera& other)
      : ComponentOf<Camera>(other),
        orthographic_size_(other.orthographic_size_),
        background_(other.background_) {}

  // The first camera of `engine`, in creation order, whose object is active and which is
  // enabled; null when there is none.
  static Camera* main(const Engine& engine);

  float orthographicSize() const { return orthographic_size_; }
  // Sizes at or below zero are refused (one log line): they would flip or collapse the view.
  void SetOrthographicSize(float size);

  Rgba backgroundColor() const { return background_; }
  void SetBackgroundColor(Rgba c) { background_ = c; }

  // The pixel size the camera projects onto: the target size while one is set, else the
  // screen size of the current engine's Input (1 x 1 when unknown).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return static_cast<float>(pixelWidth()) / pixelHeight(); }

  // Makes the camera project onto a w x h target instead of the screen (w or h <= 0 returns to
  // the screen). Used by the renderer for off-screen renders.
  void SetTargetSize(int w, int h);
  bool hasTargetSize() const { return target_w_ > 0 && target_h_ > 0; }

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // World units per screen pixel at the current size.
  float unitsPerPixel() const { return 2.0f * orthographic_size_ / pixelHeight(); }

 private:
  Vec3 position() const;

  float orthographic_size_ = 5.0f;
  Rgba background_{0.19f, 0.30f, 0.47f, 1.0f};
  int target_w_ = 0, target_h_ = 0;
};

}  // namespace vel
