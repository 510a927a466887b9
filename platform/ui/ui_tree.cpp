/*
 * Flattens the canvases of a scene into one list of graphics, and runs the layout pass over the
 * same canvases. Walk carries geometry, clip, alpha and raycast blocking down from parent to child
 * and appends nodes in draw order; RaycastUi reads that list from the back. Geometry is worked out
 * during the walk, so ApplyUiLayout has to run before CollectUiNodes for its changes to show in
 * the nodes.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>
#include <optional>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"

namespace vel {
namespace {

void FindCanvases(GameObject* o, std::vector<Canvas*>& out) {
  // Checking the object's own flag is enough, because the search starts at the scene roots and
  // never goes below an inactive object.
  if (!o->activeSelf() || o->isDestroyed()) return;
  if (Canvas* c = o->GetComponent<Canvas>()) {
    if (c->enabled()) out.push_back(c);
    return;  // a switched-off canvas hides its subtree; canvases below are plain elements
  }
  for (const auto& child : o->children()) FindCanvases(child.get(), out);
}

struct WalkState {
  std::vector<UiNode>* out;
  std::vector<const GameObject*> viewports;  // objects whose rect clips their subtree
};

// Clip, alpha and blocks are passed by value, so what one subtree changes does not leak into its
// siblings. The viewport list is shared, because a scroll view names an object that is reached
// later.
void Walk(GameObject* o, const UiGeometry& geometry, std::optional<RectF> clip, float alpha,
          bool blocks, WalkState& state) {
  for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // Groups multiply down the tree, so 0.5 inside 0.5 draws at 0.25. Once one group turns blocks
    // off, no group further down can turn it on again.
    alpha *= g->alpha;
    blocks = blocks && g->blocksRaycasts;
  }
  for (const ScrollRect* s : o->GetComponents<ScrollRect>())
    if (const GameObject* v = s->viewportObject()) state.viewports.push_back(v);
  // This test follows the ScrollRect loop so that an object can be its own viewport. The clip
  // covers the viewport's own graphics as well as its children, and nested viewports narrow it
  // further.
  if (std::find(state.viewports.begin(), state.viewports.end(), o) != state.viewports.end()) {
    const RectF r = geometry.ScreenRect();
    clip = clip ? IntersectRects(*clip, r) : r;
  }
  for (const auto& c : o->components()) {
    auto* graphic = dynamic_cast<Graphic*>(c.get());
    if (!graphic || !graphic->enabled()) continue;
    UiNode node;
    node.object = o;
    node.graphic = graphic;
    node.context = {geometry, clip, alpha};
    node.raycastable = graphic->raycastTarget && blocks;
    state.out->push_back(std::move(node));
  }
  for (const auto& child : o->children()) {
    if (!child->activeSelf() || child->isDestroyed()) continue;
    Walk(child.get(), ChildGeometry(geometry, *child), clip, alpha, blocks, state);
  }
}

void FindLayout(GameObject* o, int depth, std::vector<std::pair<int, GameObject*>>& out) {
  bool has = false;
  for (const auto& c : o->components())
    if ((dynamic_cast<LayoutGroup*>(c.get()) || dynamic_cast<ContentSizeFitter*>(c.get())) &&
        c->enabled())
      has = true;
  // Depth counts from the canvas object at 0, and ApplyUiLayout sorts by it.
  if (has) out.emplace_back(depth, o);
  for (const auto& child : o->children())
    if (child->activeSelf() && !child->isDestroyed()) FindLayout(child.get(), depth + 1, out);
}

}  // namespace

std::vector<Canvas*> RootCanvases(const Scene& scene) {
  std::vector<Canvas*> canvases;
  for (const auto& root : scene.roots()) FindCanvases(root.get(), canvases);
  // A stable sort keeps canvases of equal sortingOrder in the order they were found.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

std::vector<UiNode> CollectUiNodes(const Scene& scene, Vec2 screen_size) {
  std::vector<UiNode> nodes;
  WalkState state{&nodes, {}};
  for (Canvas* canvas : RootCanvases(scene)) {
    const Vec2 screen =
        (screen_size.x > 0 && screen_size.y > 0) ? screen_size : canvas->screenSize();
    state.viewports.clear();
    Walk(canvas->gameObject(), CanvasGeometryOf(*canvas, screen), std::nullopt, 1, true, state);
  }
  return nodes;
}

GameObject* RaycastUi(const std::vector<UiNode>& nodes, Vec2 p) {
  // Later nodes are drawn on top, so the first match from the back is the visible one. Nodes that
  // are not raycastable let the pointer through to what lies behind them.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!it->raycastable) continue;
    if (!it->context.geometry.ScreenRect().Contains(p.x, p.y)) continue;
    if (it->context.clip && !it->context.clip->Contains(p.x, p.y)) continue;
    return it->object;
  }
  return nullptr;
}

void ApplyUiLayout(const Scene& scene) {
  std::vector<std::pair<int, GameObject*>> found;
  for (Canvas* canvas : RootCanvases(scene)) FindLayout(canvas->gameObject(), 0, found);
  // Deepest first: a row at depth 3 is laid out before the list at depth 2 that holds it. Objects
  // of equal depth keep their tree order.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, o] : found) {
    for (ContentSizeFitter* f : o->GetComponents<ContentSizeFitter>())
      if (f->enabled()) f->Apply();
    for (LayoutGroup* g : o->GetComponents<LayoutGroup>())
      if (g->enabled()) g->Apply();
  }
}

}  // namespace vel
