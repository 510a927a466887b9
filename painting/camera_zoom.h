// Zooms and pans the painting scene's orthographic camera in move mode: two fingers on a
// touch device (spread to zoom in about the fingers' starting midpoint, close to zoom out,
// move together to pan), the scroll wheel elsewhere. It sits on the camera's object and moves
// that object; the camera's home is (0, 0, -10).
//
// Decisions where the behaviour was open:
// - The first measured frame of a gesture (right after a reset) only records the finger
//   distance: comparing it with 0 would zoom in by a step the fingers never made.
// - This component runs before the tool controller's step (it is created first), so on the
//   first frame without fingers it still sees move mode and resets the gesture.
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

  int minZoom = 1;
  float maxZoom = 5.25f;
  float lastTouchDistance = 0;
  float currentTouchDistance = 0;
  ToolsControl* refTools = nullptr;
  bool hasDefinedZoomPoint = false;
  Vec2 inicialZoomPoint;
  Text* debugText = nullptr;
  float timeStationary = 0;
  float maxTimeStationary = 0.5f;
  float timeStationary2 = 0;
};

}  // namespace vel
