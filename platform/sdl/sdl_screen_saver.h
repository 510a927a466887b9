// The desktop's screensaver under the ScreenAwake rule (platform/services/screen_awake.h). SDL
// keeps the screensaver off from the start (its default); this lets it back on once nobody has
// touched the app for two minutes, nothing is pressed, or the window is hidden, and off again at
// the next touch. Opening the app counts as a touch.
//
// The pump shows it every event (Seen) and calls Apply once per frame. So that an app that
// draws no frames while nobody touches it still lets the screen sleep on time, an SDL timer
// wakes the event queue when the two minutes are over (an event of the type wakeEventType(),
// which Seen takes).
#pragma once

#include <cstdint>

#include "platform/services/screen_awake.h"

union SDL_Event;

namespace vel {

class SdlScreenSaver {
 public:
  SdlScreenSaver();
  ~SdlScreenSaver();
  SdlScreenSaver(const SdlScreenSaver&) = delete;
  SdlScreenSaver& operator=(const SdlScreenSaver&) = delete;

  void Seen(const SDL_Event& e);
  void Apply();
  // Whether the screensaver is kept off now.
  bool keptOff() const { return kept_off_; }

 private:
  double Now() const;

  ScreenAwake rule_;
  bool kept_off_ = true;  // SDL's own start
  int buttons_down_ = 0;
  int fingers_down_ = 0;
  int timer_ = 0;  // SDL_TimerID pending, 0 for none
  uint32_t wake_type_ = 0;
};

}  // namespace vel
