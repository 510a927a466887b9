// The AudioOutput over SDL2_mixer: WAV clips decoded once per file and played on the first
// free channel. Open() fails quietly (one log line) when there is no audio device; the app then
// runs silent.
#pragma once

#include <map>
#include <string>

#include "platform/audio/audio_clip.h"

struct Mix_Chunk;

namespace vel {

class SdlAudio : public AudioOutput {
 public:
  SdlAudio() = default;
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the device; false (with one log line) when there is none.
  bool Open();
  void Close();
  bool isOpen() const { return open_; }
  // A clip is still sounding.
  bool isPlaying() const;

  void Preload(const AudioClip& clip) override;
  void Play(const AudioClip& clip) override;
  void StopAll() override;
  void SetMasterVolume(float volume) override;

 private:
  Mix_Chunk* Chunk(const AudioClip& clip);
  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;  // by path; null for a file that did not decode
};

}  // namespace vel
