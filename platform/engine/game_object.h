// Scene objects: a name, an active flag, a transform, ordered children and components.
//
// Ownership: a Scene owns its root objects, an object owns its children and components.
// Positions are in world units; a child's world position is its parent's world position
// plus its local position scaled by the parent's world scale (no rotation).
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/vec.h"

namespace vel {

class Component;
class Engine;
class Scene;

class GameObject {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  bool activeInHierarchy() const;

  GameObject* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  // The engine of the scene this object belongs to; null outside an engine's scene.
  Engine* engine() const;
  size_t childCount() const { return children_.size(); }
  // nullptr (and a log line) when out of range.
  GameObject* GetChild(size_t index) const;
  // Index among the parent's children (or the scene's roots).
  size_t GetSiblingIndex() const;
  // A descendant by relative path: "Panel/Box/ButtonNumber1". nullptr when absent.
  GameObject* Find(std::string_view path) const;
  // The first descendant with this name, depth first, itself included.
  GameObject* FindInDescendants(std::string_view name);
  // Creates a new child at the end of the children.
  GameObject* AddChild(std::string name);
  // "Root/Child/Grandchild", for log lines and tests.
  std::string Path() const;

  // Transform.
  Vec3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vec3 p) { local_position_ = p; }
  Vec3 localScale() const { return local_scale_; }
  void SetLocalScale(Vec3 s) { local_scale_ = s; }
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 lossyScale() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first; inactive ones included.
  template <class T>
  T* GetComponentInChildren() {
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  bool isDestroyed() const { return destroyed_; }

 private:
  friend class Scene;
  friend class Engine;
  void Attach(std::unique_ptr<Component> c);
  void AttachForCopy(std::unique_ptr<Component> c) { Attach(std::move(c)); }
  void AdoptChild(std::unique_ptr<GameObject> child);
  void SetSceneRecursive(Scene* scene);

  std::string name_;
  bool active_ = true;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  Vec3 local_position_;
  Vec3 local_scale_{1, 1, 1};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace vel

// Components need GameObject complete and the other way round; each header includes the other
// after its own declarations.
#include "platform/engine/component.h"
