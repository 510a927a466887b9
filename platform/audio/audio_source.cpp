/*
 * Checks whether a clip may sound, then hands it to the engine's sound library.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/sound_library.h"
#include "platform/engine/engine.h"

namespace vel {

void AudioSource::Play() {
  PlayOneShot(clip_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip) {
  if (!clip || clip->isSilent() || !enabled()) return;
  // Counted before the engine lookup, so a play without an engine or library still counts.
  ++play_count_;
  if (const Engine* engine = engineIfAny())
    if (SoundLibrary* sounds = engine->services().sounds) sounds->Play(*clip);
}

const MethodTable& AudioSource::Methods() const {
  static const MethodTable table{VEL_METHOD(AudioSource, Play)};
  return table;
}

}  // namespace vel
