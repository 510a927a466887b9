// Zooms and pans the painting scene's orthographic camera in move mode: two fingers on a
// touch device (spread to zoom in about the fingers' starting midpoint, close to zoom out,
// move together to pan), the scroll wheel elsewhere. It sits on the camera's object and moves
// that object; the camera's home is (0, 0, -10).
//
// The pinch follows the fingers, whatever the frame rate: the size is the gesture's starting
// size times the ratio of the starting finger distance to the present one (clamped to
// minZoom..maxZoom), and the picture point that was under the fingers' midpoint when the
// gesture began is kept under their present midpoint, so spreading zooms about the fingers and
// moving them together pans, as in a photo viewer. At the home size the camera is at home.
// Resting fingers (Input's resting touches) take no part; the gesture starts afresh when a
// second active finger comes back, or when both fingers have rested for maxTimeStationary.
//
// Decisions where the behaviour was open:
// - The gesture's first frame only records the distance, the size and the point.
// - This component runs before the tool controller's step (it is created first), so on the
//   first frame without fingers it still sees move mode and resets the gesture.
// - The home size (the most zoomed-out view, maxZoom) is kHomeSize on screens of 9:16 and wider;
//   on narrower ones (9:19.5, 9:20 phones) it grows so that the view stays as wide as on 9:16
//   and the picture is never cut at its sides. It follows the screen every frame (a rotation,
//   a resized window), moving a camera that rests at home to the new home.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/vec.h"

namespace vel {

class Text;
class ToolsControl;

class CameraZoom : public ComponentOf<CameraZoom> {
 public:
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

  void CheckPinch();
  void MoveImage();
  void ZoomOrthoCamera(Vec3 zoomTowards, float amount);
  void ResetTouch();
  static Vec2 GetInitialZoomPoint(Vec2 position1, Vec2 position2) {
    return position1 - (position1 - position2) * 0.5f;
  }

  static constexpr Vec3 kHome{0, 0, -10};
  // The home size on a 9:16 screen, and the half-width of the view it gives there.
  static constexpr float kHomeSize = 5.25f;
  static constexpr float kHomeHalfWidth = kHomeSize * 9.0f / 16.0f;
  // The home size for a screen of width x height pixels: kHomeSize, or more on a screen
  // narrower than 9:16 so that the view is kHomeHalfWidth wide on each side.
  static float HomeSizeFor(int width, int height);
  // Makes maxZoom the home size of the present screen; a camera that rested at the old home is
  // put at the new one, a zoomed-in one is kept within it.
  void FollowScreen();

  int minZoom = 1;
  float maxZoom = kHomeSize;
  float lastTouchDistance = 0;
  float currentTouchDistance = 0;
  ToolsControl* refTools = nullptr;
  bool hasDefinedZoomPoint = false;
  Vec2 inicialZoomPoint;
  Text* debugText = nullptr;
  float timeStationary = 0;
  float maxTimeStationary = 0.5f;
  float timeStationary2 = 0;
  // The gesture's start: the fingers' distance (0: no gesture), the size and the picture point
  // under the midpoint.
  float startTouchDistance = 0;
  float startSize = kHomeSize;
  Vec3 startWorldPoint;
};

}  // namespace vel
