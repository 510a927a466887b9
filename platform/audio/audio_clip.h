// A sound by name: "<assets>/sounds/<name>.wav".
//
// Clips are cached by name and shared. A name that is not a plain resource name (letters,
// digits, '_', '-', '.'; no separators, no "..") or a file that does not exist gives a silent
// clip and one log line per name; playing it does nothing. The audio output decodes the file
// (see AudioOutput); without one, every clip is silent.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vel {

class AudioClip {
 public:
  AudioClip(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

  // The cached clip named `name` (never null).
  static std::shared_ptr<AudioClip> Load(std::string_view name);
  // The folder that holds "sounds/"; set by the app at start (and by tests).
  static void SetAssetsRoot(std::string root);
  static const std::string& assetsRoot();
  static void ClearCache();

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

  // The installed output, or null.
  static AudioOutput* Get();
  static void Set(AudioOutput* output);  // not owned
};

}  // namespace vel
