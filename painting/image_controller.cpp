#include "painting/image_controller.h"

#include "painting/picture.h"
#include "platform/engine/log.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"

namespace vel {
namespace {

// The blank layer, decoded for this picture alone (not cached: it goes with the screen). The
// colour layer is read back by the brush, the bucket, the eyedropper, the undo snapshot and the
// draft, so it keeps its pixels. A missing file gives the shared placeholder, painted in a copy.
SpritePtr BlankColourLayer(SpriteLibrary& sprites) {
  SpritePtr blank = sprites.LoadUncached("Trelvo00");
  if (blank == sprites.Placeholder())
    return Sprite::Create(blank->texture->Duplicate(), {0.5f, 0.5f}, 100.0f, "Trelvo00");
  return blank;
}

}  // namespace

void ImageController::Awake() {
  LoadLayers();
}

void ImageController::LoadLayers() {
  if (!imageToPaint || !lineArt) {
    Log::Error("ImageController: the layer renderers are not set");
    return;
  }
  PaintRequest& request = ctx().paint;
  // The line art is this picture's own (not cached, so it is given back when the screen closes)
  // and keeps its pixels: the Picture reads them into its line-art mask.
  lineArt->SetSprite(SpritesOf(engine()).LoadUncached(request.currentSelectedImage + "lineArt"));

  if (PngBytes draft = std::move(request.draftLayerLoaded)) {
    // The picture in progress when the app last went: taken once.
    request.draftLayerLoaded.reset();
    auto texture = Texture::Create(2, 2);
    if (texture->LoadImage(*draft)) {
      imageToPaint->SetSprite(Sprite::Create(texture, {0.5f, 0.5f}, 100.0f, "draftPicture"));
    } else {
      Log::Error("ImageController: the draft could not be read; starting blank");
      imageToPaint->SetSprite(BlankColourLayer(SpritesOf(engine())));
    }
  } else if (!request.isLoadingImage() && !request.bitesImageLoaded) {
    imageToPaint->SetSprite(BlankColourLayer(SpritesOf(engine())));
  } else {
    auto texture = Texture::Create(2, 2);
    const PngBytes& bytes = request.bitesImageLoaded;
    if (bytes && texture->LoadImage(*bytes)) {
      imageToPaint->SetSprite(Sprite::Create(texture, {0.5f, 0.5f}, 100.0f, "savedPicture"));
    } else {
      Log::Error("ImageController: the saved picture could not be read; starting blank");
      imageToPaint->SetSprite(BlankColourLayer(SpritesOf(engine())));
    }
  }
  const Texture& colour = *imageToPaint->sprite()->texture;
  const Texture& lines = *lineArt->sprite()->texture;
  if (colour.width() != lines.width() || colour.height() != lines.height()) {
    Log::Warning("ImageController: colour layer " + std::to_string(colour.width()) + "x" +
                 std::to_string(colour.height()) + " and line art " +
                 std::to_string(lines.width()) + "x" + std::to_string(lines.height()) +
                 " differ in size; the bucket will not fill");
  }
  if (picture) picture->SetLayers(imageToPaint->sprite()->texture, &lines);
}

void ImageController::OnMouseOver() {
  if (picture) picture->isMouseOverImage = true;
}

void ImageController::OnMouseExit() {
  if (picture) picture->isMouseOverImage = false;
}

void ImageController::RemapReferences(const CloneMap& map) {
  map.Remap(imageToPaint);
  map.Remap(lineArt);
}

}  // namespace vel
