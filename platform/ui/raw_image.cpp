/*
 * Pushes one quad over the element's screen rect, with uvRect scaled to texture pixels unless it
 * is the full range or no texture is set.
 */
#include "platform/ui/raw_image.h"

namespace vel {

void RawImage::AddQuads(const UiDrawContext& ctx, RenderQueue& out) {
  RectF source;
  if (texture && !(uvRect == RectF{0, 0, 1, 1})) {
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    source = {uvRect.x * w, uvRect.y * h, uvRect.w * w, uvRect.h * h};
  }
  PushQuad(ctx, texture, source, ctx.geometry.ScreenRect(), out);
}

}  // namespace vel
