/*
 * Answers geometry queries and turns wanted sizes into anchor-relative fields. The queries compute
 * through GeometryOf() on each call and fall back to a default rect, or the unchanged input,
 * without a game object. The setters only write fields, so the next query reflects them.
 */
#include "platform/ui/rect_transform.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_geometry.h"

namespace vel {

RectF RectTransform::rect() const {
  return gameObject() ? GeometryOf(*gameObject()).rect : RectF{};
}

RectF RectTransform::ScreenRect() const {
  return gameObject() ? GeometryOf(*gameObject()).ScreenRect() : RectF{};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
  return gameObject() ? GeometryOf(*gameObject()).ToLocal(screen) : screen;
}

Vec2 RectTransform::parentSize() const {
  const GameObject* self = gameObject();
  if (!self) return {};
  const Canvas* canvas = RootCanvasOf(*self);
  if (canvas && canvas->gameObject() == self) return canvas->size();
  const RectF p = ParentGeometryOf(*self).rect;
  return {p.w, p.h};
}

void RectTransform::SetWidth(float width) {
  // In a parent 400 wide, anchors 0.25 to 0.75 span 200, so a width of 260 stores 60. A later
  // change of parent size or anchors changes the width again.
  sizeDelta.x = width - parentSize().x * (anchorMax.x - anchorMin.x);
}

void RectTransform::SetHeight(float height) {
  sizeDelta.y = height - parentSize().y * (anchorMax.y - anchorMin.y);
}

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position, Vec2 new_pivot) {
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
  anchoredPosition = position;
  pivot = new_pivot;
}

void RectTransform::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {-2 * inset, -2 * inset};
  anchoredPosition = {};
}

}  // namespace vel
