// FrameContinuity: lets a UI component notice that it missed frames.
//
// A component whose object was inactive (or that was disabled) gets no pointer events, so the
// exit or release that ended a hover or a press never reached it. Calling Resumed() at each
// event and each LateUpdate tells it when it comes back after a gap, so it can forget such
// state. Without an engine (an object outside any engine's scene) it never reports a gap.
#pragma once

#include <cstdint>

#include "platform/engine/engine.h"

namespace vel {

class FrameContinuity {
 public:
  // True when the previous call was more than one frame ago (never on the first call), in
  // the frames of `owner`'s engine.
  bool Resumed(const Component& owner) {
    const Engine* engine = owner.engineIfAny();
    if (!engine) return false;
    const uint64_t frame = engine->frameCount();
    const bool gap = last_ != 0 && frame > last_ + 1;
    last_ = frame;
    return gap;
  }

 private:
  uint64_t last_ = 0;
};

}  // namespace vel
