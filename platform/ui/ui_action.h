// UiAction: what a control does when it fires (a button's click, a slider's change).
//
// Two kinds of handler, called in this order:
//   persistent calls  set by scene data: a target component, a method name (spelled with
//                     VEL_NAME, so it matches a method in the target's Methods() table) and
//                     an optional argument. They are copied by Instantiate, and RemapReferences
//                     re-points a target (or an object argument) that lies inside the copied
//                     subtree at its copy.
//   listeners         std::function added by code at run time. They are not copied by
//                     Instantiate: add them to each copy.
//
//   button->onClick.AddPersistentCall(gallery, VEL_NAME(ChooseImage, SelectCategory), 2);
//   copy->GetComponent<Button>()->onClick.AddListener([this, n] { SelectColor(n, false); });
//
// A UiAction<float> hands its value to listeners; a persistent call gets it in place of its
// stored argument when `passValue` is set. A call's target must outlive the control, like any
// other scene reference.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/named_method.h"

namespace vel {

struct PersistentCall {
  Component* target = nullptr;
  std::string method;
  CallArg argument;
  bool passValue = false;  // UiAction<float>: call with the fired value instead of `argument`

  // Runs the call (one error line when the target lacks the method, none when it is null).
  void Run(const CallArg& fired) const;
};

namespace detail {
// Logs an error when `target` is null or has no method `method`; returns whether it has.
bool CheckPersistentCall(const Component* target, const std::string& method);
void RemapCall(PersistentCall& call, const CloneMap& map);
}  // namespace detail

template <class... Args>
class UiAction {
  static_assert(sizeof...(Args) <= 1, "a UiAction carries at most one value");

 public:
  using Listener = std::function<void(Args...)>;

  UiAction() = default;
  // Copies (Instantiate) keep the persistent calls and drop the listeners.
  UiAction(const UiAction& other) : persistentCalls(other.persistentCalls) {}
  UiAction& operator=(const UiAction& other) {
    persistentCalls = other.persistentCalls;
    listeners_.clear();
    return *this;
  }

  std::vector<PersistentCall> persistentCalls;

  // Checks that the target has the method (one error line if not; the call is kept so that
  // the error repeats where it matters, at the click).
  void AddPersistentCall(Component* target, std::string method, CallArg argument = {},
                         bool pass_value = false) {
    detail::CheckPersistentCall(target, method);
    persistentCalls.push_back({target, std::move(method), std::move(argument), pass_value});
  }
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // Persistent calls first, then listeners; handlers may add or remove handlers meanwhile
  // (the lists are copied first).
  void Invoke(Args... args) const {
    const std::vector<PersistentCall> calls = persistentCalls;
    for (const PersistentCall& c : calls) c.Run(Fired(args...));
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners)
      if (l) l(args...);
  }

  void RemapReferences(const CloneMap& map) {
    for (PersistentCall& c : persistentCalls) detail::RemapCall(c, map);
  }

 private:
  static CallArg Fired() { return {}; }
  static CallArg Fired(float value) { return CallArg(value); }

  std::vector<Listener> listeners_;
};

}  // namespace vel
