// The process-wide app state: everything that must outlive a scene change.
//
// Static fields only, no behaviour: initialised once to the defaults below, never reset while
// the process lives, untouched by scene loads. Components read and write the fields directly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "session/app_types.h"

namespace vel {

struct Gamevars {
  // The tool level in force for the painting screen.
  static inline interfaceType currentInterfaceType = interfaceType::complex;
  // Name of the picture being coloured (its gallery sprite); the line art is this name
  // followed by "lineArt".
  static inline std::string currentSelectedImage = "trelvo00";
  // Saved-picture numbers issued so far, deleted ones included.
  static inline int32_t numberOfImagesSaved = 0;
  // PNG bytes of the saved picture the painting scene is to open; null when absent.
  static inline std::shared_ptr<const std::vector<uint8_t>> bitesImageLoaded;
  // PNG bytes of a draft's colour layer (the picture in progress when the app last went) that
  // the painting scene is to open in place of the blank or saved layer; null when absent. The
  // scene takes it once.
  static inline std::shared_ptr<const std::vector<uint8_t>> draftLayerLoaded;
  // True when the painting scene edits a saved picture.
  static inline bool isLoadingImage = false;
  // Number of the saved picture being edited.
  static inline int32_t currentImageLoaded = 0;
  // An age is known in this process (stored earlier or chosen now).
  static inline bool hasSettedAge = false;
  // Sound switch; not stored, on at every start.
  static inline bool hasVolume = true;
  // The main camera's aspect (width / height) was at least 0.7 at a gallery start. Only ever
  // set to true.
  static inline bool is3_4 = false;
  // The more-apps tab has been shown in this process.
  static inline bool hasSeenWebView = false;
  // One-shot request that the next gallery start open on My Studio.
  static inline bool isReloadingGallery = false;
  // The grown-up was told (once a run) that another instance owns the data folder.
  static inline bool toldFolderInUse = false;
  // The zoom tutorial was dismissed in this process.
  static inline bool hasSeenZoomTutorial = false;
  // False when the app has no folder where anything lasts (the data folder and every fallback
  // unusable): nothing is written, every save fails, and the gallery tells the child once.
  static inline bool picturesAreKept = true;
  // The gallery has told the child, in this process, that pictures cannot be kept.
  static inline bool hasToldPicturesAreNotKept = false;

  // Back to the defaults of a cold start. Only for tests that simulate a new process.
  static void ResetForNewProcess();
};

}  // namespace vel
