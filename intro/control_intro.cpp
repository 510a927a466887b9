/*
 * Runs the intro as a chain of timed calls: Start schedules EndVideo, which swaps the screens and
 * schedules LoadGalery, the one way out of the scene. A tap can reach LoadGalery earlier through
 * Update, and loading_gallery_ lets only the first call through.
 */
#include "intro/control_intro.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/storage/prefs_store.h"
#include "session/draft_return.h"
#include "session/pref_keys.h"

namespace vel {

const MethodTable& ControlIntro::Methods() const {
  static const MethodTable table{VEL_METHOD(ControlIntro, EndVideo),
                                 VEL_METHOD(ControlIntro, LoadGalery)};
  return table;
}

void ControlIntro::RemapReferences(const CloneMap& map) {
  map.Remap(videoObject);
  map.Remap(intro);
  map.Remap(loading);
}

void ControlIntro::Start() {
  // Without a preferences service this counts as a first start, and taps do not skip.
  canSkip = ctx().services.prefs && ctx().services.prefs->HasKey(prefkeys::kAgeSelected);
  Invoke(VEL_NAME(ControlIntro, EndVideo), kVideoSeconds);
}

void ControlIntro::Update() {
  if (canSkip && !loading_gallery_ && engine().input().GetMouseButtonUp()) LoadGalery();
}

void ControlIntro::EndVideo() {
  if (videoObject) videoObject->SetActive(false);
  if (intro) intro->SetActive(true);
  Invoke(VEL_NAME(ControlIntro, LoadGalery), kIntroSeconds);
}

void ControlIntro::LoadGalery() {
  // A tap does not cancel the timers, so a call that was already scheduled may still arrive and
  // must not load a second time.
  if (loading_gallery_) return;
  loading_gallery_ = true;
  if (loading) loading->SetActive(true);
  // The picture in progress when the app last went comes back before anything else.
  if (DraftReturn::OpenPending(ctx())) return;
  Engine& eng = engine();
  if (!eng.HasScene(kGallerySceneName)) {
    Log::Error("ControlIntro: no scene named 'ChooseImage' is registered");
    return;
  }
  eng.LoadScene(kGallerySceneName);
}

}  // namespace vel
