/*
 * Shows a modal alert and passes the pressed button's answer to the object that opened it.
 * ShowBannner fills in the texts, picks the buttons and stores a receiver with one method name per
 * button. A press sends the matching name to that receiver through the engine and schedules
 * CloseBanner with kCloseDelay.
 */
#include "dialogs/alert_modal.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace vel {

namespace {
// Tolerates null, so a dialog lacking one of these parts can still open.
void SetActiveIf(GameObject* o, bool active) {
  if (o) o->SetActive(active);
}
}  // namespace

const MethodTable& AlertModal::Methods() const {
  static const MethodTable table{
      VEL_METHOD(AlertModal, OnPressYes), VEL_METHOD(AlertModal, OnPressNo),
      VEL_METHOD(AlertModal, OnPressClose), VEL_METHOD(AlertModal, CloseBanner)};
  return table;
}

// The receiver is remapped along with the dialog's own parts; a new object pointer field needs a
// line here too.
void AlertModal::RemapReferences(const CloneMap& map) {
  map.Remap(okBtn);
  map.Remap(yesBtn);
  map.Remap(noBtn);
  map.Remap(closeBtn);
  map.Remap(titleText);
  map.Remap(ops);
  map.Remap(alertText);
  map.Remap(alertTitleExclamation);
  map.Remap(receiver);
}

void AlertModal::ShowBannner(const std::string& title, const std::string& text,
                             const std::string& yesFunction, const std::string& noFunction,
                             GameObject* messageReceiver, const std::string& closeFunction) {
  if (titleText && !title.empty()) {
    SetActiveIf(alertTitleExclamation, true);
    SetActiveIf(ops, false);
    // Its own title, shown again after an untitled opening had hidden it.
    titleText->text = title;
    titleText->gameObject()->SetActive(true);
  } else {
    SetActiveIf(ops, true);
    SetActiveIf(alertTitleExclamation, false);
    if (titleText) titleText->gameObject()->SetActive(false);
  }
  if (alertText) alertText->text = text;
  SetActiveIf(closeBtn, !closeFunction.empty());
  // The no name alone decides the button set: "Save" with "" shows okBtn only, "Save" with "Quit"
  // shows yesBtn and noBtn.
  bool yesNo = !noFunction.empty();
  SetActiveIf(yesBtn, yesNo);
  SetActiveIf(noBtn, yesNo);
  SetActiveIf(okBtn, !yesNo);
  // Overwritten on each opening, even with empty names, so no callback survives from the previous
  // alert.
  receiver = messageReceiver;
  onPressYesFunction = yesFunction;
  onPressNoFunction = noFunction;
  onPressCloseFunction = closeFunction;
  gameObject()->SetActive(true);
}

void AlertModal::Send(const std::string& method) {
  // Checked before the receiver, so a button without an action logs no error.
  if (method.empty()) return;
  if (!receiver) {
    Log::Error("AlertModal: no receiver for \"" + method + "\"");
    return;
  }
  engine().SendMessage(receiver, method);
}

void AlertModal::OnPressYes() {
  Send(onPressYesFunction);
  Invoke(VEL_NAME(AlertModal, CloseBanner), kCloseDelay);
}

void AlertModal::OnPressNo() {
  Invoke(VEL_NAME(AlertModal, CloseBanner), kCloseDelay);
  Send(onPressNoFunction);
}

void AlertModal::OnPressClose() {
  Invoke(VEL_NAME(AlertModal, CloseBanner), kCloseDelay);
  Send(onPressCloseFunction);
}

void AlertModal::CloseBanner() {
  // Only hides the dialog; its fields keep their values until the next ShowBannner.
  gameObject()->SetActive(false);
  EventSystem::HoldPressesNow(engine());
}

}  // namespace vel
