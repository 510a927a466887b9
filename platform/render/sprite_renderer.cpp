/*
 * Works out the world rectangle a sprite covers from its pivot, its size and its object's position
 * and scale.
 */
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace vel {

RectF SpriteRenderer::WorldBounds() const {
  if (!sprite_ || !sprite_->texture || !gameObject()) return {};
  const Vec2 size = sprite_->worldSize();
  const Vec3 scale = gameObject()->lossyScale();
  const Vec3 pos = gameObject()->position();
  // Corners relative to the pivot, then scaled (a negative scale swaps them).
  const float x0 = -sprite_->pivot.x * size.x * scale.x;
  const float x1 = (1.0f - sprite_->pivot.x) * size.x * scale.x;
  const float y0 = -sprite_->pivot.y * size.y * scale.y;
  const float y1 = (1.0f - sprite_->pivot.y) * size.y * scale.y;
  // With pivot 0.5, width 2 and scale -3, x0 is 3 and x1 is -3, so the left edge lies at -3 and
  // the width is 6.
  return {pos.x + std::min(x0, x1), pos.y + std::min(y0, y1), std::fabs(x1 - x0),
          std::fabs(y1 - y0)};
}

}  // namespace vel
