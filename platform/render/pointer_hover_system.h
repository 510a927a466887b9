// Tells world objects that the pointer is over them: an EngineSystem that, in EarlyUpdate,
// converts the pointer through the main camera into the world and finds the collider under it.
//
// Only one collider is hovered at a time: the topmost one under the pointer. Topmost means the
// highest sortingOrder of a SpriteRenderer on the collider's object (0 without one), then the
// smallest z (nearest the camera), then the collider created last. UI elements do not block
// it: the off-picture areas and the picture are hovered while the pointer is over buttons too.
// Without a main camera nothing is hovered.
#pragma once

#include "platform/engine/engine.h"

namespace vel {

class BoxCollider;

class PointerHoverSystem : public EngineSystem {
 public:
  void EarlyUpdate(Engine& engine) override;
  void OnSceneUnloading(Engine& engine) override;

  // The collider the pointer is over, or null.
  BoxCollider* hovered() const { return hovered_; }

 private:
  enum class Call { kEnter, kOver, kExit };
  static void Notify(BoxCollider* collider, Call call);

  BoxCollider* hovered_ = nullptr;
};

}  // namespace vel
