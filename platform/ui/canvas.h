// Canvas: the root of a screen-space overlay of UI elements, drawn over the world.
//
// The canvas covers the whole screen, or with maxAspect set a centred column of the screen no
// wider than maxAspect x its height (a portrait layout kept whole on a landscape tablet, the
// world showing at its sides); its size in canvas units is that area's size divided by its
// scale, which a CanvasScaler on the same object sets for the area (1 without one). Canvases are
// drawn in ascending sortingOrder (ties: scene order), so the highest one is on top and gets the
// pointer first. A Canvas below another canvas counts as a plain element of the outer one.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/rect.h"
#include "platform/engine/vec.h"

namespace vel {

class Canvas : public ComponentOf<Canvas> {
 public:
  int sortingOrder = 0;
  float maxAspect = 0;  // width / height; 0: the whole screen

  // The part of a screen of `screen_size` pixels that the canvas covers, in screen pixels.
  RectF AreaFor(Vec2 screen_size) const;

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The screen in pixels: the input's screen size when the window has set it, else the size
  // the renderer last drew with, else the scaler's reference resolution (or 800 x 600).
  Vec2 screenSize() const;
  // The canvas rect size in canvas units.
  Vec2 size() const;
  float ScaleFor(Vec2 screen_size) const;

  // The renderer's size, remembered for screenSize() while the input has none.
  void NoteScreenSize(Vec2 size) { last_screen_size_ = size; }

 private:
  Vec2 last_screen_size_;
};

}  // namespace vel
