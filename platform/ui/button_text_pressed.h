// Pressed-state feedback for a button with a child text: the child named "Text" sinks by
// 6 UI units while the pointer is held down on the button, and comes back on the release of
// that press, wherever the pointer is then. The moves are relative, so press and release
// restore the text's place.
#pragma once

#include "platform/engine/component.h"
#include "platform/ui/pointer_events.h"

namespace vel {

class ButtonTextPressed : public ComponentOf<ButtonTextPressed>,
                          public PointerDownHandler,
                          public PointerUpHandler {
 public:
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  void MoveText(float dy);
};

}  // namespace vel
