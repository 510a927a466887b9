/*
 * Converts between a value in a range and a position on a track. FollowPointer() turns a screen
 * position into a fraction from 0 to 1 and passes it to SetNormalizedValue(); UpdateVisuals() goes
 * the other way and writes the fraction into the anchors of fill and handle. A press sets
 * grab_offset_, which the drags after it reuse.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"

namespace vel {

float Slider::Clamp(float v) const {
  // minValue may be the larger one, and std::clamp needs its bounds in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float out = std::clamp(v, lo, hi);
  if (wholeNumbers) out = std::nearbyint(out);
  return out;
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Also holds for a swapped range: from 10 to 0, the value 4 gives -6 / -10 = 0.6.
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
  const float before = value();
  value_ = Clamp(v);
  UpdateVisuals();
  // Compares the stored result, not the request: asking for 12 in a 0..10 range already at 10
  // notifies nobody.
  if (notify && value_ != before) onValueChanged.Invoke(value_);
}

RectF Slider::TrackRect() const {
  // Anchors are fractions of the parent's rect, so the parent of the moving part is the track that
  // matches them.
  const RectTransform* part = handleRect ? handleRect : fillRect;
  if (part && part->gameObject() && part->gameObject()->parent())
    return GeometryOf(*part->gameObject()->parent()).ScreenRect();
  return gameObject() ? GeometryOf(*gameObject()).ScreenRect() : RectF{};
}

void Slider::FollowPointer(Vec2 screen) {
  const RectF track = TrackRect();
  const Vec2 p = screen - grab_offset_;
  const float length = vertical() ? track.h : track.w;
  if (length <= 0) return;
  float t = vertical() ? (p.y - track.y) / track.h : (p.x - track.x) / track.w;
  t = std::clamp(t, 0.0f, 1.0f);
  if (reversed()) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  grab_offset_ = {};
  if (handleRect && handleRect->gameObject()) {
    const RectF h = handleRect->ScreenRect();
    if (h.Contains(e.position.x, e.position.y)) {
      const Vec2 centre{h.x + h.w / 2, h.y + h.h / 2};
      // Pressing at 206 on a handle centred at 200 stores 6, which FollowPointer() subtracts
      // again, so the handle does not jump. A press outside the handle keeps a zero offset and
      // brings the handle to the pointer.
      grab_offset_ =
          vertical() ? Vec2{0, e.position.y - centre.y} : Vec2{e.position.x - centre.x, 0};
    }
  }
  FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  FollowPointer(e.position);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  const int axis = vertical() ? 1 : 0;
  auto set = [axis](Vec2& v, float x) { (axis ? v.y : v.x) = x; };
  // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; the handle sits at 0.3 or 0.7.
  if (fillRect) {
    set(fillRect->anchorMin, reversed() ? 1 - t : 0);
    set(fillRect->anchorMax, reversed() ? 1 : t);
  }
  if (handleRect) {
    if (reversed()) t = 1 - t;
    set(handleRect->anchorMin, t);
    set(handleRect->anchorMax, t);
  }
}

void Slider::Awake() {
  // Assigned directly, so bringing the initial value into range does not invoke onValueChanged.
  value_ = Clamp(value_);
  Selectable::Awake();
  UpdateVisuals();
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  UpdateVisuals();
}

void Slider::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(fillRect);
  map.Remap(handleRect);
  onValueChanged.RemapReferences(map);
}

}  // namespace vel
