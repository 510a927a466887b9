/*
 * Keeps two flags, pointer inside and pointer down, and works out the state afresh from them, the
 * interactable switches and the event system's selection each time it is asked for. The pointer
 * handlers drop stale flags, change their own and refresh the sprite. LateUpdate repeats the
 * refresh because a CanvasGroup or the selection can change without a pointer event here.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace vel {

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  UpdateVisual();
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  // The walk starts at this object, so a group on it counts too; disabled groups block nothing.
  for (const GameObject* o = gameObject(); o; o = o->parent())
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::kDisabled;
  // A press that slides off keeps pointer_down_, so it shows as pressed again if the pointer
  // returns before the release.
  if (pointer_down_ && pointer_inside_) return SelectionState::kPressed;
  const Engine* engine = engineIfAny();
  const EventSystem* es = engine ? engine->services().events : nullptr;
  if (es && gameObject() && es->currentSelectedGameObject() == gameObject())
    return SelectionState::kSelected;
  if (pointer_inside_) return SelectionState::kHighlighted;
  return SelectionState::kNormal;
}

Image* Selectable::target() const {
  return targetGraphic ? targetGraphic : GetComponent<Image>();
}

void Selectable::UpdateVisual() {
  if (transition != SelectableTransition::kSpriteSwap) return;
  Image* image = target();
  if (!image) return;
  // Stays null for the normal state, which clears the override an earlier state set.
  SpritePtr s;
  switch (currentState()) {
    case SelectionState::kNormal:
      break;
    case SelectionState::kHighlighted:
      s = spriteState.highlighted;
      break;
    case SelectionState::kPressed:
      s = spriteState.pressed;
      break;
    case SelectionState::kSelected:
      s = spriteState.selected;
      break;
    case SelectionState::kDisabled:
      s = spriteState.disabled;
      break;
  }
  image->SetOverrideSprite(std::move(s));
}

// Handlers call this before setting their flag; called afterwards, it could wipe the event just
// received.
void Selectable::CatchUp() {
  if (frames_.Resumed(*this)) pointer_inside_ = pointer_down_ = false;
}

void Selectable::OnPointerDown(const PointerEventData&) {
  CatchUp();
  pointer_down_ = true;
  // The press is recorded even when not interactable, but only an interactable object takes the
  // selection.
  if (IsInteractable())
    if (Engine* engine = engineIfAny())
      if (EventSystem* es = engine->services().events) es->SetSelectedGameObject(gameObject());
  UpdateVisual();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  CatchUp();
  pointer_down_ = false;
  UpdateVisual();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  CatchUp();
  pointer_inside_ = true;
  UpdateVisual();
}

void Selectable::OnPointerExit(const PointerEventData&) {
  CatchUp();
  pointer_inside_ = false;
  UpdateVisual();
}

void Selectable::LateUpdate() {
  CatchUp();
  UpdateVisual();
}

void Selectable::RemapReferences(const CloneMap& map) {
  map.Remap(targetGraphic);
}

}  // namespace vel
