/*
 * Works out which screen rectangles differ between two lists of draws. DamagedAreas strips the
 * draws both lists share at either end, turns the rest into rectangles and passes them to
 * MergeAreas, which clips them and joins them into a short list without overlaps. ChangedOnScreen
 * maps a changed part of a texture to the pixels it can affect.
 */
#include "platform/render/frame_damage.h"

#include <algorithm>
#include <cmath>

namespace vel {
namespace {

int64_t Area(const RectInt& r) {
  // Widened before multiplying, as a product of two ints could overflow.
  return r.empty() ? 0 : int64_t(r.w) * int64_t(r.h);
}

RectInt Intersect(const RectInt& a, const RectInt& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that only share an edge count as not intersecting.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Two rectangles near enough to redraw as one: their union adds little to what they cover.
bool WorthMerging(const RectInt& a, const RectInt& b) {
  const RectInt u = RectInt::Union(a, b);
  // The 64 * 64 allows 4096 wasted pixels: two 10 x 10 squares with a 40 pixel gap have a union of
  // 600, under 200 + 4096, so they merge.
  return !Intersect(a, b).empty() || Area(u) <= Area(a) + Area(b) + 64 * 64;
}

}  // namespace

bool SameLook(const DamageDraw& a, const DamageDraw& b) {
  // The version is left out, so that a draw whose texels alone changed can be told apart; the clip
  // rectangle counts only when clipping is on.
  return a.texture == b.texture && a.source == b.source && a.flip == b.flip && a.tint == b.tint &&
         a.dest == b.dest && a.clipped == b.clipped && (!a.clipped || a.clip == b.clip) &&
         a.opaque == b.opaque && a.area == b.area;
}

std::vector<RectInt> DamagedAreas(std::span<const DamageDraw> before,
                                  std::span<const DamageDraw> now, int w, int h, size_t max_rects) {
  const auto same = [](const DamageDraw& a, const DamageDraw& b) {
    return SameLook(a, b) && a.version == b.version;
  };
  size_t head = 0;
  while (head < before.size() && head < now.size() && same(before[head], now[head])) ++head;
  size_t tail = 0;
  // Bounded by what the head left over, so no draw is matched twice: for lists A A and A the head
  // takes one and the tail none, leaving one old A as damage.
  while (tail < before.size() - head && tail < now.size() - head &&
         same(before[before.size() - 1 - tail], now[now.size() - 1 - tail]))
    ++tail;
  const std::span<const DamageDraw> old_mid = before.subspan(head, before.size() - head - tail);
  const std::span<const DamageDraw> new_mid = now.subspan(head, now.size() - head - tail);
  std::vector<RectInt> rects;
  if (old_mid.size() == new_mid.size()) {
    for (size_t i = 0; i < new_mid.size(); ++i) {
      const DamageDraw& a = old_mid[i];
      const DamageDraw& b = new_mid[i];
      if (same(a, b)) continue;
      // The new draw's last upload must start from the very version the old one showed. If the old
      // version is 7 and two uploads followed, since is no longer 7 and `changed` covers only the
      // second, so both whole areas are taken.
      if (SameLook(a, b) && b.since != 0 && b.since == a.version) {
        rects.push_back(Intersect(b.changed, b.area));
      } else {
        rects.push_back(a.area);
        rects.push_back(b.area);
      }
    }
  } else {
    for (const DamageDraw& a : old_mid) rects.push_back(a.area);
    for (const DamageDraw& b : new_mid) rects.push_back(b.area);
  }
  return MergeAreas(std::move(rects), w, h, max_rects);
}

std::vector<RectInt> MergeAreas(std::vector<RectInt> rects, int w, int h, size_t max_rects) {
  std::vector<RectInt> out;
  for (RectInt r : rects) {
    // Clipped first, so that the area costs below count only visible pixels.
    r = RectInt::Clip(r, w, h);
    if (!r.empty()) out.push_back(r);
  }
  // Merge until no two overlap or lie near, then the cheapest pairs while there are too many.
  for (bool merged = true; merged;) {
    // The scan restarts after each merge, because the grown rectangle may now reach one already
    // passed over. Each merge removes an entry, so the loop ends.
    merged = false;
    for (size_t i = 0; i < out.size() && !merged; ++i)
      for (size_t j = i + 1; j < out.size() && !merged; ++j)
        if (WorthMerging(out[i], out[j])) {
          out[i] = RectInt::Union(out[i], out[j]);
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
  }
  // A limit of 0 is treated as 1, so there are always two rectangles left to pair here.
  while (out.size() > std::max<size_t>(max_rects, 1)) {
    size_t bi = 0, bj = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < out.size(); ++i)
      for (size_t j = i + 1; j < out.size(); ++j) {
        const int64_t extra = Area(RectInt::Union(out[i], out[j])) - Area(out[i]) - Area(out[j]);
        if (extra < best) best = extra, bi = i, bj = j;
      }
    out[bi] = RectInt::Union(out[bi], out[bj]);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
    // A union may now overlap another: merge those too.
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t j = 0; j < out.size() && !merged; ++j)
        if (j != bi && !Intersect(out[bi], out[j]).empty()) {
          out[bi] = RectInt::Union(out[bi], out[j]);
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
          // Erasing an earlier entry shifts the grown rectangle down by one, and its index must
          // follow.
          if (j < bi) --bi;
          merged = true;
        }
    }
  }
  return out;
}

RectInt ChangedOnScreen(const RectInt& changed, const RectInt& source, float dx, float dy, float dw,
                        float dh) {
  const RectInt c = Intersect(changed, source);
  if (c.empty() || source.empty()) return {};
  // Screen pixels per texel. Texel 2 of a source 10 wide at x = 0, drawn 20 wide at dx = 100, has
  // sx = 2 and margin 4, so it spans 100 to 110 instead of 104 to 106.
  const double sx = double(dw) / source.w, sy = double(dh) / source.h;
  // A linear stretch reads the texels either side of where a pixel's centre falls: a texel
  // shows up to one texel's width (and a pixel of rounding) beyond its own place.
  const double gx = std::ceil(sx) + 2, gy = std::ceil(sy) + 2;
  // Floor on the low edges and ceil on the high ones round outwards, so no partly covered pixel is
  // lost.
  const int x0 = static_cast<int>(std::floor(dx + (c.x - source.x) * sx - gx));
  const int x1 = static_cast<int>(std::ceil(dx + (c.x + c.w - source.x) * sx + gx));
  const int y0 = static_cast<int>(std::floor(dy + (c.y - source.y) * sy - gy));
  const int y1 = static_cast<int>(std::ceil(dy + (c.y + c.h - source.y) * sy + gy));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace vel
