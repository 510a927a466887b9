// UiRenderer: turns the scene's canvases into quads for the renderer.
//
// BuildDrawList runs the layout pass, then appends (it does not clear `out`) every active
// graphic of every active canvas in draw order (ui_tree.h): canvases in ascending
// sortingOrder, objects parents before children. Quads are in screen pixels (origin
// bottom-left, y up); quads under a scroll view's viewport carry its rect as their clip.
// Fully transparent and fully clipped quads are left out. The platform renderer calls it
// after drawing the world, through the UiDrawSource interface:
//   UiRenderer ui;  platform.SetUiSource(&ui);
#pragma once

#include "platform/render/render_queue.h"
#include "platform/render/render_service.h"

namespace vel {

class Scene;

class UiRenderer : public UiDrawSource {
 public:
  void BuildDrawList(Scene& scene, int screen_w, int screen_h, RenderQueue& out) override;
};

}  // namespace vel
