/*
 * Owns a scene's root objects in the order they were added, hands each new tree its scene, and
 * searches the roots by path or by name.
 */
#include "platform/engine/scene.h"

namespace vel {

Scene::~Scene() = default;

GameObject* Scene::CreateRoot(std::string name) {
  auto root = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = root.get();
  roots_.push_back(std::move(root));
  raw->SetSceneRecursive(this);
  return raw;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> root) {
  // `root` must not be null; the raw pointer is taken first because the move empties it.
  GameObject* raw = root.get();
  roots_.push_back(std::move(root));
  raw->SetSceneRecursive(this);
}

GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->name() != first || r->isDestroyed()) continue;
    if (slash == std::string_view::npos) return r.get();
    // When the rest of the path is absent here, later roots with the same name are tried too.
    if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject* Scene::FindByName(std::string_view name) const {
  for (const auto& r : roots_)
    if (GameObject* f = r->FindInDescendants(name)) return f;
  return nullptr;
}

}  // namespace vel
