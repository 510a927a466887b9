// Plays a clip on demand. Several plays overlap (each takes a free mixer channel).
// Play is callable by name, so a button in scene data can bind it.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace vel {

class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipPtr clip) : clip_(std::move(clip)) {}

  const AudioClipPtr& clip() const { return clip_; }
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }

  // Plays the clip; nothing without a clip, for a silent clip or while disabled.
  void Play();
  void PlayOneShot(const AudioClipPtr& clip);
  // How many times Play or PlayOneShot reached the output (tests read it).
  int playCount() const { return play_count_; }

  const MethodTable& Methods() const override;

 private:
  AudioClipPtr clip_;
  int play_count_ = 0;
};

}  // namespace vel
