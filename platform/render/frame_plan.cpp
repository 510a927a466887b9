#include "platform/render/frame_plan.h"

#include <cmath>

namespace vel {
namespace {

// The clip grown by a pixel on every side: renderers round it to whole pixels in their own way,
// and a draw is left out only when it misses every pixel the clip might keep.
RectF GrownClip(const RectF& c) {
  return {std::floor(c.x) - 1, std::floor(c.y) - 1, std::ceil(c.w) + 2, std::ceil(c.h) + 2};
}

bool Outside(const RectF& r, const RectF& area) {
  return r.w <= 0 || r.h <= 0 || r.xMax() < area.x || r.yMax() < area.y || r.x > area.xMax() ||
         r.y > area.yMax();
}

}  // namespace

bool DrawShows(const PlannedDraw& d, int w, int h) {
  const RectF screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
  if (Outside(d.dest, screen)) return false;
  if (d.clip) {
    if (d.clip->w <= 0 || d.clip->h <= 0) return false;
    const RectF c = GrownClip(*d.clip);
    if (Outside(d.dest, c) || Outside(c, screen)) return false;
  }
  return true;
}

bool DrawCoversScreen(const PlannedDraw& d, int w, int h) {
  // A clipped draw never counts: where a renderer's rounded clip ends is its own affair.
  if (!d.opaque || d.clip) return false;
  const RectF& r = d.dest;
  return r.x <= 0 && r.y <= 0 && r.xMax() >= static_cast<float>(w) &&
         r.yMax() >= static_cast<float>(h);
}

FramePlan PlanFrame(std::span<const PlannedDraw> draws, int w, int h) {
  FramePlan plan;
  for (size_t i = draws.size(); i-- > 0;) {
    if (!DrawCoversScreen(draws[i], w, h)) continue;
    if (draws[i].solid) {
      plan.first = i + 1;
      plan.clearWithFirst = true;
    } else {
      plan.first = i;
    }
    break;
  }
  return plan;
}

}  // namespace vel
