// A sprite: a texture region (here always the whole texture) with a pivot and a scale.
//
// pivot is in 0..1 of the sprite's size from its bottom-left corner ((0.5, 0.5) = centre);
// pixelsPerUnit texels make one world unit, so a sprite is width / pixelsPerUnit world units
// wide.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/vec.h"
#include "platform/render/texture.h"

namespace vel {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                                        float pixels_per_unit = 100.0f, std::string name = "") {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->pivot = pivot;
    s->pixelsPerUnit = pixels_per_unit;
    return s;
  }
  Vec2 worldSize() const {
    if (!texture || pixelsPerUnit <= 0) return {};
    return {texture->width() / pixelsPerUnit, texture->height() / pixelsPerUnit};
  }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace vel
