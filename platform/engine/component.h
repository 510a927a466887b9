// Components: the behaviour attached to scene objects.
//
// Lifecycle of a component, driven by the Engine (see docs/ARCHITECTURE.md, "Frame order"):
//   Awake       once, when the component exists with its references set: for a scene, after
//               the scene builder returned; for an instantiated copy, after the whole copy was
//               made and its references re-pointed; for AddComponent at run time, right
//               after the engine call (Start, Update, a timed call...) that added it.
//   Start       once, before the first Update the component gets, at the start of a frame's
//               update phase, if its object is active in the hierarchy and it is enabled
//               (otherwise it waits until both hold). A component created during a frame gets
//               its Start at the next frame.
//   Update      every frame while active and enabled, in creation order.
//   LateUpdate  every frame after all Updates and due timed calls.
//   OnDestroy   once, when its object is destroyed or its scene is replaced.
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/engine/named_method.h"

namespace vel {

class Engine;
class GameObject;

// Old-to-new pointer map of one instantiation; components use it to re-point references
// that lead into the copied subtree. References that lead outside stay as they are. A
// reference may have any type of the component it points at, an interface it implements
// included (Dialog*, a second base): components are looked up by their whole object.
class CloneMap {
 public:
  void Add(const GameObject* from, GameObject* to) { objects_[from] = to; }
  void Add(const Component* from, Component* to);
  template <class T>
  void Remap(T*& ref) const {
    if (!ref) return;
    if constexpr (std::is_polymorphic_v<T>) {
      auto it = components_.find(dynamic_cast<const void*>(ref));
      if (it == components_.end()) return;
      T* to = dynamic_cast<T*>(it->second);
      assert(to && "a component's copy has the original's type");
      ref = to;
    } else {
      static_assert(std::is_same_v<std::remove_cv_t<T>, GameObject>,
                    "a reference is to a GameObject or to a component");
      auto it = objects_.find(ref);
      if (it != objects_.end()) ref = it->second;
    }
  }

 private:
  std::unordered_map<const void*, Component*> components_;
  std::unordered_map<const GameObject*, GameObject*> objects_;
};

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;

  GameObject* gameObject() const { return game_object_; }
  // The engine that runs this component: the one of its object's scene. Components reach
  // time, input, scene loads and messages through it (there is no global engine). Asserts
  // that the object is in an engine's scene; engineIfAny() is null there instead.
  Engine& engine() const;
  Engine* engineIfAny() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}

  // The methods this class makes callable by name. Default: none.
  virtual const MethodTable& Methods() const;
  // A copy of this component for Instantiate (see ComponentOf).
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Re-points references into an instantiated subtree. Override when the class holds any.
  virtual void RemapReferences(const CloneMap& /*map*/) {}

  // Calls the named method of this component `seconds` from now (at 0, at the end of this
  // frame's updates). The call dies with the component and with its scene.
  void Invoke(std::string_view method, float seconds);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

  // Runs the named method on this component now; false (and one error line) when unknown.
  bool CallByName(std::string_view method, const CallArg& arg = {});

  template <class T>
  T* GetComponent() const;

  // The order in which the engine took the component in (0 before it joined an engine's scene):
  // the order of Update calls, and a tie-break where components overlap.
  uint64_t creationOrder() const { return order_; }

 protected:
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* game_object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  uint64_t order_ = 0;  // creation order, the order of Update calls
};

inline void CloneMap::Add(const Component* from, Component* to) {
  components_[dynamic_cast<const void*>(from)] = to;
}

// Base for concrete components: supplies Clone through the copy constructor.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace vel

#include "platform/engine/game_object.h"

namespace vel {
template <class T>
T* Component::GetComponent() const {
  return game_object_ ? game_object_->GetComponent<T>() : nullptr;
}
}  // namespace vel
