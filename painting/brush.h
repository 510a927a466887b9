// The brush: paints strokes with a stamp for every tool but the bucket (Pen, Crayon, Brush,
// Pencil, Spray and the eraser). The stamp is tinted with the active colour (the eraser uses
// its stamp's own colours) and blended into the colour layer at points a quarter of the stamp
// width apart along the pointer's path.
//
// Working array: the shared Picture's colour layer (its texture's own pixels); the stroke's
// points come from the picture's pointer mapping. The committed copy lastImageColors is the
// layer as it was when the last stroke ended (or at the last activation or undo); move mode
// puts it back every frame, which removes a stroke in progress. Only the rectangles a frame
// touched are copied and uploaded (the picture's changed rectangle); an idle frame uploads
// nothing.
//
// A stroke starts where the finger is: when its press was not seen (it came down on a bar, or
// while painting was off) the stroke starts at its first frame that may paint, as a press
// would, rather than joining the end of the previous stroke. A press or a stroke start over a
// UI element (a button, a bar, a dialog) starts no stroke: what a button does never reaches
// the picture. A release without a stroke under way paints nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/rect.h"
#include "platform/engine/vec.h"
#include "platform/render/sprite.h"

namespace vel {

class ColorPicker;
class Picture;
class ToolsControl;

class Brush : public ComponentOf<Brush> {
 public:
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;

  void ActivateBrush(int id);
  void SetBrushColor(Rgba32 newColor);
  // Uploads what this frame changed (nothing when nothing did).
  void ApplyBrush();
  void ColourBetween(Vec2 startPoint, Vec2 endPoint);
  void MarkPixelsToColour(Vec2 currentPos);
  bool CanPaint() const { return canPaint; }
  // Every switch-off is counted (paintOffCount), so that a delayed "painting on again" can
  // tell whether something switched painting off since it was asked for.
  void SetCanPaint(bool v) {
    if (!v) ++paintOffCount_;
    canPaint = v;
  }
  unsigned paintOffCount() const { return paintOffCount_; }
  // A stroke is under way: its start was seen and the finger has not lifted.
  bool IsStroking() const { return stroking_; }
  int ConvertCoordenatesToArrayPos(int x, int y) const;
  int BrushPosToArrayPos(int x, int y) const { return x + y * stampWidth_; }

  // Undo wrote the snapshot into the layer inside `rect`: the committed copy takes it too.
  void OnLayerRestored(const RectInt& rect);

  // Set in the scene data.
  std::vector<SpritePtr> allBrushsStamps;
  std::shared_ptr<Picture> picture;
  ToolsControl* tools = nullptr;
  ColorPicker* colorPicker = nullptr;

  SpritePtr brushStamp;
  std::vector<Rgba32> brushDefautColors;
  std::vector<Rgba32> allBrushColors;
  std::vector<Rgba32> lastImageColors;
  Vec3 initialMousePos;
  Vec3 currentPixelMousePos;
  Vec3 lastMousePos;
  Vec3 currentMousePos;
  bool canPaint = true;

 private:
  // P: the pointer's picture point, column from the left and row from the bottom.
  Vec3 PicturePoint();
  bool HasLayer() const;
  void CommitStroke();
  void RevertStroke();
  // The press step: undo snapshot, press point, first picture point, sliders hidden.
  void StartStroke(Vec2 pointer);

  int stampWidth_ = 0, stampHeight_ = 0;
  RectInt strokeDirty_;    // written since the last commit
  bool stroking_ = false;  // a stroke is under way: its start was seen and it is not released
  unsigned paintOffCount_ = 0;
};

}  // namespace vel
