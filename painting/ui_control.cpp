/*
 * Drives leaving, saving and sharing from the painting screen as a chain of short methods. The
 * dialog and the parental gate receive this object and method names to call back, and Invoke
 * supplies the delays between steps. The phase string is the shared state: it decides what a Back
 * release does, so each step sets it before waiting. Painting is switched off through the bound
 * brush and bucket calls, and returns to the picture go through ScheduleAllowPaint, which pairs
 * the delayed switch-on with a ticket.
 */
#include "painting/ui_control.h"

#include "dialogs/dialog.h"
#include "dialogs/parental_gate.h"
#include "painting/save_page_screen_shoot.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "store/draft_keeper.h"
#include "store/saved_pictures.h"

namespace vel {

// CallByName finds methods only through this table, so a name missing here gives an error line and
// no call.
const MethodTable& uiControl::Methods() const {
  static const MethodTable table{
      VEL_METHOD(uiControl, OnPressBack),    VEL_METHOD(uiControl, OnPressYesSaveBack),
      VEL_METHOD(uiControl, ReturnToTitle),  VEL_METHOD(uiControl, CloseBanner),
      VEL_METHOD(uiControl, ReturnToPaint),  VEL_METHOD(uiControl, AllowPaint),
      VEL_METHOD(uiControl, ShowSaveBanner), VEL_METHOD(uiControl, SaveImage),
      VEL_METHOD(uiControl, CloseImage),     VEL_METHOD(uiControl, OnPressFinish),
      VEL_METHOD(uiControl, ShareImage),     VEL_METHOD(uiControl, OnPressNoShare),
      VEL_METHOD(uiControl, ShowSaveFailed)};
  return table;
}

// A reference left out here would keep pointing at the original's object after the screen is
// instantiated.
void uiControl::RemapReferences(const CloneMap& map) {
  map.Remap(imageToPaint);
  map.Remap(saveScreenShoot);
  map.Remap(loading);
  map.Remap(alertObject);
  map.Remap(errorAudio);
  map.Remap(parentalGate);
  map.Remap(draftKeeper);
  map.Remap(alert);
  map.Remap(savedAudio);
  brushCanPaint.Remap(map);
  bucketCanPaint.Remap(map);
  paintOffCount.Remap(map);
}

void uiControl::Update() {
  if (!engine().input().GetKeyUp(Key::kBack)) return;
  // One release runs one branch only; otherwise the release that opens the question would also
  // close it. The phase is a std::string, so this compares text, not pointers.
  if (phase == kPhaseBack) {
    HideDialog();
    ReturnToPaint();
  } else if (phase == kPhaseFinish) {
    CloseImage();
  } else if (phase == kPhasePainting) {
    HideDialog();
    OnPressBack();
  }
}

void uiControl::SetCanPaint(bool allowed) {
  if (brushCanPaint) brushCanPaint(allowed);
  if (bucketCanPaint) bucketCanPaint(allowed);
}

void uiControl::HideDialog() {
  if (alertObject) alertObject->SetActive(false);
}

void uiControl::OnPressBack() {
  // Set before the dialog check, so even without a dialog the next Back release returns to the
  // picture.
  phase = kPhaseBack;
  SetCanPaint(false);
  if (!alert) {
    Log::Error("uiControl: no dialog to ask whether to save");
    return;
  }
  alert->ShowBannner(kTitle, kText, VEL_NAME(uiControl, OnPressYesSaveBack),
                     VEL_NAME(uiControl, ReturnToTitle), gameObject(),
                     VEL_NAME(uiControl, CloseBanner));
}

void uiControl::OnPressYesSaveBack() {
  Invoke(VEL_NAME(uiControl, ShowSaveBanner), kSaveDelay);
}

void uiControl::ReturnToTitle() {
  // Leaving unsaved drops the draft too; unlike CloseImage, this does not touch
  // isReloadingGallery.
  if (draftKeeper) draftKeeper->Discard();
  if (loading) loading->SetActive(true);
  engine().LoadScene(kGalleryScene);
}

void uiControl::CloseBanner() {
  ReturnToPaint();
}

void uiControl::ReturnToPaint() {
  phase = kPhasePainting;
  ScheduleAllowPaint();
}

void uiControl::ScheduleAllowPaint() {
  // With a count of 3 at the return, a switch-off 0.2 s later makes it 4, and AllowPaint then
  // finds 4 against 3 and leaves painting off.
  allowPaintTicket_ = paintOffCount ? paintOffCount() : 0;
  Invoke(VEL_NAME(uiControl, AllowPaint), kAllowPaintDelay);
}

void uiControl::AllowPaint() {
  if (paintOffCount && paintOffCount() != allowPaintTicket_) {
    Log::Debug("uiControl: painting was switched off since the return; it stays as it is");
    return;
  }
  SetCanPaint(true);
}

void uiControl::ShowSaveBanner() {
  // SaveImage runs to its end inside this call and resets the phase on failure, so "finish"
  // remains only after a successful save.
  phase = kPhaseFinish;
  SetCanPaint(false);
  SaveImage();
}

void uiControl::SaveImage() {
  // Repeated here because SaveImage can also be called by name, without ShowSaveBanner before it.
  SetCanPaint(false);
  // Stays empty when the layer or the store is missing or Save fails, so all three end in the one
  // failure branch below.
  std::optional<int32_t> saved;
  const Texture* layer = imageToPaint && imageToPaint->sprite() && imageToPaint->sprite()->texture
                             ? imageToPaint->sprite()->texture.get()
                             : nullptr;
  if (!layer) {
    Log::Error("uiControl: no colour layer to save");
  } else if (!ctx().services.pictures) {
    Log::Error("uiControl: no saved-pictures store; the picture was not saved");
  } else {
    const PaintRequest& request = ctx().paint;
    // A request that loaded saved picture 7 yields Over(7); otherwise the target is a new picture.
    const SaveTarget target = request.isLoadingImage()
                                  ? SaveTarget::Over(request.currentImageLoaded)
                                  : SaveTarget::NewPicture();
    saved = ctx().services.pictures->Save(*layer, request.currentSelectedImage, target);
  }
  if (!saved) {
    // Nothing was recorded: stay with the picture rather than leave as if it had been saved.
    Log::Error("uiControl: saving failed; staying on the painting screen");
    // Set now, not just in ShowSaveFailed: during the 0.3 s wait a Back release would otherwise
    // see "finish" and open the gallery.
    phase = kPhaseBack;
    // Counted from Yes, the message comes at 0.25 + 0.3 = 0.55 s, after the question's own close
    // at 0.4 s.
    Invoke(VEL_NAME(uiControl, ShowSaveFailed), kSaveFailedDelay);
    return;
  }
  Log::Info("uiControl: saved picture " + std::to_string(*saved));
  if (draftKeeper) draftKeeper->Discard();
  if (savedAudio) savedAudio->Play();
  CloseImage();
}

void uiControl::ShowSaveFailed() {
  // While it is open the Back key closes it and returns to the picture, as for the question.
  phase = kPhaseBack;
  // A Back release during the wait may already have returned to the picture, so phase and painting
  // are both set again.
  SetCanPaint(false);
  if (errorAudio) errorAudio->Play();
  if (!alert) {
    Log::Error("uiControl: no dialog to say that saving failed");
    // With no dialog there is no OK button to call this, and painting would stay off.
    ReturnToPaint();
    return;
  }
  // No title: the untitled look; no "no" method: a single OK, which returns to the picture.
  alert->ShowBannner("", kSaveFailedText, VEL_NAME(uiControl, ReturnToPaint), "", gameObject(), "");
}

void uiControl::CloseImage() {
  if (loading) loading->SetActive(true);
  // Kept in the app context, not in this component, so it is still there once the scene is
  // replaced.
  ctx().settings.isReloadingGallery = true;
  engine().LoadScene(kGalleryScene);
}

void uiControl::OnPressFinish() {
  if (!parentalGate) {
    Log::Error("uiControl: no parental gate before the share sheet; nothing is shared");
    return;
  }
  Log::Info("uiControl: asking the parental gate before sharing");
  // However the gate is left (the right answer and the share, its close button, the Back key),
  // painting comes back 0.5 s later: the gate's area switched it off while it was open.
  parentalGate->ActivateParentalControl(gameObject(), VEL_NAME(uiControl, ShareImage), "",
                                        VEL_NAME(uiControl, OnPressNoShare));
}

void uiControl::ShareImage() {
  if (loading) loading->SetActive(true);
  if (!saveScreenShoot) {
    Log::Error("uiControl: no screenshot component to share with");
    if (loading) loading->SetActive(false);
    return;
  }
  saveScreenShoot->TakeScreenShoot();
}

// Leaves the phase alone, since OnPressFinish never changed it.
void uiControl::OnPressNoShare() {
  ScheduleAllowPaint();
}

}  // namespace vel
