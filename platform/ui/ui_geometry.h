// Where UI elements are: the geometry of an element from its RectTransform and its parents.
//
// Units: an element's own rectangle is in its local units, relative to its pivot (a pivot at
// the centre gives a rect from -w/2 to w/2), like RectTransform::rect(). The canvas's units
// are canvas units (screen pixels / canvas scale) with the origin at the bottom-left corner
// of the screen and y up. Screen positions are pixels, origin bottom-left, y up.
//
// How a child is placed inside its parent's rect (all in the parent's local units):
//   anchor box  = parent rect corners interpolated by anchorMin and anchorMax
//   size        = anchor box size + sizeDelta
//   pivot point = anchor box min + anchor box size * pivot + anchoredPosition
//                 + the object's localPosition (x, y), an extra offset
//   local units = the parent's local units scaled by the object's localScale (x, y)
// An object under a canvas without a RectTransform fills its parent (full stretch). The
// canvas itself covers the screen, whatever RectTransform its object carries.
#pragma once

#include "platform/engine/rect.h"
#include "platform/engine/vec.h"

namespace vel {

class GameObject;
class Canvas;

struct UiGeometry {
  RectF rect;             // local units, relative to the pivot
  Vec2 origin;            // screen position of the local origin (the pivot)
  Vec2 scale{1, 1};       // screen pixels per local unit, per axis
  Vec2 pivot{0, 0};       // the pivot as a fraction of the rect (for aspect fitting)
  float canvasScale = 1;  // screen pixels per canvas unit

  Vec2 ToScreen(Vec2 local) const {
    return {origin.x + local.x * scale.x, origin.y + local.y * scale.y};
  }
  // The inverse of ToScreen; an axis of zero scale maps to 0.
  Vec2 ToLocal(Vec2 screen) const;
  // The rect in screen pixels (normalised: positive width and height).
  RectF ScreenRect() const;
};

// The geometry of a canvas covering a screen of `screen_size` pixels at `scale`.
UiGeometry CanvasGeometry(Vec2 screen_size, float scale, Vec2 origin = {});
// A root canvas's geometry on a screen of `screen_size` pixels: its area (Canvas::AreaFor) at
// its scale.
UiGeometry CanvasGeometryOf(const Canvas& canvas, Vec2 screen_size);
// The geometry of `child` given its parent's.
UiGeometry ChildGeometry(const UiGeometry& parent, const GameObject& child);
// The geometry of any object, walking up to its canvas (the topmost ancestor with a Canvas).
// An object with no canvas above it is laid out as if under a canvas of scale 1 covering the
// input's screen.
UiGeometry GeometryOf(const GameObject& object);
// The geometry that `object` is placed in: its parent's, or for a root object the screen's.
UiGeometry ParentGeometryOf(const GameObject& object);
// The topmost ancestor-or-self carrying a Canvas, or null.
Canvas* RootCanvasOf(const GameObject& object);

// Intersection of two rectangles (zero size when they do not meet).
RectF IntersectRects(const RectF& a, const RectF& b);

}  // namespace vel
