/*
 * Connects a component to its engine through the object that owns it, and runs its methods by
 * name. Timed calls are kept by the engine, keyed by this component.
 */
#include "platform/engine/component.h"

#include <cassert>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace vel {

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && game_object_ && game_object_->activeInHierarchy();
}

const MethodTable& Component::Methods() const {
  // One shared empty table, so every lookup on a class without its own fails cleanly.
  static const MethodTable empty;
  return empty;
}

Engine* Component::engineIfAny() const {
  return game_object_ ? game_object_->engine() : nullptr;
}

Engine& Component::engine() const {
  Engine* e = engineIfAny();
  assert(e && "the component's object is in no engine's scene");
  return *e;
}

void Component::Invoke(std::string_view method, float seconds) {
  engine().Invoke(this, method, seconds);
}

void Component::CancelInvoke() {
  engine().CancelInvoke(this);
}

bool Component::IsInvoking(std::string_view method) const {
  return engine().IsInvoking(this, method);
}

bool Component::CallByName(std::string_view method, const CallArg& arg) {
  // Methods is virtual, so the search uses the concrete class's table.
  const NamedMethod* m = Methods().Find(method);
  if (!m) {
    Log::Error("no method '" + std::string(method) + "' on a component of '" +
               (game_object_ ? game_object_->Path() : std::string("?")) + "'");
    return false;
  }
  m->call(*this, arg);
  return true;
}

}  // namespace vel
