/*
 * Play hands its own clip to PlayOneShot, so one guard serves both; the count rises whether or not
 * an output is installed.
 */
#include "platform/audio/audio_source.h"

namespace vel {

void AudioSource::Play() {
  PlayOneShot(clip_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip) {
  if (!clip || clip->isSilent() || !enabled()) return;
  ++play_count_;
  if (AudioOutput* out = AudioOutput::Get()) out->Play(*clip);
}

const MethodTable& AudioSource::Methods() const {
  static const MethodTable table{VEL_METHOD(AudioSource, Play)};
  return table;
}

}  // namespace vel
