// What the painting screen opens: the arguments its scene load carries.
//
// Whoever opens the painting screen (the gallery for a new picture, My Studio for a saved one,
// the return to the picture in progress) fills one PaintRequest and hands it to
// OpenPaintScreen (session/app_context.h), which puts it in the context and loads the scene in
// the same call. The painting screen reads it when it builds; the save reads its target from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vel {

using PngBytes = std::shared_ptr<const std::vector<uint8_t>>;

struct PaintRequest {
  // The picture's name (its gallery sprite); its line art is this name followed by "lineArt".
  std::string currentSelectedImage = "trelvo00";
  // The saved picture being edited (a save writes over it); 0 for a new picture (a save issues
  // a new number).
  int32_t currentImageLoaded = 0;
  // PNG bytes of the saved picture to open; null for a new picture (the blank layer).
  PngBytes bitesImageLoaded;
  // PNG bytes of a draft's colour layer (the picture in progress when the app last went), opened
  // in place of the blank or saved layer; null when absent. The screen takes it once.
  PngBytes draftLayerLoaded;

  bool isLoadingImage() const { return currentImageLoaded > 0; }

  static PaintRequest NewPicture(std::string name) {
    PaintRequest r;
    r.currentSelectedImage = std::move(name);
    return r;
  }
  static PaintRequest SavedPicture(std::string name, int32_t number, PngBytes png) {
    PaintRequest r;
    r.currentSelectedImage = std::move(name);
    r.currentImageLoaded = number;
    r.bitesImageLoaded = std::move(png);
    return r;
  }
};

// A usable draft found at start, waiting to be opened (DraftReturn).
struct PendingDraft {
  std::string lineArtName;
  int32_t number = 0;  // the saved picture it reopens (checked live); 0 for a new picture
  PngBytes png;
};

}  // namespace vel
