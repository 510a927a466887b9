// The paint bucket: on release over the picture, fills the region the line art encloses
// around the point four pixel rows below the pointer with the paint colour.
//
// It works on the shared Picture: the fill writes into the colour layer's own pixels, seeded
// through the picture's line-art mask at the picture's pointer position, and uploads only the
// rectangle it changed.
#pragma once

#include <memory>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/vec.h"

namespace vel {

class AudioSource;
class Picture;
class ToolsControl;

class PaintBucket : public ComponentOf<PaintBucket> {
 public:
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

  void ActivatePaintBucket();
  void SetBucketColor(Rgba color) { paintColor = color; }
  bool CanPaint() const { return canPaint; }
  // Every switch-off is counted, as the brush does (see Brush::SetCanPaint).
  void SetCanPaint(bool v) {
    if (!v) ++paintOffCount_;
    canPaint = v;
  }
  unsigned paintOffCount() const { return paintOffCount_; }

  // One fill at the picture's last pointer position (Picture::mousePosInImage).
  void Paint();

  // Set in the scene data.
  std::shared_ptr<Picture> picture;
  ToolsControl* tools = nullptr;
  AudioSource* fillAudio = nullptr;  // optional: played when a fill changes the picture

  bool canPaint = true;
  Rgba paintColor{1, 0, 0, 1};
  Rgba clickedColor;
  bool hasPickedColor = false;

 private:
  unsigned paintOffCount_ = 0;
};

}  // namespace vel
