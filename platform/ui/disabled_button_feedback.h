// The look and the answer of a button that cannot act just now (its Button switched off, or
// not interactable): while it is so, its image is greyed (`disabledTint`) and the optional
// `mark` is shown (a small padlock on a locked exit, say); a tap on it then plays `noSound`,
// a soft "no", so that a child sees why nothing happens and hears that the tap was felt. While
// the button is live its image has `liveTint` and the mark is hidden; a tap on it plays nothing
// here (the button's own press sound answers).
//
// The look follows the button in LateUpdate, so whoever switches the button need not know of
// this component. Only the tint of the image on the same object is written.
#pragma once

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/ui/pointer_events.h"

namespace vel {

class AudioSource;

class DisabledButtonFeedback : public ComponentOf<DisabledButtonFeedback>,
                               public PointerDownHandler,
                               public PointerClickHandler {
 public:
  void Start() override { ShowState(); }
  void LateUpdate() override { ShowState(); }
  // Whether the tap is answered is decided at the press: a live button that switches itself
  // off when it acts (undo) gets no "no" for its own tap.
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void RemapReferences(const CloneMap& map) override;

  // Whether the button on this object can act now.
  bool IsLive() const;

  // ----- scene data -----
  Rgba liveTint{1, 1, 1, 1};
  Rgba disabledTint{0.70f, 0.68f, 0.74f, 0.55f};
  GameObject* mark = nullptr;      // optional, shown while the button cannot act
  AudioSource* noSound = nullptr;  // played on a tap while the button cannot act

 private:
  void ShowState();

  bool liveAtPress_ = true;
};

}  // namespace vel
