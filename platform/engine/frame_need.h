// Whether the next frame can differ from the one just drawn, and if not, how long the loop may
// sleep before it must run one anyway.
//
// Contract of DecideNextFrame: a frame is needed at once when input arrived or is held (a finger
// or a button down, a key held), a component or system asked for the next frame (an animation,
// a glide, a wait it counts itself, a replay being played), a texture changed since it was last
// drawn, or the scene's make-up changed (a scene load pending, components created or destroyed).
// Otherwise the frame is needed when the earliest due time comes (a timed call, a requested
// time): at once when that is within one frame, else after `untilDue` seconds. With nothing due
// the wait is open-ended (kForever): only an event ends it.
//
// A loop that sleeps `waitSeconds` and then runs the frame starts it no earlier than the due
// time, so what was due runs in that frame; an event during the sleep ends it early.
#pragma once

#include <limits>

namespace vel {

struct FrameSignals {
  bool input = false;           // input arrived in this frame, or is held or queued
  bool requested = false;       // a component or system asked for the next frame
  bool textureChanged = false;  // pixels changed since they were last drawn
  bool sceneChanged = false;    // a scene load pending, objects created or destroyed
  // Seconds from this frame's time to the earliest due timed call or requested time.
  double untilDue = std::numeric_limits<double>::infinity();
};

struct FrameNeed {
  static constexpr double kForever = std::numeric_limits<double>::infinity();
  bool now = true;         // run the next frame without waiting
  double waitSeconds = 0;  // else: sleep at most this long (kForever: until an event)
};

// `frameSeconds`: the length of one frame (1/60 s).
FrameNeed DecideNextFrame(const FrameSignals& signals, double frameSeconds);

}  // namespace vel
