/*
 * Passes what the page tells the app on to the engine's side through one shared State. Backs are
 * counted as they arrive and become key events one per DeliverBack call, while visibility changes
 * go straight to the lifecycle handler, if one is set.
 */
#include "platform/web/web_page.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <utility>

#include "platform/engine/log.h"
#include "platform/web/web_storage.h"

namespace vel {
namespace {

void PushKey(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SDLK_AC_BACK;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&e);
}

EM_JS(int, vel_web_has_touch_screen, (), {
  return (navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches) ? 1 : 0;
});

}  // namespace

WebPage::State& WebPage::state() {
  // The browser backend's one static (see web_page.h).
  static State state;
  return state;
}

void WebPage::DeliverBack() {
  if (state().waitingBacks <= 0) return;
  --state().waitingBacks;
  // Press and release go in together, so that one Back is a complete key stroke.
  PushKey(SDL_KEYDOWN);
  PushKey(SDL_KEYUP);
}

bool WebPage::HasTouchScreen() {
  return vel_web_has_touch_screen() != 0;
}

void WebPage::SetLifecycleHandler(std::function<void(AppLifecycle)> handler) {
  state().lifecycle = std::move(handler);
}

void WebPage::Notify(AppLifecycle event) {
  if (state().lifecycle) state().lifecycle(event);
}

}  // namespace vel

extern "C" {

EMSCRIPTEN_KEEPALIVE void vel_web_back() {
  ++vel::WebPage::state().waitingBacks;
}

EMSCRIPTEN_KEEPALIVE void vel_web_page_hidden() {
  vel::Log::Info("page hidden");
  // Must be alive before Notify: what the handler saves then starts its write without suspending
  // for the browser's answer.
  vel::WebStorage::WithoutWaiting scope;
  vel::WebPage::Notify(vel::AppLifecycle::kBackground);
}

EMSCRIPTEN_KEEPALIVE void vel_web_page_shown() {
  vel::WebPage::Notify(vel::AppLifecycle::kForeground);
}

}  // extern "C"
