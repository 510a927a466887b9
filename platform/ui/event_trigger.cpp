/*
 * Stores callbacks by event type and invokes those that match an incoming pointer event. The event
 * system asks Handles first, so a type without an entry passes on to other objects.
 */
#include "platform/ui/event_trigger.h"

#include <algorithm>

namespace vel {

void EventTrigger::Add(PointerEventType type, Component* target, std::string method,
                       CallArg argument) {
  auto it = std::find_if(entries.begin(), entries.end(),
                         [type](const Entry& e) { return e.type == type; });
  // Further calls for a type join its existing entry, so two Adds for kPointerEnter leave one
  // entry with two calls.
  if (it == entries.end()) {
    entries.push_back({type, {}});
    it = entries.end() - 1;
  }
  it->callback.AddPersistentCall(target, std::move(method), std::move(argument));
}

bool EventTrigger::Handles(PointerEventType type) const {
  return std::any_of(entries.begin(), entries.end(),
                     [type](const Entry& e) { return e.type == type; });
}

void EventTrigger::Fire(PointerEventType type) {
  // Copied: a call may change the entries.
  const std::vector<Entry> now = entries;
  for (const Entry& e : now)
    if (e.type == type) e.callback.Invoke();
}

void EventTrigger::RemapReferences(const CloneMap& map) {
  for (Entry& e : entries) e.callback.RemapReferences(map);
}

}  // namespace vel
