// The picture's two layers: the line art on top, the colour layer beneath it.
//
// At scene load (Awake, before any start step) the layers are put on their renderers: the
// layers come from the request the scene load carries (the context's PaintRequest, set by
// OpenPaintScreen): the line art is the sprite "<currentSelectedImage>lineArt"; the colour layer
// is a private decode of the blank layer "Trelvo00" for a new picture, or the saved PNG in
// bitesImageLoaded for a reopened one, or the draft in draftLayerLoaded (taken once) when the
// screen opens on the picture in progress (centre pivot, 100 texels per unit). Both are the
// screen's own, not cached: they, the tools' and the Picture's copies and the undo snapshot are
// given back when the screen closes. Both keep their CPU pixels, which are read back: the line
// art by the Picture's line-art mask (once, as the layers are set), the colour layer by every
// tool. Bytes that do not decode fall back to the blank layer with a log line, so the screen
// still works.
// The loaded layers are handed to the shared Picture (its colour layer and line-art mask), and
// while the pointer is over the picture's collider the Picture's isMouseOverImage is set.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/render/pointer_hover_receiver.h"
#include "session/app_context.h"

namespace vel {

class Picture;
class SpriteRenderer;

// Its builder gives it the app context (the request it opens).
class ImageController : public ComponentOf<ImageController>,
                        public PointerHoverReceiver,
                        public ContextLink {
 public:
  void Awake() override;
  void OnMouseOver() override;
  void OnMouseExit() override;
  void RemapReferences(const CloneMap& map) override;

  int ImageWidth() const { return imageWidth; }
  int ImageHeight() const { return imageHeight; }

  // Set in the scene data.
  SpriteRenderer* imageToPaint = nullptr;  // the colour layer
  SpriteRenderer* lineArt = nullptr;
  std::shared_ptr<Picture> picture;

  int imageWidth = 1024;
  int imageHeight = 1285;

 private:
  void LoadLayers();
};

}  // namespace vel
