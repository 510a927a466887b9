/*
 * Runs stored calls by method name on their target, and gives the UiAction template its check when
 * a call is added and its remapping of references after a clone.
 */
#include "platform/ui/ui_action.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace vel {

void PersistentCall::Run(const CallArg& fired) const {
  if (!target) return;
  // An action without a value fires an empty argument, so the stored one is used there even with
  // passValue set.
  const bool use_fired = passValue && !std::holds_alternative<std::monostate>(fired);
  target->CallByName(method, use_fired ? fired : argument);
}

namespace detail {

bool CheckPersistentCall(const Component* target, const std::string& method) {
  if (!target) {
    Log::Error("UI action: persistent call '" + method + "' has no target");
    return false;
  }
  if (!target->Methods().Find(method)) {
    const GameObject* o = target->gameObject();
    Log::Error("UI action: no method '" + method + "' on the target component of '" +
               (o ? o->Path() : std::string("?")) + "'");
    return false;
  }
  return true;
}

void RemapCall(PersistentCall& call, const CloneMap& map) {
  map.Remap(call.target);
  if (auto* object = std::get_if<GameObject*>(&call.argument)) map.Remap(*object);
}

}  // namespace detail
}  // namespace vel
