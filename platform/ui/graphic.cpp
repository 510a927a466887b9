/*
 * Builds a graphic's tinted quad and queues it if it can show.
 */
#include "platform/ui/graphic.h"

namespace vel {

void Graphic::PushQuad(const UiDrawContext& ctx, std::shared_ptr<Texture> texture, RectF source,
                       RectF dest, RenderQueue& out) const {
  const Rgba tint{color.r, color.g, color.b, color.a * ctx.alpha};
  // Written as a negated test so that a NaN alpha is skipped too.
  if (!(tint.a > 0) || dest.w <= 0 || dest.h <= 0) return;
  if (ctx.clip) {
    const RectF visible = IntersectRects(*ctx.clip, dest);
    if (visible.w <= 0 || visible.h <= 0) return;
  }
  DrawQuad q;
  q.texture = std::move(texture);
  q.source = source;
  q.dest = dest;
  q.tint = tint;
  // The quad keeps its full dest; the intersection above only decides whether to push.
  q.clip = ctx.clip;
  out.Push(std::move(q));
}

}  // namespace vel
