// What changed on the screen between two frames: plain functions over the two frames' lists of
// draws, for a renderer whose window keeps the last frame's pixels (SDL's software renderer on
// a window surface), which then redraws only the changed rectangles.
//
// The contract: a pixel outside every rectangle DamagedAreas returns is covered, in both
// frames, by the same draws in the same order, each showing the same texels, so it would get
// the same colour; redrawing only inside the rectangles (every draw that meets one, in order,
// clipped to it) gives the full frame's pixels, as long as each draw gives the same pixels
// clipped as unclipped (the renderer's affair).
//
// Two frames' lists are matched by their common beginning and common end; in between, draws at
// the same place are compared one by one when both frames have as many there, else all of them
// count as changed. A draw that differs only by one upload of its texels since the last frame
// (`since` is the old draw's `version`) changes only `changed`; any other difference changes
// both the old draw's area and the new one's.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/rect.h"

namespace vel {

struct DamageDraw {
  // How it looks: equal fields, equal pixels.
  uintptr_t texture = 0;  // 0: a solid rectangle
  RectInt source;         // texels (empty: the whole texture)
  int flip = 0;
  uint32_t tint = 0;  // the bytes the renderer draws with
  RectF dest;
  bool clipped = false;
  RectF clip;
  bool opaque = false;
  uint64_t version = 0;  // of the texels
  // What the damage needs, in whole screen pixels (top-left origin): every pixel the draw may
  // touch (empty when it shows nowhere), and of those the ones the last upload may change.
  RectInt area;
  uint64_t since = 0;  // the version before the last upload
  RectInt changed;
};

bool SameLook(const DamageDraw& a, const DamageDraw& b);

// The rectangles to redraw, at most `max_rects` (near ones merged), inside the w x h screen.
std::vector<RectInt> DamagedAreas(std::span<const DamageDraw> before,
                                  std::span<const DamageDraw> now, int w, int h,
                                  size_t max_rects = 6);

// Merges overlapping or nearly touching rectangles (and more while there are over
// `max_rects`), clipped to the w x h screen; none of the result overlap.
std::vector<RectInt> MergeAreas(std::vector<RectInt> rects, int w, int h, size_t max_rects);

// The rectangle pixels `changed` of a texture's `source` texels (SDL's top-left rows) show at,
// drawn to `dest` (top-left origin, may stretch), grown by what a linear stretch reads beside.
RectInt ChangedOnScreen(const RectInt& changed, const RectInt& source, float dx, float dy, float dw,
                        float dh);

}  // namespace vel
