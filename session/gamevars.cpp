/*
 * Repeats by hand the default that each static field of Gamevars has in its declaration, so a
 * default changed there, or a field added, has to be changed here as well.
 */
#include "session/gamevars.h"

#include "session/draft_return.h"

namespace vel {

void Gamevars::ResetForNewProcess() {
  currentInterfaceType = interfaceType::complex;
  currentSelectedImage = "trelvo00";
  numberOfImagesSaved = 0;
  bitesImageLoaded.reset();
  draftLayerLoaded.reset();
  isLoadingImage = false;
  currentImageLoaded = 0;
  hasSettedAge = false;
  hasVolume = true;
  is3_4 = false;
  hasSeenWebView = false;
  isReloadingGallery = false;
  toldFolderInUse = false;
  hasSeenZoomTutorial = false;
  picturesAreKept = true;
  hasToldPicturesAreNotKept = false;
  DraftReturn::ResetForNewProcess();
}

}  // namespace vel
