// Methods that the engine calls by name: timed calls (Invoke), messages (SendMessage) and the
// calls that scene data binds to buttons and sliders.
//
// A component class lists its callable methods once, each through VEL_METHOD, which takes the
// C++ method itself and makes the name from it; callers spell a name with VEL_NAME, which
// fails to compile when the class has no such method. The string and the method therefore
// cannot disagree.
//
//   const vel::MethodTable& ToolsControl::Methods() const {
//     static const vel::MethodTable table{VEL_METHOD(ToolsControl, AllowPaint),
//                                         VEL_METHOD(ToolsControl, Unlock)};
//     return table;
//   }
//   Invoke(VEL_NAME(ToolsControl, AllowPaint), 0.5f);
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vel {

class Component;
class GameObject;

// The one optional argument of a call by name.
using CallArg = std::variant<std::monostate, std::string, int, float, GameObject*>;

enum class ArgKind { kNone, kString, kInt, kFloat, kObject };

struct NamedMethod {
  std::string name;
  ArgKind kind = ArgKind::kNone;
  // Calls the method on `target`, which must be of the class that declared it.
  std::function<void(Component& target, const CallArg& arg)> call;
};

class MethodTable {
 public:
  MethodTable() = default;
  MethodTable(std::initializer_list<NamedMethod> methods) : methods_(methods) {}
  // A derived class's table extends its base's.
  MethodTable(const MethodTable& base, std::initializer_list<NamedMethod> more);

  const NamedMethod* Find(std::string_view name) const;
  const std::vector<NamedMethod>& methods() const { return methods_; }

 private:
  std::vector<NamedMethod> methods_;
};

namespace detail {

// Argument conversion is lenient, because a caller's argument is data: a method without a
// parameter ignores one, a string parameter without an argument gets "", a number parameter
// gets 0.
std::string ArgAsString(const CallArg& arg);
int ArgAsInt(const CallArg& arg);
float ArgAsFloat(const CallArg& arg);
GameObject* ArgAsObject(const CallArg& arg);

template <class C>
NamedMethod Bind(std::string name, void (C::*m)()) {
  return {std::move(name), ArgKind::kNone,
          [m](Component& c, const CallArg&) { (static_cast<C&>(c).*m)(); }};
}
template <class C>
NamedMethod Bind(std::string name, void (C::*m)(const std::string&)) {
  return {std::move(name), ArgKind::kString,
          [m](Component& c, const CallArg& a) { (static_cast<C&>(c).*m)(ArgAsString(a)); }};
}
template <class C>
NamedMethod Bind(std::string name, void (C::*m)(std::string)) {
  return {std::move(name), ArgKind::kString,
          [m](Component& c, const CallArg& a) { (static_cast<C&>(c).*m)(ArgAsString(a)); }};
}
template <class C>
NamedMethod Bind(std::string name, void (C::*m)(int)) {
  return {std::move(name), ArgKind::kInt,
          [m](Component& c, const CallArg& a) { (static_cast<C&>(c).*m)(ArgAsInt(a)); }};
}
template <class C>
NamedMethod Bind(std::string name, void (C::*m)(float)) {
  return {std::move(name), ArgKind::kFloat,
          [m](Component& c, const CallArg& a) { (static_cast<C&>(c).*m)(ArgAsFloat(a)); }};
}
template <class C>
NamedMethod Bind(std::string name, void (C::*m)(GameObject*)) {
  return {std::move(name), ArgKind::kObject,
          [m](Component& c, const CallArg& a) { (static_cast<C&>(c).*m)(ArgAsObject(a)); }};
}

}  // namespace detail
}  // namespace vel

// Declares Class::Method callable by the name "Method".
#define VEL_METHOD(Class, Method) ::vel::detail::Bind<Class>(#Method, &Class::Method)
// The name of Class::Method as a string; does not compile when the method does not exist.
#define VEL_NAME(Class, Method) (static_cast<void>(&Class::Method), #Method)
