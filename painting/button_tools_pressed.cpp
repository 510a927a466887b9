/*
 * Both pointer handlers go through one helper that switches each direct child on or off and leaves
 * the element itself alone.
 */
#include "painting/button_tools_pressed.h"

namespace vel {

void ButtonToolsPressed::OnPointerDown(const PointerEventData&) {
  ShowChildren(false);
}

void ButtonToolsPressed::OnPointerUp(const PointerEventData&) {
  ShowChildren(true);
}

void ButtonToolsPressed::ShowChildren(bool show) {
  GameObject* self = gameObject();
  for (size_t i = 0; i < self->childCount(); ++i) self->GetChild(i)->SetActive(show);
}

}  // namespace vel
