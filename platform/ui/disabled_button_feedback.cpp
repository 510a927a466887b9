/*
 * Polls the Button on the same object for its tint and mark, and remembers the state at the press
 * for the click that follows; an object without a Button counts as not live.
 */
#include "platform/ui/disabled_button_feedback.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace vel {

bool DisabledButtonFeedback::IsLive() const {
  const Button* b = GetComponent<Button>();
  return b && b->IsActiveAndEnabled() && b->IsInteractable();
}

void DisabledButtonFeedback::ShowState() {
  const bool live = IsLive();
  if (auto* image = GetComponent<Image>()) image->color = live ? liveTint : disabledTint;
  if (mark && mark->activeSelf() == live) mark->SetActive(!live);
}

void DisabledButtonFeedback::OnPointerDown(const PointerEventData&) {
  liveAtPress_ = IsLive();
}

void DisabledButtonFeedback::OnPointerClick(const PointerEventData&) {
  // A button that became live between press and release also stays silent.
  if (liveAtPress_ || IsLive()) return;
  if (noSound) noSound->Play();
}

void DisabledButtonFeedback::RemapReferences(const CloneMap& map) {
  map.Remap(mark);
  map.Remap(noSound);
}

}  // namespace vel
