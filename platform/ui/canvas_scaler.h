// CanvasScaler: scales its canvas with the screen relative to a reference resolution.
//
// scale = 2 ^ lerp(log2(screen w / reference w), log2(screen h / reference h), match), so
// match 0 scales with the width, 1 with the height, and values between blend the two
// logarithmically. Canvas units = screen pixels / scale. Reference 1080 x 1920 on a 540 x 960
// screen gives 0.5 for any match. The weight is read whenever the canvas is laid out, so
// setting it at Awake (before the first frame) takes effect at once.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/vec.h"

namespace vel {

class CanvasScaler : public ComponentOf<CanvasScaler> {
 public:
  Vec2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;  // 0..1, clamped when used

  float ScaleFor(Vec2 screen_size) const {
    return Scale(screen_size, referenceResolution, matchWidthOrHeight);
  }
  // 1 for a degenerate screen or reference.
  static float Scale(Vec2 screen_size, Vec2 reference, float match);
};

}  // namespace vel
