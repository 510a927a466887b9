/*
 * Looks up callable methods by name and converts the loosely typed argument of such a call to the
 * parameter type the method wants, falling back to an empty value.
 */
#include "platform/engine/named_method.h"

#include <cmath>
#include <cstdlib>

namespace vel {

MethodTable::MethodTable(const MethodTable& base, std::initializer_list<NamedMethod> more)
    : methods_(base.methods_) {
  // Base entries stay in front, so Find, searching backwards, meets a derived class's entry of the
  // same name first.
  methods_.insert(methods_.end(), more.begin(), more.end());
}

const NamedMethod* MethodTable::Find(std::string_view name) const {
  // The most derived declaration wins: search from the back.
  for (auto it = methods_.rbegin(); it != methods_.rend(); ++it) {
    if (it->name == name) return &*it;
  }
  return nullptr;
}

namespace detail {

std::string ArgAsString(const CallArg& arg) {
  if (const auto* s = std::get_if<std::string>(&arg)) return *s;
  if (const auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
  return "";
}

int ArgAsInt(const CallArg& arg) {
  if (const auto* i = std::get_if<int>(&arg)) return *i;
  // Rounds to nearest, halves away from zero: 2.5 gives 3, -2.5 gives -3.
  if (const auto* f = std::get_if<float>(&arg)) return static_cast<int>(std::lround(*f));
  // Reads leading digits only: "12abc" gives 12, "abc" gives 0.
  if (const auto* s = std::get_if<std::string>(&arg)) return std::atoi(s->c_str());
  return 0;
}

float ArgAsFloat(const CallArg& arg) {
  if (const auto* f = std::get_if<float>(&arg)) return *f;
  if (const auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
  return 0.0f;
}

GameObject* ArgAsObject(const CallArg& arg) {
  if (auto* const* o = std::get_if<GameObject*>(&arg)) return *o;
  return nullptr;
}

}  // namespace detail
}  // namespace vel
