// An off-picture area: a collider outside the picture (under the tool bars) over which a
// press must not paint. Entering it switches painting off for the brush and the bucket;
// leaving it switches painting on for both, whatever it was before.
//
// The area can follow a screen-space UI element (`cover`, e.g. a tool bar): after every frame
// its collider is placed over that element's screen rectangle through the main camera, so it
// keeps covering the bar while the camera zooms and pans. The area sits between the camera and
// the picture, so it is the topmost collider where both lie under the pointer.
//
// An area over something that switches painting off and back on by its own timing (a dialog,
// the parental gate, the zoom tutorial) only blocks: `allowPaintOnExit` false, so that the
// pointer leaving it (or it hiding) does not bring painting back before that timing does.
#pragma once

#include "platform/engine/component.h"
#include "platform/render/pointer_hover_receiver.h"

namespace vel {

class Brush;
class PaintBucket;
class RectTransform;

class OffScreen : public ComponentOf<OffScreen>, public PointerHoverReceiver {
 public:
  void OnMouseEnter() override;
  void OnMouseExit() override;
  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override {
    map.Remap(brushScript);
    map.Remap(bucketScript);
    map.Remap(cover);
  }

  Brush* brushScript = nullptr;
  PaintBucket* bucketScript = nullptr;
  RectTransform* cover = nullptr;  // optional
  float depth = -1;                // world z of the area, in front of the picture at 0
  bool allowPaintOnExit = true;
};

}  // namespace vel
