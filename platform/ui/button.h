// Button: a Selectable that fires onClick when a press that began on it is released over it,
// while it is interactable and active.
//
// Scene data binds a handler by name (copied by Instantiate):
//   auto* b = obj->AddComponent<Button>();
//   b->onClick.AddPersistentCall(controller, VEL_NAME(ChooseImage, OnPressImage), obj);
// Code adds run-time listeners (not copied by Instantiate):
//   b->onClick.AddListener([this] { OnPressBack(); });
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_action.h"

namespace vel {

class Button : public ComponentOf<Button, Selectable>, public PointerClickHandler {
 public:
  UiAction<> onClick;

  void OnPointerClick(const PointerEventData& e) override;
  // Fires onClick as a click does (only when active and interactable).
  void Click();
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace vel
