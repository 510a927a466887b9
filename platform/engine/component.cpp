/*
 * Timed calls are stored in the Engine, so Invoke, CancelInvoke and IsInvoking need a live one.
 * Calls by name go through the virtual Methods() table, which is empty unless a class overrides
 * it.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace vel {

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && game_object_ && game_object_->activeInHierarchy();
}

const MethodTable& Component::Methods() const {
  static const MethodTable empty;
  return empty;
}

void Component::Invoke(std::string_view method, float seconds) {
  Engine::Current().Invoke(this, method, seconds);
}

void Component::CancelInvoke() {
  Engine::Current().CancelInvoke(this);
}

bool Component::IsInvoking(std::string_view method) const {
  return Engine::Current().IsInvoking(this, method);
}

// The enabled and active states are not consulted, so a disabled component still runs the method.
bool Component::CallByName(std::string_view method, const CallArg& arg) {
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
