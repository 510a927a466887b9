// ComponentCall: a typed call from one component to another of its scene, that a copy
// (Instantiate) re-points like any other reference.
//
// A std::function that captured the other component would keep calling the original from a
// copy; here the target is held apart, as a reference that RemapReferences re-points
// (`call.Remap(map)`), and the function receives it and captures nothing:
//
//   exitControl->brushCanPaint = {brush, [](Brush& b, bool v) { b.SetCanPaint(v); }};
//
// A plain callable with no target (a test's lambda) is also accepted; it is called as it is.
// An empty call is false; calling it is a programmer error.
#pragma once

#include <cassert>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/engine/component.h"

namespace vel {

template <class Signature>
class ComponentCall;

template <class R, class... Args>
class ComponentCall<R(Args...)> {
 public:
  ComponentCall() = default;

  // `f(*target, args...)`; f must capture nothing, its state is the target.
  template <class T, class F>
  requires std::is_base_of_v<Component, T> && std::is_invocable_r_v<R, F&, T&, Args...>
  ComponentCall(T* target, F f)
      : target_(target), call_([f](Component* c, Args... args) -> R {
          return f(static_cast<T&>(*c), std::forward<Args>(args)...);
        }) {
    static_assert(std::is_empty_v<F>, "a ComponentCall's function captures nothing");
    assert(target && "a ComponentCall needs its target");
  }

  // A callable with no target in the scene.
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, ComponentCall> && std::is_invocable_r_v<R, F&, Args...>)
      ComponentCall(F f)  // NOLINT(google-explicit-constructor): assigned like a std::function
      : call_([f = std::move(f)](Component*, Args... args) mutable -> R {
          return f(std::forward<Args>(args)...);
        }) {}

  explicit operator bool() const { return static_cast<bool>(call_); }
  R operator()(Args... args) const {
    assert(call_ && "an empty ComponentCall was called");
    return call_(target_, std::forward<Args>(args)...);
  }
  Component* target() const { return target_; }
  void Remap(const CloneMap& map) { map.Remap(target_); }

 private:
  Component* target_ = nullptr;
  std::function<R(Component*, Args...)> call_;
};

}  // namespace vel
