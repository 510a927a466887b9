/*
 * Builds one frame's UI quads in a fixed order: root canvases receive the screen size, layout
 * runs, and only then are nodes collected, so their geometry reflects that layout.
 */
#include "platform/ui/ui_renderer.h"

#include "platform/engine/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_tree.h"

namespace vel {

void UiRenderer::BuildDrawList(Scene& scene, int screen_w, int screen_h, RenderQueue& out) {
  if (screen_w <= 0 || screen_h <= 0) return;
  const Vec2 screen{static_cast<float>(screen_w), static_cast<float>(screen_h)};
  for (Canvas* canvas : RootCanvases(scene)) canvas->NoteScreenSize(screen);
  ApplyUiLayout(scene);
  for (UiNode& node : CollectUiNodes(scene, screen)) node.graphic->AddQuads(node.context, out);
}

}  // namespace vel
