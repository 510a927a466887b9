// A rectangle on a world object that the pointer can be over (see PointerHoverSystem).
//
// size and offset are in the object's local units: the world rectangle is centred on
// position + offset * scale and is size * |scale| large (no rotation).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/rect.h"
#include "platform/engine/vec.h"

namespace vel {

class BoxCollider : public ComponentOf<BoxCollider> {
 public:
  BoxCollider() = default;
  BoxCollider(Vec2 size, Vec2 offset = {}) : size_(size), offset_(offset) {}

  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset) { offset_ = offset; }
  // Takes size and offset from the SpriteRenderer on the same object (its sprite's rectangle
  // around the pivot); false (and one log line) when there is none.
  bool FitToSprite();

  RectF WorldBounds() const;
  bool ContainsWorldPoint(Vec2 world) const;

  // The hover system finds the colliders among its engine's components (Engine::AllOf); the
  // creation order (Component::creationOrder) breaks a tie where colliders overlap.

 private:
  Vec2 size_{1, 1};
  Vec2 offset_;
};

}  // namespace vel
