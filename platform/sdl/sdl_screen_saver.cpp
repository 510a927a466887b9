/*
 * Turns input and window events into a pressed state, a visible state and touch times for rule_,
 * then switches SDL's screensaver when the rule's answer changes. Seen only updates state; Apply,
 * called after it, acts on SDL and sets the one-shot timer. That timer posts a registered event,
 * which comes back through Seen and frees the timer slot for the next Apply.
 */
#include "platform/sdl/sdl_screen_saver.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"

namespace vel {
namespace {

// On SDL's timer thread: only pushes the event (SDL_PushEvent may be called from any thread).
Uint32 Wake(Uint32 /*interval*/, void* param) {
  SDL_Event e{};
  // The event type travels in the pointer itself, so the timer thread reads no member of the
  // object.
  e.type = static_cast<Uint32>(reinterpret_cast<uintptr_t>(param));
  SDL_PushEvent(&e);
  return 0;  // once
}

}  // namespace

SdlScreenSaver::SdlScreenSaver() {
  const Uint32 type = SDL_RegisterEvents(1);
  // SDL returns all ones when no event type is left; 0 then means none, and Apply sets no timer.
  wake_type_ = type == static_cast<Uint32>(-1) ? 0 : type;
  kept_off_ = !SDL_IsScreenSaverEnabled();
  rule_.Touched(Now());
}

SdlScreenSaver::~SdlScreenSaver() {
  if (timer_) SDL_RemoveTimer(timer_);
}

double SdlScreenSaver::Now() const {
  return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

void SdlScreenSaver::Seen(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Stops at zero because a lift may arrive after the counts were reset: at -1, the next press
      // would give 0 and not count as pressing.
      buttons_down_ = std::max(0, buttons_down_ + (e.type == SDL_MOUSEBUTTONDOWN ? 1 : -1));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      fingers_down_ = std::max(0, fingers_down_ + (e.type == SDL_FINGERDOWN ? 1 : -1));
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          buttons_down_ = fingers_down_ = 0;
          rule_.SetVisible(false);
          // Returning here skips the touch at the end: a window or app change is not input.
          return;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          rule_.SetVisible(true);
          return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          buttons_down_ = fingers_down_ = 0;  // the lifts go elsewhere
          rule_.SetPressing(false);
          return;
        default:
          return;
      }
    case SDL_APP_DIDENTERBACKGROUND:
      buttons_down_ = fingers_down_ = 0;
      rule_.SetVisible(false);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      rule_.SetVisible(true);
      return;
    default:
      if (wake_type_ != 0 && e.type == wake_type_) timer_ = 0;  // Apply looks again
      return;
  }
  rule_.SetPressing(buttons_down_ > 0 || fingers_down_ > 0);
  rule_.Touched(Now());
}

void SdlScreenSaver::Apply() {
  const double now = Now();
  const bool keep = rule_.KeepOn(now);
  // SDL is called and the log written only on a change, not every frame.
  if (keep != kept_off_) {
    kept_off_ = keep;
    if (keep) {
      SDL_DisableScreenSaver();
      Log::Info("screen: kept on (touched)");
    } else {
      SDL_EnableScreenSaver();
      Log::Info("screen: may sleep (nobody touched it for two minutes, or hidden)");
    }
  }
  // One timer at a time: when it fires, this looks again (and sets the next one if a touch
  // came meanwhile).
  if (const std::optional<double> left = rule_.SecondsLeft(now); left && !timer_ && wake_type_) {
    // Rounded up with 10 ms to spare, so the event comes after the deadline: 1.2345 s left gives
    // 1235 + 10 = 1245 ms.
    const auto ms = static_cast<Uint32>(std::ceil(*left * 1000.0)) + 10;
    timer_ = SDL_AddTimer(ms, Wake, reinterpret_cast<void*>(static_cast<uintptr_t>(wake_type_)));
  }
}

}  // namespace vel
