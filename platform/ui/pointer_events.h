// Pointer events on UI elements: the data the event system hands over and the interfaces a
// component implements to receive them.
//
// The EventSystem (event_system.h) finds the topmost raycast-target graphic under the pointer
// and, from that object upwards, the nearest object with a component implementing the
// interface for the event. Every active, enabled component of that object implementing it
// receives the call. Positions are screen pixels, origin bottom-left, y up.
//
// Event order for one press: Enter (when the pointer first comes over the element), Down,
// then at the release Up (to the object that took the press, wherever the pointer is), Click
// (only when the release is over that same object), and Exit when the pointer leaves. A drag
// that starts on the press (the pointer moves past the drag threshold) and is taken by another
// object (a scroll view around a button) sends Up to the pressed object at once and cancels
// its Click.
#pragma once

#include "platform/engine/vec.h"

namespace vel {

class GameObject;

enum class PointerEventType {
  kPointerEnter,
  kPointerExit,
  kPointerDown,
  kPointerUp,
  kPointerClick,
  kBeginDrag,
  kDrag,
  kEndDrag,
};

struct PointerEventData {
  Vec2 position;                  // the pointer now
  Vec2 delta;                     // movement since the previous frame
  Vec2 pressPosition;             // where the current press began
  GameObject* hovered = nullptr;  // the topmost element under the pointer (may be null)
  GameObject* pressed = nullptr;  // the object that took the current press (may be null)
  bool dragging = false;          // a drag is under way
};

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  // The pointer came over this element or one of its descendants.
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};

class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  // The pointer left this element and all its descendants.
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  // The release of a press that began on this element, wherever the pointer is now (also
  // sent when a drag taken by another element ends the press early).
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  // A press that began on this element was released over it.
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
  virtual void OnDrag(const PointerEventData& e) = 0;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
  // True: the drag begins once the pointer is the threshold away from the press point (scroll
  // views). False: on the first movement (sliders).
  virtual bool UsesDragThreshold() const { return true; }
};

}  // namespace vel
