/*
 * Finds where elements lie on screen by composing geometries from the top down. A canvas, or the
 * bare screen when there is none, gives the first geometry, and ChildGeometry places each object
 * inside the one before. GeometryOf gathers the ancestors on the way up and applies them in
 * reverse, since a child's place depends on its parent's. Nothing is stored, so every call works
 * through the whole chain again.
 */
#include "platform/ui/ui_geometry.h"

#include <algorithm>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace vel {

Vec2 UiGeometry::ToLocal(Vec2 screen) const {
  return {scale.x != 0 ? (screen.x - origin.x) / scale.x : 0.0f,
          scale.y != 0 ? (screen.y - origin.y) / scale.y : 0.0f};
}

// A negative scale swaps the corners, hence the min and max. A rect from -50 to 50 with origin 100
// and scale -2 has corners at 200 and 0, which gives x 0 and width 200.
RectF UiGeometry::ScreenRect() const {
  const Vec2 a = ToScreen({rect.x, rect.y});
  const Vec2 b = ToScreen({rect.xMax(), rect.yMax()});
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

// A scale of zero or less counts as 1, which keeps the divisions valid. 1920 pixels at scale 2
// make 960 canvas units.
UiGeometry CanvasGeometry(Vec2 screen_size, float scale, Vec2 origin) {
  UiGeometry g;
  const float s = scale > 0 ? scale : 1.0f;
  g.rect = {0, 0, screen_size.x / s, screen_size.y / s};
  g.origin = origin;
  g.scale = {s, s};
  g.canvasScale = s;
  return g;
}

UiGeometry CanvasGeometryOf(const Canvas& canvas, Vec2 screen_size) {
  const RectF area = canvas.AreaFor(screen_size);
  return CanvasGeometry({area.w, area.h}, canvas.ScaleFor(screen_size), {area.x, area.y});
}

UiGeometry ChildGeometry(const UiGeometry& parent, const GameObject& child) {
  // Without a RectTransform an element fills its parent.
  Vec2 anchor_min{0, 0}, anchor_max{1, 1}, pivot{0.5f, 0.5f}, size_delta, position;
  if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
    anchor_min = rt->anchorMin;
    anchor_max = rt->anchorMax;
    pivot = rt->pivot;
    size_delta = rt->sizeDelta;
    position = rt->anchoredPosition;
  }
  const RectF& p = parent.rect;
  const Vec2 box_min{p.x + p.w * anchor_min.x, p.y + p.h * anchor_min.y};
  const Vec2 box_size{p.w * (anchor_max.x - anchor_min.x), p.h * (anchor_max.y - anchor_min.y)};
  // Equal anchors give an empty box, so sizeDelta is the whole size. Anchors 0 and 1 in a parent
  // 200 wide with sizeDelta -20 give 180.
  const Vec2 size = box_size + size_delta;
  const Vec3 offset = child.localPosition();
  const Vec2 pivot_point{box_min.x + box_size.x * pivot.x + position.x + offset.x,
                         box_min.y + box_size.y * pivot.y + position.y + offset.y};
  const Vec3 local_scale = child.localScale();

  UiGeometry g;
  g.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  g.origin = parent.ToScreen(pivot_point);
  g.scale = {parent.scale.x * local_scale.x, parent.scale.y * local_scale.y};
  g.pivot = pivot;
  // Passed down unchanged while scale gathers every localScale, so the ratio of the two is the
  // scaling added below the canvas. Text stretches its texture by that ratio.
  g.canvasScale = parent.canvasScale;
  return g;
}

namespace {
// Stands in for a canvas above objects that have none.
UiGeometry ScreenGeometry(const GameObject& object) {
  // Used when the object has no engine or the input has no screen size yet.
  Vec2 screen{800, 600};
  if (Engine* engine = object.engine()) {
    const Input& in = engine->input();
    if (in.screenWidth() > 0 && in.screenHeight() > 0)
      screen = {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
  }
  return CanvasGeometry(screen, 1);
}
}  // namespace

UiGeometry ParentGeometryOf(const GameObject& object) {
  return object.parent() ? GeometryOf(*object.parent()) : ScreenGeometry(object);
}

Canvas* RootCanvasOf(const GameObject& object) {
  Canvas* found = nullptr;
  // The walk continues to the root and the last match wins, so a nested canvas never counts as the
  // root one.
  for (const GameObject* o = &object; o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

UiGeometry GeometryOf(const GameObject& object) {
  std::vector<const GameObject*> chain;  // object up to (not including) the canvas object
  const GameObject* top = nullptr;
  Canvas* canvas = RootCanvasOf(object);
  for (const GameObject* o = &object; o; o = o->parent()) {
    // Stopping before the canvas object keeps its own RectTransform and localScale out of the
    // result.
    if (canvas && o == canvas->gameObject()) {
      top = o;
      break;
    }
    chain.push_back(o);
  }
  UiGeometry g;
  if (top) {
    g = CanvasGeometryOf(*canvas, canvas->screenSize());
  } else {
    g = ScreenGeometry(object);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) g = ChildGeometry(g, **it);
  return g;
}

RectF IntersectRects(const RectF& a, const RectF& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // For spans 0 to 10 and 15 to 20 the difference is -5, which becomes width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace vel
