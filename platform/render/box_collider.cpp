#include "platform/render/box_collider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/render/sprite_renderer.h"

namespace vel {
namespace {
std::vector<BoxCollider*>& Registry() {
  static std::vector<BoxCollider*> colliders;
  return colliders;
}
uint64_t g_next_index = 1;
}  // namespace

BoxCollider::BoxCollider() : creation_index_(g_next_index++) {
  Registry().push_back(this);
}

BoxCollider::BoxCollider(Vec2 size, Vec2 offset)
    : size_(size), offset_(offset), creation_index_(g_next_index++) {
  Registry().push_back(this);
}

BoxCollider::BoxCollider(const BoxCollider& other)
    : ComponentOf<BoxCollider>(other),
      size_(other.size_),
      offset_(other.offset_),
      creation_index_(g_next_index++) {
  Registry().push_back(this);
}

BoxCollider::~BoxCollider() {
  std::erase(Registry(), this);
}

const std::vector<BoxCollider*>& BoxCollider::All() {
  return Registry();
}

bool BoxCollider::IsLive(const BoxCollider* c) {
  const auto& all = Registry();
  return c && std::find(all.begin(), all.end(), c) != all.end();
}

bool BoxCollider::FitToSprite() {
  const SpriteRenderer* r = GetComponent<SpriteRenderer>();
  if (!r || !r->sprite() || !r->sprite()->texture) {
    Log::Error("BoxCollider::FitToSprite: no sprite on '" +
               (gameObject() ? gameObject()->Path() : std::string("?")) + "'");
    return false;
  }
  const Sprite& s = *r->sprite();
  size_ = s.worldSize();
  offset_ = {(0.5f - s.pivot.x) * size_.x, (0.5f - s.pivot.y) * size_.y};
  return true;
}

RectF BoxCollider::WorldBounds() const {
  if (!gameObject()) return {};
  const Vec3 pos = gameObject()->position();
  const Vec3 scale = gameObject()->lossyScale();
  const float cx = pos.x + offset_.x * scale.x, cy = pos.y + offset_.y * scale.y;
  const float w = std::fabs(size_.x * scale.x), h = std::fabs(size_.y * scale.y);
  return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

bool BoxCollider::ContainsWorldPoint(Vec2 world) const {
  const RectF b = WorldBounds();
  return world.x >= b.x && world.x <= b.xMax() && world.y >= b.y && world.y <= b.yMax();
}

}  // namespace vel
