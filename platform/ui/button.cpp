/*
 * Turns a pointer click into onClick; pointer clicks and clicks made by code share the check in
 * Click.
 */
#include "platform/ui/button.h"

namespace vel {

void Button::OnPointerClick(const PointerEventData&) {
  Click();
}

void Button::Click() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  onClick.RemapReferences(map);
}

}  // namespace vel
