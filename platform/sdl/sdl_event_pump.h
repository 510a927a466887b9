// Turns SDL's events into Input, once per frame in PollInput, and answers the window's and
// the app's lifecycle events.
//
//   mouse (left button)        -> the pointer
//   fingers                    -> touches (ids 0, 1, 2... given in order of touching, each id
//                                 freed when its finger lifts); Input makes the pointer of
//                                 them (the first finger, or the newest one past a resting
//                                 one). SDL's own mouse events made from touches are switched
//                                 off and ignored, so the pointer follows a finger once.
//   wheel                      -> PushScroll, up positive
//   Escape, Android Back       -> Key::kBack; K -> Key::kK (key repeats ignored)
//   window size                -> Input::SetScreenSize (drawable pixels; mouse positions are
//                                 scaled to them on high-density screens) and the tap slop:
//                                 kTapSlopMm on a touch screen, 8 window pixels with a mouse
//   focus lost                 -> Input::ReleaseAll
//   window closed, SDL_QUIT    -> the lifecycle handler (kQuit), then Engine::RequestQuit
//   going to the background    -> the lifecycle handler (kBackground)
//   every event, on the desktop -> the screensaver's rule (SdlScreenSaver): kept off only
//                                 while pressed or touched within two minutes
//
// Screen positions are converted from SDL's top-left origin to Input's bottom-left one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/engine/engine.h"
#include "platform/engine/replay.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_screen_saver.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace vel {

class SdlEventPump : public EngineSystem {
 public:
  SdlEventPump(SDL_Window* window, SDL_Renderer* renderer);

  void PollInput(Engine& engine) override;

  void SetLifecycleHandler(std::function<void(AppLifecycle)> handler) {
    lifecycle_ = std::move(handler);
  }
  // Every input event is also written to `recorder` (not owned; null stops).
  void SetRecorder(ReplayRecorder* recorder) { recorder_ = recorder; }
  // Reads the drawable size into Input now (also done on every resize).
  void UpdateScreenSize(Input& input);
  void SetMobile(bool mobile) { mobile_ = mobile; }
  // A touch screen held in landscape too low for the portrait layout (a phone turned
  // sideways; a tablet in landscape is not).
  bool Sideways() const;
  float pixelsPerMm() const { return pixels_per_mm_; }

  static constexpr float kDpPerMm = 160.0f / 25.4f;
  static constexpr float kTapSlopMm = 3.5f;
  // About 500 density-independent pixels.
  static constexpr float kSidewaysMaxHeightMm = 80.0f;

  // Events came in this frame (input, the window resized or shown again): the next frame runs.
  bool WantsFrame(const Engine&) const override { return had_events_; }

 private:
  void Handle(const SDL_Event& e, Engine& engine);
  void Emit(Engine& engine, const InputEvent& e);
  Vec2 MousePixel(int x, int y) const;
  Vec2 FingerPixel(float nx, float ny) const;

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::function<void(AppLifecycle)> lifecycle_;
  ReplayRecorder* recorder_ = nullptr;
  int screen_w_ = 1, screen_h_ = 1;
  float mouse_scale_x_ = 1, mouse_scale_y_ = 1;
  std::map<int64_t, int> fingers_;  // SDL finger id -> our touch id
  bool had_events_ = false;
  bool mobile_ = false;
  float pixels_per_mm_ = kDpPerMm;
#ifndef __EMSCRIPTEN__
  // The desktop's screensaver follows the touches (the browser's page holds its wake lock).
  SdlScreenSaver screen_saver_;
#endif
};

}  // namespace vel
