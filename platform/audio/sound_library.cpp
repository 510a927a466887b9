/*
 * Turns sound names into shared clips and forwards plays and volume to the output, if one is set.
 * Load settles a clip's path once; an empty path marks it silent, and Play skips it.
 */
#include "platform/audio/sound_library.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace vel {
namespace {

// Keeps the built path inside "sounds/": separators fail the character test, and "a..b" is refused
// although each character is allowed.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.find("..") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

}  // namespace

void SoundLibrary::SetAssetsRoot(std::string root) {
  root_ = std::move(root);
  // Cached clips hold paths under the old root.
  cache_.clear();
}

AudioClipPtr SoundLibrary::Load(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  std::string path;
  if (!IsPlainName(name)) {
    Log::Error("AudioClip: refused sound name '" + std::string(name) + "'");
  } else {
    std::filesystem::path p =
        std::filesystem::path(root_) / "sounds" / (std::string(name) + ".wav");
    // The error_code overload reports a failed lookup as "not a file" instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) {
      path = p.string();
    } else {
      Log::Warning("AudioClip: no sound '" + std::string(name) + "' at " + p.string() +
                   "; it stays silent");
    }
  }
  auto clip = std::make_shared<AudioClip>(std::string(name), std::move(path));
  // Silent clips are cached too, so a bad name is logged once rather than at each Load.
  cache_.emplace(std::string(name), clip);
  if (output_ && !clip->isSilent()) output_->Preload(*clip);
  return clip;
}

void SoundLibrary::SetOutput(AudioOutput* output) {
  output_ = output;
  if (output_) output_->SetMasterVolume(volume_);
}

void SoundLibrary::Play(const AudioClip& clip) {
  if (output_ && !clip.isSilent()) output_->Play(clip);
}

void SoundLibrary::SetVolume(float volume) {
  // NaN would pass through clamp unchanged, so it becomes 0; 1.5 becomes 1.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (output_) output_->SetMasterVolume(volume_);
}

SoundLibrary& SoundsOf(const Engine& engine) {
  SoundLibrary* sounds = engine.services().sounds;
  assert(sounds && "the engine has no sound library (PlatformServices::sounds)");
  return *sounds;
}

}  // namespace vel
