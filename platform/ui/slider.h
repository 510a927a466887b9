// Slider: a value between minValue and maxValue set by pressing or dragging along a track.
//
// Parts (scene data): fillRect, stretched from the track's start to the value, and handleRect,
// placed at the value; the slider writes their anchors along its axis (the other axis is left
// alone). The track is the handle's parent rect, else the fill's parent rect, else the
// slider's own rect. A press sets the value from the pointer at once (a press on the handle
// keeps the handle's offset under the pointer) and the drag follows the pointer without a
// threshold; positions beyond the track clamp to its ends.
//
// onValueChanged fires with the new value whenever a press, a drag or SetValue changes it;
// SetValueWithoutNotify changes it silently. With wholeNumbers the value is rounded to a whole
// number (halves to even). Set the range before the value.
//
//   auto* s = obj->AddComponent<Slider>();
//   s->minValue = 0; s->maxValue = 255; s->wholeNumbers = true;
//   s->onValueChanged.AddPersistentCall(tools, VEL_NAME(ToolsControl, ControlColorAlpha), obj);
#pragma once

#include "platform/engine/rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_action.h"

namespace vel {

class RectTransform;

enum class SliderDirection { kLeftToRight, kRightToLeft, kBottomToTop, kTopToBottom };

class Slider : public ComponentOf<Slider, Selectable>, public DragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::kLeftToRight;
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  UiAction<float> onValueChanged;

  float value() const { return Clamp(value_); }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value as 0..1 of the range (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData&) override {}
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData&) override {}
  bool UsesDragThreshold() const override { return false; }

  void Awake() override;
  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void FollowPointer(Vec2 screen);
  RectF TrackRect() const;
  void UpdateVisuals();
  bool vertical() const {
    return direction == SliderDirection::kBottomToTop || direction == SliderDirection::kTopToBottom;
  }
  bool reversed() const {
    return direction == SliderDirection::kRightToLeft || direction == SliderDirection::kTopToBottom;
  }

  float value_ = 0;
  Vec2 grab_offset_;  // pointer minus handle centre when the press hit the handle
};

}  // namespace vel
