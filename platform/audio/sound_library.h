// Sounds by name, "<assets>/sounds/<name>.wav", the output they play on and the master volume.
//
// Clips are cached by name and shared. A name that is not a plain resource name (letters,
// digits, '_', '-', '.'; no separators, no "..") or a file that does not exist gives a silent
// clip and one log line per name; playing it does nothing. The output decodes the file (see
// AudioOutput); without one, every clip is silent.
//
// The master volume is 0 (muted) .. 1 (full, the default at start); values outside are clamped.
// It outlives scenes and applies to sounds already playing.
//
// The app's context owns the one library of the app and lends it to the engine's components
// (PlatformServices::sounds); the platform makes the output and the App hands it over.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace vel {

class Engine;

class SoundLibrary {
 public:
  explicit SoundLibrary(std::string root = {}) : root_(std::move(root)) {}
  SoundLibrary(const SoundLibrary&) = delete;
  SoundLibrary& operator=(const SoundLibrary&) = delete;

  // The folder that holds "sounds/"; set by the app at start (and by tests). Empties the cache.
  void SetAssetsRoot(std::string root);
  const std::string& assetsRoot() const { return root_; }

  // The cached clip named `name` (never null).
  AudioClipPtr Load(std::string_view name);
  void ClearCache() { cache_.clear(); }

  // Where the clips play (not owned; null: nowhere). It takes the master volume at once.
  void SetOutput(AudioOutput* output);
  AudioOutput* output() const { return output_; }
  // Plays `clip` on the output; nothing for a silent clip or without an output.
  void Play(const AudioClip& clip);

  void SetVolume(float volume);
  float volume() const { return volume_; }

 private:
  std::string root_;
  std::map<std::string, AudioClipPtr, std::less<>> cache_;
  AudioOutput* output_ = nullptr;
  float volume_ = 1.0f;
};

// The sounds lent to `engine`'s components; asserts that it has some (a scene that makes
// sounds runs on an engine given the app's services, or a test's).
SoundLibrary& SoundsOf(const Engine& engine);

}  // namespace vel
