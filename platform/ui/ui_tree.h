// The walk over a scene's UI that drawing and the pointer share, and the layout pass.
//
// Order: every active, enabled root canvas (one with no canvas above it) in ascending
// sortingOrder, ties in scene order; inside a canvas, objects depth first, parents before
// children, skipping inactive subtrees; on an object, its graphics in component order. Later
// nodes are drawn over earlier ones, so the pointer hits the last node that contains it.
#pragma once

#include <vector>

#include "platform/engine/vec.h"
#include "platform/ui/graphic.h"

namespace vel {

class Canvas;
class GameObject;
class Scene;

struct UiNode {
  GameObject* object = nullptr;
  Graphic* graphic = nullptr;
  UiDrawContext context;
  bool raycastable = false;  // raycastTarget, and no CanvasGroup above blocks raycasts
};

// Every active, enabled graphic of the scene's canvases, in draw order. `screen_size` of zero
// uses each canvas's own screenSize().
std::vector<UiNode> CollectUiNodes(const Scene& scene, Vec2 screen_size);
// The root canvases in draw order.
std::vector<Canvas*> RootCanvases(const Scene& scene);
// The object of the topmost raycastable node containing `position` (screen pixels), within its
// clip; null when none.
GameObject* RaycastUi(const std::vector<UiNode>& nodes, Vec2 position);

// Layout pass: every active, enabled ContentSizeFitter and LayoutGroup under the root
// canvases, deepest objects first, and on one object the fitter before the group. So a row
// sizes itself to its children before the list around it places the rows.
void ApplyUiLayout(const Scene& scene);

}  // namespace vel
