// Image: draws a sprite (its whole texture) stretched over the element's rect, tinted by
// `color`. Without a sprite it draws a solid rectangle of `color` (panels, hit areas).
//
// preserveAspect fits the sprite's aspect ratio inside the rect, placed by the element's
// pivot (centred for the default pivot). A button's sprite swap shows its state sprites
// through the override sprite, so `sprite` stays the normal-state picture.
#pragma once

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace vel {

class Image : public ComponentOf<Image, Graphic> {
 public:
  Image() = default;
  explicit Image(SpritePtr s) : sprite(std::move(s)) {}

  SpritePtr sprite;
  bool preserveAspect = false;

  // Shown in place of `sprite` while set (the Selectable's sprite swap uses it).
  void SetOverrideSprite(SpritePtr s) { override_sprite_ = std::move(s); }
  // The sprite that draws: the override if any, else `sprite`.
  const SpritePtr& activeSprite() const { return override_sprite_ ? override_sprite_ : sprite; }

  void AddQuads(const UiDrawContext& ctx, RenderQueue& out) override;

 private:
  SpritePtr override_sprite_;
};

}  // namespace vel
