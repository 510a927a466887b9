/*
 * Measures and positions a game object's active children along one axis, chosen by isVertical().
 * Apply() makes two passes: the first fixes each child's size and sums the row's length, the
 * second walks a cursor from the aligned start and writes the placement fields. PreferredSize()
 * works from the same child list but only reads.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"

namespace vel {

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> out;
  if (!gameObject()) return out;
  for (const auto& child : gameObject()->children())
    if (child->activeSelf() && !child->isDestroyed())
      if (RectTransform* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}

Vec2 LayoutGroup::PreferredSize() const {
  const std::vector<RectTransform*> children = LaidOutChildren();
  const bool v = isVertical();
  float along = 0, across = 0;
  for (const RectTransform* c : children) {
    const RectF r = c->rect();
    along += v ? r.h : r.w;
    across = std::max(across, v ? r.w : r.h);
  }
  if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
  const float pad_x = padding.left + padding.right, pad_y = padding.top + padding.bottom;
  return v ? Vec2{across + pad_x, along + pad_y} : Vec2{along + pad_x, across + pad_y};
}

void LayoutGroup::Apply() {
  if (!gameObject()) return;
  const std::vector<RectTransform*> children = LaidOutChildren();
  // The equal share below divides by the child count, so an empty list has to leave here.
  if (children.empty()) return;
  const RectF own = GeometryOf(*gameObject()).rect;
  const bool v = isVertical();
  const Vec2 inner{std::max(0.0f, own.w - padding.left - padding.right),
                   std::max(0.0f, own.h - padding.top - padding.bottom)};
  const float n = static_cast<float>(children.size());
  // 320 inner units, 3 children and spacing 10 give (320 - 20) / 3 = 100 each. Gaps wider than the
  // inner size give 0, not a negative size.
  const float share = std::max(0.0f, ((v ? inner.y : inner.x) - spacing * (n - 1)) / n);

  // Sizes first: they decide the row's length.
  std::vector<Vec2> sizes;
  sizes.reserve(children.size());
  float total = spacing * (n - 1);
  for (RectTransform* c : children) {
    const RectF r = c->rect();
    Vec2 size{r.w, r.h};
    if (controlChildWidth) size.x = v ? inner.x : share;
    if (controlChildHeight) size.y = v ? share : inner.y;
    sizes.push_back(size);
    total += v ? size.y : size.x;
  }

  // Offsets from the group's top-left corner, x to the right and y downwards.
  const Vec2 f = AlignmentFraction(childAlignment);
  // The vertical fraction is flipped because the cursor runs downwards. If the row is longer than
  // the inner size, the free space is negative and the overflow is split by the same fraction.
  float cursor =
      v ? padding.top + (inner.y - total) * (1 - f.y) : padding.left + (inner.x - total) * f.x;
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform* c = children[i];
    const Vec2 size = sizes[i];
    float x, y;
    if (v) {
      x = padding.left + (inner.x - size.x) * f.x;
      y = cursor;
      cursor += size.y + spacing;
    } else {
      x = cursor;
      y = padding.top + (inner.y - size.y) * (1 - f.y);
      cursor += size.x + spacing;
    }
    c->anchorMin = c->anchorMax = {0, 1};
    // With a point anchor sizeDelta is the whole size, so the next Apply() reads the same size
    // back from rect().
    c->sizeDelta = size;
    // Goes from the child's top-left corner to its pivot and negates y, which runs upwards here. A
    // 100 x 40 child at x = 10, y = 20 with a centred pivot gets (60, -40).
    c->anchoredPosition = {x + c->pivot.x * size.x, -(y + (1 - c->pivot.y) * size.y)};
  }
}

}  // namespace vel
