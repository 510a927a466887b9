// Which of a frame's draws can show: plain functions over the frame's list of draws, in screen
// pixels (origin bottom-left, y up), shared by the renderers.
//
// - A draw shows only where its rectangle meets the screen and its clip rectangle; one wholly
//   outside either changes no pixel and is left out.
// - An opaque draw (a solid rectangle of alpha 1, or a texture whose every texel has alpha 255
//   drawn with alpha 1) that covers the whole screen, unclipped, hides everything drawn before
//   it, the clear included: the frame starts at the last such draw. When that draw is a solid
//   rectangle, the clear paints its colour instead and the draw itself is left out.
//
// The clear itself paints only what no later opaque draw paints over (Uncovered).
//
// "Covers the whole screen" is judged on the float rectangle (x <= 0, y <= 0, x + w >= screen
// width, y + h >= screen height); a renderer that truncates coordinates to whole pixels still
// covers every pixel of such a rectangle, so the result is the same.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/rect.h"

namespace vel {

struct PlannedDraw {
  RectF dest;                 // screen pixels
  std::optional<RectF> clip;  // screen pixels
  bool opaque = false;        // every pixel it touches ends up exactly its own colour
  bool solid = false;         // a rectangle of one colour (no texture)
};

// Whether `d` can change a pixel of a screen w x h pixels.
bool DrawShows(const PlannedDraw& d, int w, int h);

// Whether `d` is opaque, unclipped and covers every pixel of the screen.
bool DrawCoversScreen(const PlannedDraw& d, int w, int h);

struct FramePlan {
  size_t first = 0;  // the first draw to make; those before it are hidden
  // draws[first - 1] is a solid full-screen rectangle: the clear paints its colour and the
  // rectangle is not drawn.
  bool clearWithFirst = false;
};

FramePlan PlanFrame(std::span<const PlannedDraw> draws, int w, int h);

// The parts of a w x h screen that none of `covers` paints: the rectangles the clear must still
// paint when each of `covers` is an opaque draw's whole pixels (any origin: they only need to
// share the screen's). In bands from top to bottom, left to right; none of them overlap.
std::vector<RectInt> Uncovered(std::span<const RectInt> covers, int w, int h);

}  // namespace vel
