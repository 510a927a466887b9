/*
 * Places the active sprite in the element's screen rect and queues one quad.
 */
#include "platform/ui/image.h"

namespace vel {

void Image::AddQuads(const UiDrawContext& ctx, RenderQueue& out) {
  RectF dest = ctx.geometry.ScreenRect();
  const SpritePtr& s = activeSprite();
  std::shared_ptr<Texture> texture = s ? s->texture : nullptr;
  if (texture && preserveAspect && dest.w > 0 && dest.h > 0) {
    const float aspect = static_cast<float>(texture->width()) / texture->height();
    const Vec2 pivot = ctx.geometry.pivot;
    // The rect is too wide, so the width shrinks: a square texture in 200 x 100 becomes 100 wide,
    // shifted right by 50 for pivot 0.5.
    if (dest.w / dest.h > aspect) {
      const float w = dest.h * aspect;
      dest.x += (dest.w - w) * pivot.x;
      dest.w = w;
    } else {
      const float h = dest.w / aspect;
      dest.y += (dest.h - h) * pivot.y;
      dest.h = h;
    }
  }
  PushQuad(ctx, std::move(texture), RectF{}, dest, out);
}

}  // namespace vel
