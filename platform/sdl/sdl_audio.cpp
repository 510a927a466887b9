/*
 * Plays clips through SDL_mixer, decoding each path on first use and keeping the result in
 * chunks_, which owns it until Close(). Open() has to succeed first; until then the playing calls
 * do nothing.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/engine/log.h"

namespace vel {

SdlAudio::~SdlAudio() {
  Close();
}

bool SdlAudio::Open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("no audio: ") + SDL_GetError() + "; running silent");
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(std::string("no audio device: ") + Mix_GetError() + "; running silent");
    // Undoes the init above, so a failed Open() leaves nothing behind and can be tried again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(16);
  open_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info(std::string("audio: ") + (driver ? driver : "?"));
  return true;
}

void SdlAudio::Close() {
  if (!open_) return;
  // Playback stops before the chunks it reads are freed, and they are freed while the mixer is
  // still open.
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

bool SdlAudio::isPlaying() const {
  return open_ && Mix_Playing(-1) > 0;
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip) {
  if (!open_ || clip.isSilent()) return nullptr;
  auto it = chunks_.find(clip.path());
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(clip.path().c_str());
  if (!chunk) Log::Error("sound '" + clip.name() + "' does not decode: " + Mix_GetError());
  // A failed decode is stored as null too, so the file is tried and logged once, not at each Play.
  chunks_.emplace(clip.path(), chunk);
  return chunk;
}

void SdlAudio::Preload(const AudioClip& clip) {
  Chunk(clip);
}

void SdlAudio::Play(const AudioClip& clip) {
  // With all 16 channels busy the mixer finds no free one and this sound is dropped.
  if (Mix_Chunk* chunk = Chunk(clip)) Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudio::StopAll() {
  if (open_) Mix_HaltChannel(-1);
}

void SdlAudio::SetMasterVolume(float volume) {
  // 0.5 becomes 64 of the mixer's 128.
  if (open_) Mix_MasterVolume(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

}  // namespace vel
