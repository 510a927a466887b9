// The intro scene's controller: the title "video" plays for 7.5 s, then the intro screen shows
// for 3 s, then the loading indicator appears and the gallery scene "ChooseImage" loads, or,
// when a picture in progress waits and the age is known, the painting screen on it
// (DraftReturn).
//
// At the first start the intro plays whole: taps and the Back key do not shorten it, so the
// gallery load begins 10.5 s after the controller starts. From the second start on (the age
// question has been answered once) a tap anywhere skips to the gallery at once.
#pragma once

#include "platform/engine/component.h"
#include "session/app_context.h"

namespace vel {

// Its builder gives it the app context (the draft that waits).
class ControlIntro : public ComponentOf<ControlIntro>, public ContextLink {
 public:
  static constexpr float kVideoSeconds = 7.5f;
  static constexpr float kIntroSeconds = 3.0f;
  static constexpr const char* kGallerySceneName = "ChooseImage";

  // Scene references.
  GameObject* videoObject = nullptr;  // visible when the scene starts
  GameObject* intro = nullptr;        // the intro screen shown after the video
  GameObject* loading = nullptr;      // the loading indicator

  void Start() override;
  void Update() override;
  // A tap skips to the gallery (set at Start: not on the first start).
  bool canSkip = false;
  const MethodTable& Methods() const override;
  void RemapReferences(const CloneMap& map) override;

  // Timed calls, by these exact names.
  void EndVideo();
  void LoadGalery();

 private:
  bool loading_gallery_ = false;
};

}  // namespace vel
