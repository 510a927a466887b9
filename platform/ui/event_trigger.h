// EventTrigger: scene-data hooks for pointer events on an element, each an event type and a
// persistent call (target component, method name, optional argument, often an object):
//
//   auto* t = group->AddComponent<EventTrigger>();
//   t->Add(PointerEventType::kPointerEnter, gallery, VEL_NAME(ChooseImage, OnEnterCategory),
//          group);
//
// The trigger takes part in event routing only for the types it has entries for, so a trigger
// for enter/exit does not take presses or drags away from the buttons and scroll views around
// or under it. Entries are copied by Instantiate with their references re-pointed.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_action.h"

namespace vel {

class EventTrigger : public ComponentOf<EventTrigger>,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public DragHandler {
 public:
  struct Entry {
    PointerEventType type;
    UiAction<> callback;
  };
  std::vector<Entry> entries;

  void Add(PointerEventType type, Component* target, std::string method, CallArg argument = {});
  bool Handles(PointerEventType type) const;

  void OnPointerEnter(const PointerEventData&) override { Fire(PointerEventType::kPointerEnter); }
  void OnPointerExit(const PointerEventData&) override { Fire(PointerEventType::kPointerExit); }
  void OnPointerDown(const PointerEventData&) override { Fire(PointerEventType::kPointerDown); }
  void OnPointerUp(const PointerEventData&) override { Fire(PointerEventType::kPointerUp); }
  void OnPointerClick(const PointerEventData&) override { Fire(PointerEventType::kPointerClick); }
  void OnBeginDrag(const PointerEventData&) override { Fire(PointerEventType::kBeginDrag); }
  void OnDrag(const PointerEventData&) override { Fire(PointerEventType::kDrag); }
  void OnEndDrag(const PointerEventData&) override { Fire(PointerEventType::kEndDrag); }
  void RemapReferences(const CloneMap& map) override;

 private:
  void Fire(PointerEventType type);
};

}  // namespace vel
