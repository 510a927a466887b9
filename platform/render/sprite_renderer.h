// Draws a sprite in the world at its object's position and scale.
//
// The sprite's pivot sits on the object's world position; the sprite is
// texture size / pixelsPerUnit world units, times the object's lossy scale (a negative scale
// mirrors it). The tint multiplies the texels, alpha included. Renderers are drawn through the
// main camera in ascending sortingOrder; equal orders keep the scene's hierarchy order
// (depth first, parents before children), so a later object is drawn over an earlier one.
#pragma once

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/rect.h"
#include "platform/render/sprite.h"

namespace vel {

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(SpritePtr sprite) : sprite_(std::move(sprite)) {}

  const SpritePtr& sprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

  Rgba color() const { return color_; }
  void SetColor(Rgba c) { color_ = c; }

  int sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }

  // The world rectangle the sprite covers (x, y = its bottom-left corner); empty without a
  // sprite or texture. With a negative scale the rectangle is still given with w, h >= 0.
  RectF WorldBounds() const;

 private:
  SpritePtr sprite_;
  Rgba color_{1, 1, 1, 1};
  int sorting_order_ = 0;
};

}  // namespace vel
