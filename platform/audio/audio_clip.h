// A sound: its name and the file it plays, "<assets>/sounds/<name>.wav" (empty for a silent
// clip). Clips come from a SoundLibrary (sound_library.h), which caches and shares them.
#pragma once

#include <memory>
#include <string>

namespace vel {

class AudioClip {
 public:
  AudioClip(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

  const std::string& name() const { return name_; }
  // Empty for a silent clip.
  const std::string& path() const { return path_; }
  bool isSilent() const { return path_.empty(); }

 private:
  std::string name_;
  std::string path_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// Where sound goes: the SDL2_mixer output in the app, nothing in unit tests.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Decodes the clip's file ahead of its first play (optional; Play loads it otherwise).
  virtual void Preload(const AudioClip& clip) = 0;
  virtual void Play(const AudioClip& clip) = 0;
  virtual void StopAll() = 0;
  // 0 (silent) .. 1 (full).
  virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace vel
