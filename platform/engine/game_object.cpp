/*
 * Keeps the object tree: parent links, lookups by name, world transforms and the tie to a scene.
 * World values are not stored but worked out by walking up the parents at each call. Adding a
 * child or adopting a subtree links it to its parent first and then hands the scene down, which is
 * the moment its components become known to the engine.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

namespace vel {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

// A destroyed ancestor counts as inactive, which is what stops a whole subtree from updating as
// soon as it is marked.
bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroyed_) return false;
  return true;
}

GameObject* GameObject::GetChild(size_t index) const {
  if (index >= children_.size()) {
    Log::Error("'" + Path() + "' has no child " + std::to_string(index));
    return nullptr;
  }
  return children_[index].get();
}

size_t GameObject::GetSiblingIndex() const {
  // With neither parent nor scene the object's own children stand in; it is not among them, so the
  // answer is 0.
  const auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

// Goes down one level per part, taking the first child of that name that is not destroyed, and
// never goes back to try a second one of the same name. "Panel/Box" looks for Panel here, then for
// Box in it. An empty path gives null.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& c : at->children_) {
      if (c->name_ == part && !c->destroyed_) {
        next = c.get();
        break;
      }
    }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

GameObject* GameObject::FindInDescendants(std::string_view name) {
  if (name_ == name && !destroyed_) return this;
  for (auto& c : children_)
    if (GameObject* f = c->FindInDescendants(name)) return f;
  return nullptr;
}

GameObject* GameObject::AddChild(std::string name) {
  auto child = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  raw->SetSceneRecursive(scene_);
  return raw;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
  GameObject* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  raw->SetSceneRecursive(scene_);
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Vec3 GameObject::lossyScale() const {
  Vec3 s = local_scale_;
  for (const GameObject* p = parent_; p; p = p->parent_)
    s = Vec3(s.x * p->local_scale_.x, s.y * p->local_scale_.y, s.z * p->local_scale_.z);
  return s;
}

Vec3 GameObject::position() const {
  if (!parent_) return local_position_;
  Vec3 ps = parent_->lossyScale();
  Vec3 pp = parent_->position();
  // A parent at x 10 with world scale 2 puts a child with local x 3 at 16.
  return Vec3(pp.x + local_position_.x * ps.x, pp.y + local_position_.y * ps.y,
              pp.z + local_position_.z * ps.z);
}

void GameObject::SetPosition(Vec3 world) {
  if (!parent_) {
    local_position_ = world;
    return;
  }
  Vec3 ps = parent_->lossyScale();
  Vec3 pp = parent_->position();
  // Undoes position(): world x 16 under a parent at 10 with scale 2 gives 3. On an axis where the
  // parent's scale is 0 no local value could reach the target, so 0 is stored.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  local_position_ =
      Vec3(div(world.x - pp.x, ps.x), div(world.y - pp.y, ps.y), div(world.z - pp.z, ps.z));
}

Engine* GameObject::engine() const {
  return scene_ ? scene_->engine() : nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->game_object_ = this;
  components_.push_back(std::move(c));
  // Without a scene nothing is registered yet; SetSceneRecursive does it when the object joins
  // one.
  if (scene_ && scene_->engine()) scene_->engine()->RegisterComponent(raw);
}

void GameObject::SetSceneRecursive(Scene* scene) {
  // True only when the scene really changes, so handing down the same scene again does not
  // register components twice. An object's components register before those of its children, which
  // gives the creation order that updates follow.
  bool joins = scene && scene_ != scene;
  scene_ = scene;
  if (joins && scene->engine())
    for (auto& c : components_) scene->engine()->RegisterComponent(c.get());
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

}  // namespace vel
