/*
 * Draws a string as a single textured quad. The rasterizer renders it at the canvas's pixel size,
 * the result stays in the cache beside the inputs that shaped it, and each draw fits that texture
 * into the element's screen rect.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace vel {

void Text::AddQuads(const UiDrawContext& ctx, RenderQueue& out) {
  if (text.empty()) return;
  const Engine* engine = engineIfAny();
  TextRasterizer* rasterizer = engine ? engine->services().text : nullptr;
  if (!rasterizer) {
    if (!logged_missing_rasterizer_) {
      logged_missing_rasterizer_ = true;
      Log::Warning("Text: no text rasterizer installed; text is not drawn");
    }
    return;
  }
  const UiGeometry& g = ctx.geometry;
  TextStyle style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * g.canvasScale)));
  style.bold = bold;
  style.wrapWidth = wrap ? std::max(0, static_cast<int>(std::lround(g.rect.w * g.canvasScale))) : 0;
  style.lineAlign = AlignmentFraction(alignment).x;
  // The rounded pixel size is compared, so at canvas scale 1.5 font sizes 14 and 14.2 share one 21
  // pixel texture. A null result is cached too and is not retried until an input changes.
  if (!cache_.valid || cache_.text != text || cache_.style.pixelSize != style.pixelSize ||
      cache_.style.bold != style.bold || cache_.style.wrapWidth != style.wrapWidth ||
      cache_.style.lineAlign != style.lineAlign) {
    cache_.texture = rasterizer->Render(text, style);
    cache_.text = text;
    cache_.style = style;
    cache_.valid = true;
  }
  if (!cache_.texture) return;

  // The texture is in pixels of the canvas scale; the element's own scale stretches it.
  const float sx = g.canvasScale != 0 ? std::abs(g.scale.x / g.canvasScale) : 1.0f;
  const float sy = g.canvasScale != 0 ? std::abs(g.scale.y / g.canvasScale) : 1.0f;
  const float w = cache_.texture->width() * sx, h = cache_.texture->height() * sy;
  const RectF box = g.ScreenRect();
  const Vec2 f = AlignmentFraction(alignment);
  // Spare room is split by the fraction: 100 wide, text 60, fraction 0.5 starts 20 in. Text 140
  // wide starts at -20 and overhangs both sides equally.
  const RectF dest{box.x + (box.w - w) * f.x, box.y + (box.h - h) * f.y, w, h};
  PushQuad(ctx, cache_.texture, RectF{}, dest, out);
}

}  // namespace vel
