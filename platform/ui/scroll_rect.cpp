/*
 * Turns drag events into content movement and carries the motion on after the release. OnBeginDrag
 * either passes the drag to an enclosing view or records where pointer and content start; OnDrag
 * places the content from those starts. LateUpdate measures the velocity during a drag and glides
 * with it afterwards, comparing the content's position with the one stored a frame earlier. Both
 * paths correct a position with BoundsOffset before SetContentPosition writes it.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"

namespace vel {
namespace {
// Canvas units per second below which a glide stops.
constexpr float kStopSpeed = 1.0f;

// How far [lo, hi] must move to cover [view_lo, view_hi]; smaller spans rest where `pivot`
// puts them inside the view.
// Screen pixels; differences below kSlack count as none, so rounding does not stop a glide.
float AxisOffset(float lo, float hi, float view_lo, float view_hi, float pivot) {
  constexpr float kSlack = 0.001f;
  const float excess = (view_hi - view_lo) - (hi - lo);
  float offset = 0;
  if (excess > 0) {
    // With a view of 0 to 100, content at 0 to 40 and pivot 0.5, the excess is 60 and the offset
    // 30, so the content rests at 30 to 70.
    offset = view_lo + excess * pivot - lo;
  } else if (lo > view_lo) {
    offset = view_lo - lo;
  } else if (hi < view_hi) {
    offset = view_hi - hi;
  }
  return std::abs(offset) < kSlack ? 0.0f : offset;
}
}  // namespace

GameObject* ScrollRect::viewportObject() const {
  if (viewport && viewport->gameObject()) return viewport->gameObject();
  return gameObject();
}

void ScrollRect::SetContentPosition(Vec2 position) {
  if (!content) return;
  if (!horizontal) position.x = content->anchoredPosition.x;
  if (!vertical) position.y = content->anchoredPosition.y;
  content->anchoredPosition = position;
}

Vec2 ScrollRect::BoundsOffset(Vec2 position) const {
  if (!content || !content->gameObject() || movementType != ScrollMovement::kClamped) return {};
  GameObject* view_object = viewportObject();
  if (!view_object) return {};
  // Work in screen pixels, then convert back to the content parent's units.
  const UiGeometry parent = ParentGeometryOf(*content->gameObject());
  // The content is measured where it stands and shifted by the proposed move, so a position can be
  // tested before it is written.
  const Vec2 shift = position - content->anchoredPosition;
  RectF c = content->ScreenRect();
  c.x += shift.x * parent.scale.x;
  c.y += shift.y * parent.scale.y;
  c.w += contentExtraSize.x * parent.scale.x;
  // Screen y points up, so extending the bottom edge lowers y and adds the same amount to the
  // height, leaving the top where it was.
  c.y -= contentExtraSize.y * parent.scale.y;
  c.h += contentExtraSize.y * parent.scale.y;
  const RectF v = GeometryOf(*view_object).ScreenRect();
  Vec2 offset;
  // A scale of zero cannot be divided by, so such an axis gets no correction.
  if (horizontal && parent.scale.x != 0)
    offset.x = AxisOffset(c.x, c.xMax(), v.x, v.xMax(), content->pivot.x) / parent.scale.x;
  if (vertical && parent.scale.y != 0)
    offset.y = AxisOffset(c.y, c.yMax(), v.y, v.yMax(), content->pivot.y) / parent.scale.y;
  return offset;
}

ScrollRect* ScrollRect::EnclosingScrollOn(bool vertical_axis) const {
  if (!gameObject()) return nullptr;
  for (GameObject* o = gameObject()->parent(); o; o = o->parent()) {
    if (!o->activeInHierarchy()) continue;
    for (ScrollRect* scroll : o->GetComponents<ScrollRect>())
      if (scroll->enabled() && (vertical_axis ? scroll->vertical : scroll->horizontal))
        return scroll;
  }
  return nullptr;
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  handed_to_ = nullptr;
  const Vec2 moved = e.position - e.pressPosition;
  const float dx = std::abs(moved.x), dy = std::abs(moved.y);
  // A tie stays with this view. A move of 3 across and 8 up needs `vertical`; with that off, an
  // outer vertical view is looked for, and if there is none this view still takes the drag.
  const bool mine = dx == dy || (dy > dx ? vertical : horizontal);
  if (!mine) {
    if (ScrollRect* outer = EnclosingScrollOn(dy > dx)) {
      velocity_ = {};
      handed_to_ = outer;
      outer->OnBeginDrag(e);
      return;
    }
  }
  if (!content || !content->gameObject()) return;
  frames_.Resumed(*this);
  dragging_ = true;
  velocity_ = {};
  // Both starts are in the content parent's units, so pointer movement can be added directly to
  // anchoredPosition.
  pointer_start_ = ParentGeometryOf(*content->gameObject()).ToLocal(e.position);
  content_start_ = content->anchoredPosition;
  previous_position_ = content->anchoredPosition;
  // Gliding on, or pulled back inside its bounds: the next frame moves it again.
  if (!dragging_ && !(velocity_ == Vec2{})) engine().RequestFrame();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (handed_to_) {
    handed_to_->OnDrag(e);
    return;
  }
  if (!dragging_ || !content || !content->gameObject()) return;
  const Vec2 pointer = ParentGeometryOf(*content->gameObject()).ToLocal(e.position);
  // Working from the drag's start keeps the overshoot: a pointer 50 units past an end must come
  // back those 50 before the content moves again.
  Vec2 position = content_start_ + (pointer - pointer_start_);
  position = position + BoundsOffset(position);
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
  if (ScrollRect* outer = handed_to_) {
    handed_to_ = nullptr;
    outer->OnEndDrag(e);
  }
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  if (frames_.Resumed(*this)) {
    // The drag's end was not delivered while this was inactive.
    dragging_ = false;
    velocity_ = {};
    handed_to_ = nullptr;
  }
  if (!content) return;
  const float dt = engine().deltaTime();
  // A switched-off axis loses its speed here, so switching it on again does not resume an old
  // glide.
  if (!horizontal) velocity_.x = 0;
  if (!vertical) velocity_.y = 0;
  const Vec2 position = content->anchoredPosition;
  if (dragging_) {
    if (inertia && dt > 0) {
      const Vec2 measured = (position - previous_position_) * (1.0f / dt);
      // Smooths uneven pointer movement: at a dt of 0.02 k is 0.2, so from rest a measured 500
      // gives 100. The cap keeps frames longer than 0.1 s from overshooting the measured value.
      const float k = std::min(1.0f, dt * 10);
      velocity_ = velocity_ + (measured - velocity_) * k;
    }
  } else {
    Vec2 next = position;
    if (inertia && dt > 0) {
      // The power makes the decay independent of frame rate: two frames of half a second slow the
      // glide as much as one of a full second.
      const float decay = std::pow(decelerationRate, dt);
      velocity_ = velocity_ * decay;
      if (std::abs(velocity_.x) < kStopSpeed) velocity_.x = 0;
      if (std::abs(velocity_.y) < kStopSpeed) velocity_.y = 0;
      next = next + velocity_ * dt;
    } else {
      velocity_ = {};
    }
    // Checked even at rest, so content left out of bounds by a resize or a direct write is pulled
    // back.
    const Vec2 offset = BoundsOffset(next);
    // Must be worked out before the lines below zero the velocity. Once zeroed, content resting at
    // the end does not fire the event again.
    const bool stoppedAtEnd =
        (offset.x != 0 && velocity_.x != 0) || (offset.y != 0 && velocity_.y != 0);
    if (offset.x != 0) velocity_.x = 0;
    if (offset.y != 0) velocity_.y = 0;
    next = next + offset;
    if (!(next == position)) SetContentPosition(next);
    if (stoppedAtEnd) onFlickedToEnd.Invoke();
  }
  previous_position_ = content->anchoredPosition;
}

// handed_to_ needs no remapping, since the copy constructor leaves it null.
void ScrollRect::RemapReferences(const CloneMap& map) {
  map.Remap(content);
  map.Remap(viewport);
  onFlickedToEnd.RemapReferences(map);
}

}  // namespace vel
