// Stamp centres along one segment of a brush stroke.
//
// Coordinates: picture pixels in single precision, x counted from the picture's left edge and y
// from its bottom edge (row 0 the bottom row), the same frame as the stamp blend's centre.
//
// With d the segment's length and w the stamp width, step = 1 / (d / (w * 0.25)) and the
// centres lie at start + (end - start) * t for t = 0, step, 2 step, ... while t <= 1, the sum
// accumulated in single precision: consecutive stamps w / 4 apart, the first on `start`, the
// last at or before `end`, about 4 d / w + 1 of them. A segment of length 0 gives one stamp at
// `start` (the step is 1 / 0 = infinity). A stamp of width 0 or less gives none. If the step
// gets too small to move t at all (a segment millions of pixels long), the segment ends there
// instead of never ending.
#pragma once

#include <vector>

#include "platform/engine/vec.h"

namespace vel {

// The parameter step between consecutive stamps of the segment (infinite for d = 0).
inline float StampStep(Vec2 start, Vec2 end, int stampWidth) {
  float d = Vec2::Distance(start, end);
  float w = static_cast<float>(stampWidth);
  return 1.0f / (d / (w * 0.25f));
}

// Calls emit(Vec2 centre) for every stamp of the segment, in order; returns how many.
template <typename Emit>
int ForEachStampPoint(Vec2 start, Vec2 end, int stampWidth, Emit&& emit) {
  if (stampWidth <= 0) return 0;
  float step = StampStep(start, end, stampWidth);
  int count = 0;
  float t = 0.0f;
  while (true) {
    emit(Vec2(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t));
    ++count;
    float next = t + step;
    if (!(next <= 1.0f) || next == t) break;
    t = next;
  }
  return count;
}

// The same centres as a list (for tests and tools that want them at once).
std::vector<Vec2> StampPoints(Vec2 start, Vec2 end, int stampWidth);

}  // namespace vel
