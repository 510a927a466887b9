/*
 * Sound lookup, the installed output and the master volume share one function-local state object.
 * Load tries the cache, then checks the name, then looks for the file under the assets root; a
 * failed lookup is cached as well, as a clip with an empty path. The volume is kept even while no
 * output is installed and is handed over by Set, so the two may be set in either order.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/audio/audio_listener.h"
#include "platform/engine/log.h"

namespace vel {
namespace {

struct AudioState {
  std::string root;
  std::map<std::string, AudioClipPtr, std::less<>> cache;
  AudioOutput* output = nullptr;
  float volume = 1.0f;
};

AudioState& State() {
  static AudioState state;
  return state;
}

// The name becomes part of a file path, so separators must not get through: "ui.click" passes,
// while "a/b" and "a..b" fail.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.find("..") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

}  // namespace

void AudioClip::SetAssetsRoot(std::string root) {
  State().root = std::move(root);
  // Cached clips carry paths built from the old root. Clips that callers already hold keep theirs.
  State().cache.clear();
}

const std::string& AudioClip::assetsRoot() {
  return State().root;
}

void AudioClip::ClearCache() {
  State().cache.clear();
}

AudioClipPtr AudioClip::Load(std::string_view name) {
  AudioState& s = State();
  if (auto it = s.cache.find(name); it != s.cache.end()) return it->second;
  std::string path;
  if (!IsPlainName(name)) {
    Log::Error("AudioClip: refused sound name '" + std::string(name) + "'");
  } else {
    std::filesystem::path p =
        std::filesystem::path(s.root) / "sounds" / (std::string(name) + ".wav");
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) {
      path = p.string();
    } else {
      Log::Warning("AudioClip: no sound '" + std::string(name) + "' at " + p.string() +
                   "; it stays silent");
    }
  }
  auto clip = std::make_shared<AudioClip>(std::string(name), std::move(path));
  s.cache.emplace(std::string(name), clip);
  if (s.output && !clip->isSilent()) s.output->Preload(*clip);
  return clip;
}

AudioOutput* AudioOutput::Get() {
  return State().output;
}

void AudioOutput::Set(AudioOutput* output) {
  State().output = output;
  if (output) output->SetMasterVolume(State().volume);
}

void AudioListener::SetVolume(float volume) {
  AudioState& s = State();
  // std::clamp would pass NaN through unchanged, so it is mapped to silence first.
  s.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (s.output) s.output->SetMasterVolume(s.volume);
}

float AudioListener::volume() {
  return State().volume;
}

}  // namespace vel
