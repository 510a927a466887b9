// The master volume of everything the app plays: 0 (muted) .. 1 (full, the default at start).
// Values outside 0..1 are clamped. It outlives scenes and applies to sounds already playing.
#pragma once

namespace vel {

class AudioListener {
 public:
  static void SetVolume(float volume);
  static float volume();
};

}  // namespace vel
