/*
 * Logs an address, then hands it to the browser's window.open as a JavaScript string copied out of
 * the C one.
 */
#include "platform/web/web_url_opener.h"

#include <emscripten/emscripten.h>

#include "platform/engine/log.h"

namespace vel {
namespace {

EM_JS(void, vel_web_open_url, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); });

}  // namespace

void WebUrlOpener::Open(const std::string& url) {
  Log::Info("opening " + url + " in a new tab");
  vel_web_open_url(url.c_str());
}

}  // namespace vel
