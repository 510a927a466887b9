// Graphic: the base of every UI element that draws (Image, RawImage, Text).
//
//   color          tint multiplied into the element's pixels (alpha included)
//   raycastTarget  whether the element can take the pointer; an element with alpha 0 still
//                  takes it (transparent hit areas are common)
//
// Drawing is separate from the element's state: UiRenderer walks the canvases, computes each
// element's geometry, and asks the graphic to append its quads (AddQuads). Graphics draw in
// hierarchy order, parents before children, so a later sibling covers an earlier one.
#pragma once

#include <memory>
#include <optional>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/rect.h"
#include "platform/render/render_queue.h"
#include "platform/ui/ui_geometry.h"

namespace vel {

// What an element needs to know to draw itself this frame.
struct UiDrawContext {
  UiGeometry geometry;        // ScreenRect() is where the element lies on the screen
  std::optional<RectF> clip;  // screen pixels; set under a scroll view's viewport
  float alpha = 1;            // product of the CanvasGroup alphas above and on the element
};

class Graphic : public Component {
 public:
  Rgba color{1, 1, 1, 1};
  bool raycastTarget = true;

  // Appends this element's quads to `out`.
  virtual void AddQuads(const UiDrawContext& ctx, RenderQueue& out) = 0;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
  // Pushes one quad tinted by `color` and the context's alpha, with the context's clip. Skips
  // quads that cannot show: fully transparent, empty, or wholly outside the clip.
  void PushQuad(const UiDrawContext& ctx, std::shared_ptr<Texture> texture, RectF source,
                RectF dest, RenderQueue& out) const;
};

}  // namespace vel
