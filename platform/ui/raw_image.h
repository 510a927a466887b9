// RawImage: draws a texture (or the part of it given by uvRect, in 0..1 of its size) over the
// element's rect, tinted by `color`. Without a texture it draws a solid rectangle of `color`,
// which is how plain colour swatches are made.
#pragma once

#include <memory>

#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace vel {

class RawImage : public ComponentOf<RawImage, Graphic> {
 public:
  std::shared_ptr<Texture> texture;
  RectF uvRect{0, 0, 1, 1};

  void AddQuads(const UiDrawContext& ctx, RenderQueue& out) override;
};

}  // namespace vel
