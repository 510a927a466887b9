// A scene: the root objects of one screen. The Engine owns the current scene and replaces it
// as a whole when another one is loaded.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"

namespace vel {

class Engine;

class Scene {
 public:
  Scene(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine* engine() const { return engine_; }

  GameObject* CreateRoot(std::string name);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // A root by name, or a path from a root: "Canvas/Panel/Box". nullptr when absent.
  GameObject* Find(std::string_view path) const;
  // The first object with this name anywhere in the scene, depth first.
  GameObject* FindByName(std::string_view name) const;
  // Calls f on every object, depth first, parents before children.
  template <class F>
  void ForEachObject(F&& f) const {
    for (const auto& r : roots_) Walk(r.get(), f);
  }

 private:
  friend class Engine;
  friend class GameObject;
  void AdoptRoot(std::unique_ptr<GameObject> root);
  template <class F>
  static void Walk(GameObject* o, F& f) {
    f(o);
    for (size_t i = 0; i < o->childCount(); ++i) Walk(o->GetChild(i), f);
  }
  Engine* engine_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace vel
