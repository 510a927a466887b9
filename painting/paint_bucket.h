// The paint bucket: on release over the picture, fills the region the line art encloses
// around the point four pixel rows below the pointer with the paint colour. It also owns the
// pointer-to-picture conversion that the brush and the colour picker use.
//
// The colour layer's texture pixels are the bucket's working array (shared with the brush:
// each tool writes into the texture's own pixels and uploads only the rectangle it changed).
// The line art is read once, at start, into an open/line mask.
#pragma once

#include <array>

#include "painting/flood_fill.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/vec.h"
#include "platform/render/sprite.h"

namespace vel {

class AudioSource;
class SpriteRenderer;
class ToolsControl;

class PaintBucket : public ComponentOf<PaintBucket> {
 public:
  void Start() override;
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

  // The pointer's picture position: x from the left edge, y from the top edge, whole numbers,
  // not clamped (0 on the top-left corner, W on the right edge, H on the bottom edge).
  Vec2 ConvertMousePos();
  int ConvertCoordenatesToArrayPos(int x, int y) const { return x + y * imageSizeInPixelsWidth; }
  // One fill at mousePosInImage.
  void Paint();

  // Set in the scene data.
  std::array<GameObject*, 3> imagePointZero{};  // top-left corner, right edge, bottom edge
  GameObject* imageToPaint = nullptr;           // the colour layer's renderer object
  SpriteRenderer* lineArtRenderer = nullptr;
  ToolsControl* tools = nullptr;
  AudioSource* fillAudio = nullptr;  // optional: played when a fill changes the picture

  Vec3 pointZero;
  float imageWidth = 0;
  float imageHeight = 0;
  int imageSizeInPixelsWidth = 1000;
  int imageSizeInPixelsHeight = 1000;
  Vec2 mousePosInImage;
  bool canPaint = true;
  bool isMouseOverImage = false;
  Rgba paintColor{1, 0, 0, 1};
  Rgba clickedColor;
  bool hasPickedColor = false;
  SpritePtr imageSprite;

 private:
  FillMap mask_;
  unsigned paintOffCount_ = 0;
};

}  // namespace vel
