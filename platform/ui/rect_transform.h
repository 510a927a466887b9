// RectTransform: an element's rectangle, placed relative to its parent's rectangle.
//
// All values are in canvas units (see ui_geometry.h for the placement rule):
//   anchorMin, anchorMax  the anchor box as fractions of the parent's rect (equal: a point)
//   pivot                 the point of the element's own rect that its position refers to
//   sizeDelta             size beyond the anchor box (with a point anchor: the size itself)
//   anchoredPosition      the pivot's offset from the anchor reference point
// The defaults are a 100 x 100 element centred in its parent.
//
// Layout groups and scroll views write these fields; reading rect() or ScreenRect() always
// computes from the current values of the element and its parents (nothing is cached).
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/rect.h"
#include "platform/engine/vec.h"

namespace vel {

class RectTransform : public ComponentOf<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition;

  // The rect in local units, relative to the pivot (x = -pivot.x * width).
  RectF rect() const;
  // The rect in screen pixels (origin bottom-left, y up).
  RectF ScreenRect() const;
  // A screen position in this element's local units (relative to its pivot).
  Vec2 ScreenToLocal(Vec2 screen) const;
  // The parent's rect size in canvas units (the canvas size for a child of the canvas).
  Vec2 parentSize() const;

  // Set the rect's width or height keeping the anchors: sizeDelta absorbs the difference.
  void SetWidth(float width);
  void SetHeight(float height);
  void SetSize(Vec2 size) {
    SetWidth(size.x);
    SetHeight(size.y);
  }
  // Anchor box and offsets in one call: a point anchor at `anchor` with this size and position.
  void Place(Vec2 anchor, Vec2 size, Vec2 position, Vec2 new_pivot = {0.5f, 0.5f});
  // Fill the parent, inset by `inset` canvas units on every side.
  void Stretch(float inset = 0);
};

}  // namespace vel
