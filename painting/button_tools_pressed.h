// Pressed-state feedback of the tool chooser button: while the pointer is pressed on the
// element its direct children (the colour overlay) are hidden; the release shows them again.
#pragma once

#include "platform/engine/component.h"
#include "platform/ui/pointer_events.h"

namespace vel {

class ButtonToolsPressed : public ComponentOf<ButtonToolsPressed>,
                           public PointerDownHandler,
                           public PointerUpHandler {
 public:
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  void ShowChildren(bool show);
};

}  // namespace vel
