/*
 * Gives a sprite-sized or hand-set rectangle a place in the world and tests points against it. The
 * size and offset stay in local units, and each query applies the object's current position and
 * scale, so a moved object needs no refit. A later sprite change does need one.
 */
#include "platform/render/box_collider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/render/sprite_renderer.h"

namespace vel {

bool BoxCollider::FitToSprite() {
  const SpriteRenderer* r = GetComponent<SpriteRenderer>();
  if (!r || !r->sprite() || !r->sprite()->texture) {
    Log::Error("BoxCollider::FitToSprite: no sprite on '" +
               (gameObject() ? gameObject()->Path() : std::string("?")) + "'");
    return false;
  }
  const Sprite& s = *r->sprite();
  size_ = s.worldSize();
  // With pivot (0, 0) and size (2, 1) the offset is (1, 0.5), the sprite's centre.
  offset_ = {(0.5f - s.pivot.x) * size_.x, (0.5f - s.pivot.y) * size_.y};
  return true;
}

RectF BoxCollider::WorldBounds() const {
  if (!gameObject()) return {};
  const Vec3 pos = gameObject()->position();
  const Vec3 scale = gameObject()->lossyScale();
  const float cx = pos.x + offset_.x * scale.x, cy = pos.y + offset_.y * scale.y;
  // A mirrored object has a negative scale; without fabs the width would be negative and no point
  // could be inside.
  const float w = std::fabs(size_.x * scale.x), h = std::fabs(size_.y * scale.y);
  return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

bool BoxCollider::ContainsWorldPoint(Vec2 world) const {
  const RectF b = WorldBounds();
  return world.x >= b.x && world.x <= b.xMax() && world.y >= b.y && world.y <= b.yMax();
}

}  // namespace vel
