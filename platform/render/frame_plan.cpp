#include "platform/render/frame_plan.h"

#include <algorithm>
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

std::vector<RectInt> Uncovered(std::span<const RectInt> covers, int w, int h) {
  std::vector<RectInt> rects;
  for (const RectInt& c : covers)
    if (RectInt r = RectInt::Clip(c, w, h); !r.empty()) rects.push_back(r);
  std::vector<int> edges{0, h};
  for (const RectInt& r : rects) {
    edges.push_back(r.y);
    edges.push_back(r.y + r.h);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<RectInt> out;
  std::vector<std::pair<int, int>> spans;
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int y0 = edges[e], y1 = edges[e + 1];
    spans.clear();
    for (const RectInt& r : rects)
      if (r.y <= y0 && r.y + r.h >= y1) spans.emplace_back(r.x, r.x + r.w);
    std::sort(spans.begin(), spans.end());
    int x = 0;
    auto gap = [&](int x0, int x1) {
      if (x1 <= x0) return;
      // The same gap as the band above's grows it instead of adding a rectangle.
      for (RectInt& o : out) {
        if (o.x == x0 && o.w == x1 - x0 && o.y + o.h == y0) {
          o.h += y1 - y0;
          return;
        }
      }
      out.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    for (const auto& [a, b] : spans) {
      gap(x, a);
      x = std::max(x, b);
    }
    gap(x, w);
  }
  return out;
}

}  // namespace vel
