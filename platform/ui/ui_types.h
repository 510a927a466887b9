// Small value types shared by the UI toolkit's elements.
#pragma once

#include "platform/engine/vec.h"

namespace vel {

// Where content sits inside a box: text in its rectangle, children in a layout group.
enum class UiAlignment {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight,
};

// The alignment as fractions of the free space: x 0 left, 0.5 centre, 1 right; y 0 bottom,
// 0.5 middle, 1 top (canvas units grow upwards).
inline Vec2 AlignmentFraction(UiAlignment a) {
  const int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

// Space kept free inside a box, in canvas units.
struct UiPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

}  // namespace vel
