/*
 * Passes an address to SDL_OpenURL or, in the logging variant, just records it; neither reports an
 * outcome to its caller.
 */
#include "platform/sdl/sdl_url_opener.h"

#include <SDL.h>

#include "platform/engine/log.h"

namespace vel {

void SdlUrlOpener::Open(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0)
    Log::Error("could not ask the system to open " + url + ": " + SDL_GetError());
}

void LoggingUrlOpener::Open(const std::string& url) {
  last_ = url;
  ++count_;
  Log::Info("(headless) would open " + url);
}

}  // namespace vel
