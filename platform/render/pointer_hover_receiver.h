// Implemented by components that want to know when the pointer is over their object's
// BoxCollider. A component derives from it beside its ComponentOf base:
//
//   class OffScreen : public vel::ComponentOf<OffScreen>, public vel::PointerHoverReceiver {
//     void OnMouseEnter() override;
//     void OnMouseExit() override;
//   };
//
// The PointerHoverSystem calls every enabled receiver on the collider's object.
#pragma once

namespace vel {

class PointerHoverReceiver {
 public:
  virtual ~PointerHoverReceiver() = default;
  // The first frame the pointer is over the collider (OnMouseOver follows in the same frame).
  virtual void OnMouseEnter() {}
  // Every frame the pointer is over the collider, the first one included.
  virtual void OnMouseOver() {}
  // The first frame the pointer is no longer over it, or the collider, its component or its
  // object stopped being active (not when the object is destroyed or its scene unloaded).
  virtual void OnMouseExit() {}
};

}  // namespace vel
