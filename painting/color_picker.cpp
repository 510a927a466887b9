/*
 * Picks a colour from the picture when the pointer is held on it for a second without moving away.
 * Update runs CheckColorPicker, which times the press and calls PickColor; that samples the layer,
 * passes the colour to the tool controller and shows a ring, which a timed EraseColorPiked hides
 * again. canColorPick, which the brush also reads and writes, goes false once a press has moved or
 * picked a colour, and the release sets it again. Ativate separately starts the ring's fade-in.
 */
#include "painting/color_picker.h"

#include <algorithm>
#include <cmath>

#include "painting/mouse_inputs.h"
#include "painting/paint_bucket.h"
#include "painting/picture.h"
#include "painting/tools_control.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace vel {
namespace {

Rgba Lerp(Rgba a, Rgba b, float t) {
  return Rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
              a.a + (b.a - a.a) * t);
}

}  // namespace

const MethodTable& ColorPicker::Methods() const {
  static const MethodTable table{VEL_METHOD(ColorPicker, EraseColorPiked),
                                 VEL_METHOD(ColorPicker, Ativate)};
  return table;
}

void ColorPicker::RemapReferences(const CloneMap& map) {
  map.Remap(tools);
  map.Remap(paintBucket);
  map.Remap(colorRing);
  map.Remap(border);
  map.Remap(fill);
  map.Remap(pickAudio);
}

void ColorPicker::Start() {
  canColorPick = true;
}

void ColorPicker::Update() {
  CheckColorPicker();
  if (canAnimate) {
    // maxTimeAnimation multiplies the frame time, so it acts as a speed: a value of 2 completes
    // the fade in half a second.
    timeAnimation += maxTimeAnimation * engine().deltaTime();
    float t = std::clamp(timeAnimation, 0.0f, 1.0f);
    if (timeAnimation < 1.0f) engine().RequestFrame();  // the ring still fades in
    if (border) border->color = Lerp(initialBorderColor, finalBorderColor, t);
    if (fill) fill->color = Lerp(initialFillColor, finalFillColor, t);
  }
}

void ColorPicker::CheckColorPicker() {
  if (!tools || !tools->CanZoom() || !paintBucket || !picture) return;
  const Input& input = engine().input();
  if (auto* mouse = GetComponent<MouseInputs>(); mouse && mouse->CheckMouseMoviment(5))
    canColorPick = false;
  if (!canColorPick) {
    if (input.GetMouseButtonUp(0)) {
      // The release goes on instead of returning, so that it can reach the resets at the end of
      // the method.
      canColorPick = true;
    } else {
      timePressing = 0;
      return;
    }
  }
  if (input.activeTouchCount() >= 2) {  // a gesture; a resting hand does not count
    timePressing = 0;
    return;
  }
  if (!picture->isMouseOverImage) return;
  if (input.GetMouseButton(0) && !hasPickedColor) {
    timePressing += engine().deltaTime();
    // Summed frame time makes the hold one second long at any frame rate.
    if (timePressing >= 1.0f) {
      timePressing = 0;
      PickColor();
    }
    return;
  }
  hasPickedColor = false;
  timePressing = 0;
}

void ColorPicker::PickColor() {
  if (!picture || !tools || !paintBucket) return;
  mousePosInImage = picture->ConvertMousePos(engine());
  Rgba c;
  if (picture->has()) {
    // A sample one past the last column or row (the conversion's ceiling) reads the edge
    // pixel: Texture::GetPixel clamps.
    int x = static_cast<int>(std::ceil(mousePosInImage.x));
    // The mapped point counts rows from the other end, so the row is flipped before rounding up:
    // height 800 and y 300.4 give 499.6, then row 500.
    int y = static_cast<int>(std::ceil(static_cast<float>(picture->height()) - mousePosInImage.y));
    c = picture->colour()->GetPixel(x, y);
  }
  // Fully transparent and white pixels count as nothing to pick: the selected colour stays and no
  // ring appears.
  if (!(c.a == 0.0f || ColorsEqual(c, Rgba(1, 1, 1, 1)))) {
    canColorPick = false;
    // The offset is in screen pixels, because PlaceRing does the conversion to canvas units.
    PlaceRing(engine().input().mousePosition() + Vec2(0, 150));
    if (colorRing) colorRing->SetActive(true);
    if (fill) fill->color = c;
    Invoke(VEL_NAME(ColorPicker, EraseColorPiked), 1.0f);
    tools->SelectColor(c, true);
    if (pickAudio) pickAudio->Play();
  }
  hasPickedColor = true;
  paintBucket->hasPickedColor = true;
  paintBucket->canPaint = true;
}

void ColorPicker::PlaceRing(Vec2 screen) {
  if (!colorRing) return;
  auto* rt = colorRing->GetComponent<RectTransform>();
  if (!rt) return;
  // The ring hangs from the canvas's bottom-left corner, so its anchored position is the
  // screen point in canvas units.
  Canvas* canvas = nullptr;
  // Takes the nearest canvas above the ring; without one, screen pixels serve as canvas units.
  for (GameObject* o = colorRing->parent(); o && !canvas; o = o->parent())
    canvas = o->GetComponent<Canvas>();
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // Guards the division below. At a scale of 2, the screen point (600, 900) becomes (300, 450).
  if (scale <= 0) scale = 1;
  rt->anchorMin = rt->anchorMax = Vec2(0, 0);
  rt->anchoredPosition = Vec2(screen.x / scale, screen.y / scale);
}

void ColorPicker::EraseColorPiked() {
  // Clears only the bucket's flag; this component's own hasPickedColor is reset in
  // CheckColorPicker.
  if (paintBucket) paintBucket->hasPickedColor = false;
  if (colorRing) colorRing->SetActive(false);
}

void ColorPicker::Ativate() {
  canAnimate = true;
  if (border) {
    // The present colours become the end of the fade and the same colours at alpha 0 its start, so
    // only opacity changes. Call this while border and fill have their full colours.
    finalBorderColor = border->color;
    initialBorderColor = Rgba(finalBorderColor.r, finalBorderColor.g, finalBorderColor.b, 0);
  }
  if (fill) {
    finalFillColor = fill->color;
    initialFillColor = Rgba(finalFillColor.r, finalFillColor.g, finalFillColor.b, 0);
  }
}

}  // namespace vel
