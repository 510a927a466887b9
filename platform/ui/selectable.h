// Selectable: the interaction state machine shared by buttons and sliders.
//
// State, from the pointer events the EventSystem delivers (no drawing involved):
//   disabled     not interactable (its own switch, or a CanvasGroup above with interactable
//                off)
//   pressed      a press began on it and the pointer is still over it
//   selected     it is the EventSystem's selected object
//   highlighted  the pointer is over it
//   normal       otherwise
// checked in that order. A press on an interactable selectable makes it the selected object;
// a press anywhere else clears the selection (see EventSystem).
//
// Sprite swap: the target image (targetGraphic, or the Image on the same object) shows the
// state's sprite from spriteState, or its own sprite in the normal state and for a state
// without a sprite. The image's `sprite` is never changed by the swap.
#pragma once

#include "platform/engine/component.h"
#include "platform/render/sprite.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_activity.h"

namespace vel {

class Image;

enum class SelectionState { kNormal, kHighlighted, kPressed, kSelected, kDisabled };
enum class SelectableTransition { kNone, kSpriteSwap };

struct SpriteState {
  SpritePtr highlighted;
  SpritePtr pressed;
  SpritePtr selected;
  SpritePtr disabled;
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  SelectableTransition transition = SelectableTransition::kSpriteSwap;
  SpriteState spriteState;
  Image* targetGraphic = nullptr;  // null: the Image on this object

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Its own switch and every CanvasGroup above allow interaction.
  bool IsInteractable() const;
  SelectionState currentState() const;
  bool isPointerInside() const { return pointer_inside_; }
  bool isPointerDown() const { return pointer_down_; }
  // Shows the current state on the target image now (events and LateUpdate do it anyway).
  void UpdateVisual();

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void Awake() override { UpdateVisual(); }
  void LateUpdate() override;
  // Derived classes that hold references call this from their own override.
  void RemapReferences(const CloneMap& map) override;

 protected:
  Selectable() = default;
  // A copy (Instantiate) takes the settings, not the pointer state of the original.
  Selectable(const Selectable& other)
      : Component(other),
        transition(other.transition),
        spriteState(other.spriteState),
        targetGraphic(other.targetGraphic),
        interactable_(other.interactable_) {}
  // Forgets hover and press after the component missed frames.
  void CatchUp();

 private:
  Image* target() const;

  bool interactable_ = true;
  bool pointer_inside_ = false;
  bool pointer_down_ = false;
  FrameContinuity frames_;
};

}  // namespace vel
