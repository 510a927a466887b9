// The eyedropper: holding the pointer still on the picture for one second, with any tool,
// makes the colour under it the active colour and shows the colour ring 150 screen pixels
// above the pointer for one second. Only at the levels that allow zooming. Whether the pointer
// moved comes from the MouseInputs on the same object.
#pragma once

#include <memory>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/vec.h"

namespace vel {

class AudioSource;
class Image;
class PaintBucket;
class Picture;
class RectTransform;
class ToolsControl;

class ColorPicker : public ComponentOf<ColorPicker> {
 public:
  void Start() override;
  void Update() override;
  const MethodTable& Methods() const override;
  void RemapReferences(const CloneMap& map) override;

  void CheckColorPicker();
  void PickColor();
  void EraseColorPiked();
  void Ativate();
  bool HasPickedColor() const { return hasPickedColor; }

  // Set in the scene data.
  std::shared_ptr<Picture> picture;  // the colour sampled, the pointer's picture position
  ToolsControl* tools = nullptr;
  PaintBucket* paintBucket = nullptr;  // told that the release ending a pick is no fill
  GameObject* colorRing = nullptr;     // screen-space UI object holding border and fill
  Image* border = nullptr;
  Image* fill = nullptr;
  AudioSource* pickAudio = nullptr;  // optional: a small blip when a colour is taken

  float timePressing = 0;
  bool canColorPick = true;
  bool hasPickedColor = false;
  Vec2 mousePosInImage;

  bool canAnimate = false;
  float timeAnimation = 0;
  float maxTimeAnimation = 1;
  Rgba initialBorderColor, finalBorderColor, initialFillColor, finalFillColor;

 private:
  void PlaceRing(Vec2 screen);
};

}  // namespace vel
