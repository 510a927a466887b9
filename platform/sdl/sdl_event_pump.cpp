/*
 * Drains SDL's queue once per frame and passes each event to Handle, which turns pointer, wheel,
 * finger and key events into InputEvents and answers window and lifecycle events directly.
 * InputEvents leave through Emit, which feeds Input and, if one is set, the recorder. The scales
 * and density that the conversions use come from UpdateScreenSize, so it must run before the first
 * events are handled and again after each resize.
 */
#include "platform/sdl/sdl_event_pump.h"

#include <SDL.h>

#include "platform/engine/log.h"

namespace vel {

SdlEventPump::SdlEventPump(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {}

// Works out three linked values: the drawable size, the mouse scale and the pixels per millimetre.
// The tap slop depends on mobile_, so SetMobile must come before this call.
void SdlEventPump::UpdateScreenSize(Input& input) {
  int w = 0, h = 0, ww = 0, wh = 0;
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0)
    SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowSize(window_, &ww, &wh);
  // At least 1, so that the sizes handed on are not zero while the window has no area.
  screen_w_ = w > 0 ? w : 1;
  screen_h_ = h > 0 ? h : 1;
  // SDL reports the mouse in window units: a window 800 units wide over 1600 drawable pixels gives
  // a scale of 2.
  mouse_scale_x_ = ww > 0 ? static_cast<float>(screen_w_) / static_cast<float>(ww) : 1.0f;
  mouse_scale_y_ = wh > 0 ? static_cast<float>(screen_h_) / static_cast<float>(wh) : 1.0f;
  input.SetScreenSize(screen_w_, screen_h_);
  // The density: the browser and a phone count in density-independent pixels (160 a inch);
  // elsewhere the display's own DPI says how many window pixels make a millimetre.
  float window_px_per_mm = kDpPerMm;
#ifndef __EMSCRIPTEN__
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    window_px_per_mm = ddpi / 25.4f;
#endif
  // From window pixels to drawable ones: about 6.3 per mm at scale 2 gives 12.6, and a touch slop
  // of 3.5 * 12.6, about 44 pixels.
  pixels_per_mm_ = window_px_per_mm * mouse_scale_y_;
  input.SetTapSlop(mobile_ ? kTapSlopMm * pixels_per_mm_ : Input::kDefaultTapSlop * mouse_scale_y_);
}

bool SdlEventPump::Sideways() const {
  // At 6.3 pixels per mm, a landscape screen 360 pixels high measures about 57 mm and counts as
  // sideways; one 800 high measures about 127 mm and does not.
  return mobile_ && screen_w_ > screen_h_ &&
         static_cast<float>(screen_h_) / pixels_per_mm_ < kSidewaysMaxHeightMm;
}

Vec2 SdlEventPump::MousePixel(int x, int y) const {
  const float px = static_cast<float>(x) * mouse_scale_x_;
  const float py = static_cast<float>(y) * mouse_scale_y_;
  return FlipScreenY({px, py}, screen_h_);
}

Vec2 SdlEventPump::FingerPixel(float nx, float ny) const {
  // SDL gives finger positions as fractions of the window, so 0.5 on a screen 1080 pixels wide is
  // 540.
  return FlipScreenY({nx * static_cast<float>(screen_w_), ny * static_cast<float>(screen_h_)},
                     screen_h_);
}

void SdlEventPump::Emit(Engine& engine, const InputEvent& e) {
  ApplyInputEvent(engine.input(), e);
  if (recorder_) recorder_->Record(e, screen_h_);
}

void SdlEventPump::PollInput(Engine& engine) {
  // Opened before the queue is drained, so the events recorded below belong to this frame.
  if (recorder_) recorder_->BeginFrame(engine.frameCount());
  SDL_Event e;
  had_events_ = false;
  while (SDL_PollEvent(&e)) {
    had_events_ = true;
#ifndef __EMSCRIPTEN__
    screen_saver_.Seen(e);
#endif
    Handle(e, engine);
  }
#ifndef __EMSCRIPTEN__
  screen_saver_.Apply();
#endif
  // Asked after the events, so a rotation handled in this poll takes effect in the same frame.
  engine.SetHeld(Sideways());
}

void SdlEventPump::Handle(const SDL_Event& e, Engine& engine) {
  using K = InputEvent::Kind;
  switch (e.type) {
    case SDL_QUIT:
      if (lifecycle_) lifecycle_(AppLifecycle::kQuit);
      engine.RequestQuit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      // Both events can arrive for one trip to the background, so the lifecycle handler has to
      // bear being told kBackground twice.
      engine.input().ReleaseAll();
      if (lifecycle_) lifecycle_(AppLifecycle::kBackground);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (lifecycle_) lifecycle_(AppLifecycle::kForeground);
      break;
    case SDL_APP_TERMINATING:
      if (lifecycle_) lifecycle_(AppLifecycle::kQuit);
      engine.RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateScreenSize(engine.input());
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          engine.input().ReleaseAll();
          // Fingers still down are forgotten, so their later moves and lifts find no entry and are
          // ignored until they touch again.
          fingers_.clear();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Emit(engine, {K::kPointerMove, MousePixel(e.motion.x, e.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      Emit(engine, {e.type == SDL_MOUSEBUTTONDOWN ? K::kPointerDown : K::kPointerUp,
                    MousePixel(e.button.x, e.button.y)});
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float steps = e.wheel.preciseY;
      // A flipped wheel reports the opposite sign; turning it back keeps up positive.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps != 0) {
        InputEvent ev;
        ev.kind = K::kScroll;
        ev.scroll = steps;
        Emit(engine, ev);
      }
      break;
    }
    case SDL_FINGERDOWN: {
      const int64_t sdl_id = static_cast<int64_t>(e.tfinger.fingerId);
      if (fingers_.count(sdl_id)) break;
      auto taken = [this](int id) {
        for (const auto& entry : fingers_)
          if (entry.second == id) return true;
        return false;
      };
      // With ids 0 and 2 in use, the next finger gets 1.
      int id = 0;  // the smallest free id
      while (taken(id)) ++id;
      fingers_[sdl_id] = id;
      const Vec2 p = FingerPixel(e.tfinger.x, e.tfinger.y);
      InputEvent ev{K::kTouchDown, p, id};
      Emit(engine, ev);  // Input makes the pointer of it
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int64_t sdl_id = static_cast<int64_t>(e.tfinger.fingerId);
      auto it = fingers_.find(sdl_id);
      if (it == fingers_.end()) break;
      const Vec2 p = FingerPixel(e.tfinger.x, e.tfinger.y);
      const bool up = e.type == SDL_FINGERUP;
      Emit(engine, {up ? K::kTouchUp : K::kTouchMove, p, it->second});
      // Erased after Emit, which still reads the touch id through the iterator.
      if (up) fingers_.erase(it);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      InputEvent ev;
      ev.kind = e.type == SDL_KEYDOWN ? K::kKeyDown : K::kKeyUp;
      const SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
        ev.key = Key::kBack;
      } else if (k == SDLK_k) {
        ev.key = Key::kK;
      } else {
        // Leaves the switch, so other keys send nothing to Input, though had_events_ is already
        // set and they still bring a frame.
        break;
      }
      Emit(engine, ev);
      break;
    }
    default:
      break;
  }
}

}  // namespace vel
