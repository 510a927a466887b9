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
  BoxCollider();
  BoxCollider(Vec2 size, Vec2 offset = {});
  BoxCollider(const BoxCollider& other);
  ~BoxCollider() override;

  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset) { offset_ = offset; }
  // Takes size and offset from the SpriteRenderer on the same object (its sprite's rectangle
  // around the pivot); false (and one log line) when there is none.
  bool FitToSprite();

  RectF WorldBounds() const;
  bool ContainsWorldPoint(Vec2 world) const;

  // Creation order of the collider, a tie-break when colliders overlap.
  uint64_t creationIndex() const { return creation_index_; }

  // Every live collider in creation order (for the hover system).
  static const std::vector<BoxCollider*>& All();
  static bool IsLive(const BoxCollider* c);

 private:
  Vec2 size_{1, 1};
  Vec2 offset_;
  uint64_t creation_index_;
};

}  // namespace vel
