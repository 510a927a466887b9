// The painting screen's way out: the exit button and the device's Back key ask "Voltar?" /
// "Deseja salvar as alterações?"; Yes saves the colour layer through the saved-pictures store
// 0.25 s later and opens the gallery on My Studio, No opens the gallery without saving, the
// close button (or the Back key again) returns to the picture, where painting resumes 0.5 s
// later. It also starts a share of the picture (SavePageScreenShoot), which leaves the app:
// the share button opens the parental gate over the screen, and only the right answer runs
// ShareImage, at once; closing the gate or a wrong answer shares nothing. Every way out of
// that gate (the share, its close button, the Back key) runs OnPressNoShare, so painting comes
// back 0.5 s later: a share leaves painting on.
//
// Painting comes back 0.5 s after a return to the picture unless something switched it off in
// between (the Back question again, the parental gate, a menu, an off-picture area): a delayed
// "on" never overrides a later "off". `paintOffCount` tells how many switch-offs there were.
//
// Yes (once the picture is saved) and No remove the draft of the picture in progress
// (DraftKeeper); a failed save keeps it.
//
// Phase: "painting" -> (Back/exit) "back" -> (Yes, 0.25 s) "finish". What the Back key does,
// on the frame it is released, depends on the phase (see Update). The lock of the painting
// screen only disables the exit button; the Back key works in every phase.
//
// A save is reported (the gallery opens on My Studio) only once the picture and the store are
// both on the disk. When the store cannot save (no store, an encode, picture or store write
// failure: a full disk, an unwritable folder), nothing is recorded and the child is told: the
// dialog opens in its untitled ("ops") look with kSaveFailedText and a single OK, the error
// sound plays, and the painting screen stays open with the picture as it was. OK (or the Back
// key) returns to the picture; painting resumes 0.5 s later. The failure is logged. From the
// failure on, the phase is "back", so the Back key can never leave as if the save had happened.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_call.h"
#include "session/app_context.h"

namespace vel {

class AudioSource;
class Dialog;
class DraftKeeper;
class ParentalGate;
class SavePageScreenShoot;
class SpriteRenderer;

// Its builder gives it the app context: the save's target and picture come from the request
// the screen was opened with (the context's paint), the return sets isReloadingGallery.
class uiControl : public ComponentOf<uiControl>, public ContextLink {
 public:
  void Update() override;
  const MethodTable& Methods() const override;
  void RemapReferences(const CloneMap& map) override;

  void OnPressBack();
  void OnPressYesSaveBack();
  void ReturnToTitle();
  void CloseBanner();
  void ReturnToPaint();
  void AllowPaint();
  void ShowSaveBanner();
  void SaveImage();
  void CloseImage();
  void OnPressFinish();
  void ShareImage();
  void OnPressNoShare();
  // Tells the child that the save failed (see above); run kSaveFailedDelay after the failure.
  void ShowSaveFailed();

  static constexpr const char* kTitle = "Voltar?";
  static constexpr const char* kText = "Deseja salvar as alterações?";
  static constexpr const char* kSaveFailedText = "Não foi possível salvar o desenho.";
  static constexpr const char* kGalleryScene = "ChooseImage";
  static constexpr const char* kPhasePainting = "painting";
  static constexpr const char* kPhaseBack = "back";
  static constexpr const char* kPhaseFinish = "finish";
  static constexpr float kSaveDelay = 0.25f;
  static constexpr float kAllowPaintDelay = 0.5f;
  // The Back question hides itself 0.4 s after Yes, that is 0.15 s after a failed save; the
  // failure is told once that close has run, so it is not hidden with the question.
  static constexpr float kSaveFailedDelay = 0.3f;

  // ----- scene data -----
  Dialog* alert = nullptr;
  GameObject* alertObject = nullptr;  // the dialog's own object, hidden directly by Back
  // canPaint of the brush and of the bucket (painting/ is not visible from here; the scene
  // binds them to Brush::SetCanPaint and PaintBucket::SetCanPaint).
  ComponentCall<void(bool)> brushCanPaint;
  ComponentCall<void(bool)> bucketCanPaint;
  // How many times painting has been switched off on this screen (optional; the scene binds
  // PaintBucket::paintOffCount). Without it the delayed AllowPaint always applies.
  ComponentCall<unsigned()> paintOffCount;
  SpriteRenderer* imageToPaint = nullptr;  // the colour layer: what a save writes
  SavePageScreenShoot* saveScreenShoot = nullptr;
  GameObject* loading = nullptr;
  ParentalGate* parentalGate = nullptr;  // asked before every share
  AudioSource* errorAudio = nullptr;     // played when a save fails
  // Played when a save succeeds, just before the gallery is asked for: the clip outlives the
  // scene, so the child hears it as the picture appears in My Studio.
  AudioSource* savedAudio = nullptr;
  // Keeps the picture in progress; Yes (once saved) and No remove its draft.
  DraftKeeper* draftKeeper = nullptr;

  // ----- kept by the component -----
  std::string phase = kPhasePainting;

 private:
  void SetCanPaint(bool allowed);
  void HideDialog();
  void ScheduleAllowPaint();

  unsigned allowPaintTicket_ = 0;  // paintOffCount when the pending AllowPaint was asked for
};

}  // namespace vel
