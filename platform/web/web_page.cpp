#include "platform/web/web_page.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <utility>

#include "platform/engine/log.h"
#include "platform/web/web_storage.h"

namespace vel {
namespace {

std::function<void(AppLifecycle)>& Handler() {
  static std::function<void(AppLifecycle)> handler;
  return handler;
}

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

int g_waiting_backs = 0;

}  // namespace

void WebPage::DeliverBack() {
  if (g_waiting_backs <= 0) return;
  --g_waiting_backs;
  PushKey(SDL_KEYDOWN);
  PushKey(SDL_KEYUP);
}

bool WebPage::HasTouchScreen() {
  return vel_web_has_touch_screen() != 0;
}

void WebPage::SetLifecycleHandler(std::function<void(AppLifecycle)> handler) {
  Handler() = std::move(handler);
}

void WebPage::Notify(AppLifecycle event) {
  if (Handler()) Handler()(event);
}

}  // namespace vel

extern "C" {

EMSCRIPTEN_KEEPALIVE void vel_web_back() {
  ++vel::g_waiting_backs;
}

EMSCRIPTEN_KEEPALIVE void vel_web_page_hidden() {
  vel::Log::Info("page hidden");
  vel::WebStorage::WithoutWaiting scope;
  vel::WebPage::Notify(vel::AppLifecycle::kBackground);
}

EMSCRIPTEN_KEEPALIVE void vel_web_page_shown() {
  vel::WebPage::Notify(vel::AppLifecycle::kForeground);
}

}  // extern "C"
