/*
 * Once per EarlyUpdate, picks the topmost active collider of the current scene under the pointer
 * and turns a change of that pick into exit, enter and over calls on the receivers of its object.
 * hovered_ is the one thing kept between frames: the new hit is compared with it, the old object
 * hears its exit first, then the new one its enter and over. Receivers may run any code, so
 * liveness is checked again between the calls.
 */
#include "platform/render/pointer_hover_system.h"

#include <vector>

#include "platform/render/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/pointer_hover_receiver.h"
#include "platform/render/sprite_renderer.h"

namespace vel {
namespace {

struct HitKey {
  int sorting_order;
  float z;
  uint64_t creation;
};

HitKey KeyOf(const BoxCollider* c) {
  const SpriteRenderer* r = c->GetComponent<SpriteRenderer>();
  return {r ? r->sortingOrder() : 0, c->gameObject()->position().z, c->creationOrder()};
}

// True when a lies over b.
bool Above(const HitKey& a, const HitKey& b) {
  // Order decides before z is looked at: order 2 at z 5 lies over order 0 at z 1.
  if (a.sorting_order != b.sorting_order) return a.sorting_order > b.sorting_order;
  if (a.z != b.z) return a.z < b.z;
  return a.creation > b.creation;
}

}  // namespace

void PointerHoverSystem::Notify(BoxCollider* collider, Call call) {
  GameObject* object = collider->gameObject();
  if (!object) return;
  // Collect first: a receiver may add or remove components.
  std::vector<PointerHoverReceiver*> receivers;
  for (const auto& c : object->components()) {
    if (!c->enabled()) continue;
    if (auto* r = dynamic_cast<PointerHoverReceiver*>(c.get())) receivers.push_back(r);
  }
  for (PointerHoverReceiver* r : receivers) {
    switch (call) {
      case Call::kEnter:
        r->OnMouseEnter();
        break;
      case Call::kOver:
        r->OnMouseOver();
        break;
      case Call::kExit:
        r->OnMouseExit();
        break;
    }
  }
}

void PointerHoverSystem::EarlyUpdate(Engine& engine) {
  BoxCollider* hit = nullptr;
  if (Camera* camera = Camera::main(engine); camera && engine.scene()) {
    const Vec3 p = camera->ScreenToWorldPoint(Vec3(engine.input().mousePosition(), 0));
    HitKey best{};
    for (BoxCollider* c : engine.AllOf<BoxCollider>()) {
      if (!c->IsActiveAndEnabled() || c->gameObject()->scene() != engine.scene()) continue;
      if (!c->ContainsWorldPoint(p.xy())) continue;
      HitKey key = KeyOf(c);
      if (!hit || Above(key, best)) {
        hit = c;
        best = key;
      }
    }
  }

  // Must come before the comparison, so that a destroyed collider is forgotten without an exit
  // call.
  if (hovered_ && !engine.IsLive(hovered_)) hovered_ = nullptr;  // destroyed
  if (hovered_ != hit) {
    BoxCollider* left = hovered_;
    // Set before the calls, so a receiver asking hovered() during its exit already gets the new
    // collider.
    hovered_ = hit;
    if (left && left->gameObject() && !left->gameObject()->isDestroyed()) Notify(left, Call::kExit);
    if (hit && engine.IsLive(hit)) Notify(hit, Call::kEnter);
  }
  // An enter call just made may have disabled or destroyed the collider.
  if (hovered_ && engine.IsLive(hovered_) && hovered_->IsActiveAndEnabled())
    Notify(hovered_, Call::kOver);
}

void PointerHoverSystem::OnSceneUnloading(Engine& /*engine*/) {
  hovered_ = nullptr;
}

}  // namespace vel
