#include "platform/engine/frame_need.h"

namespace vel {

FrameNeed DecideNextFrame(const FrameSignals& s, double frameSeconds) {
  if (s.input || s.requested || s.textureChanged || s.sceneChanged) return {true, 0};
  // Due within the next frame: sleeping would only make it later.
  if (s.untilDue <= frameSeconds) return {true, 0};
  return {false, s.untilDue};
}

}  // namespace vel
