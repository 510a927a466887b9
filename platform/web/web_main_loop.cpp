#include "platform/web/web_main_loop.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <utility>

#include "platform/web/web_page.h"

namespace vel {
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<void()> done;
};

// Installs, once, the page's wake-ups: any input or page event resumes a paused loop, and a
// timer does so at the due time (ms < 0: no timer). SDL's own handlers queue the event itself,
// so the frame that the wake lets run takes it.
// clang-format off (the JavaScript is not C++)
EM_JS(void, vel_web_wake_in, (double ms, int silent), {
  var audio = function() {
    return Module.SDL2 && Module.SDL2.audioContext;
  };
  if (!Module.velurimWake) {
    Module.velurimWakeTimer = 0;
    Module.velurimAudioHeld = false;
    Module.velurimWake = function() {
      if (Module.velurimWakeTimer) {
        clearTimeout(Module.velurimWakeTimer);
        Module.velurimWakeTimer = 0;
      }
      // Only the output this pause suspended: one the browser has not allowed yet stays as it is.
      if (Module.velurimAudioHeld) {
        Module.velurimAudioHeld = false;
        var ctx = audio();
        if (ctx && ctx.state == 'suspended') ctx.resume();
      }
      Module._vel_web_wake();
    };
    [
      'pointerdown',       'pointermove', 'pointerup',   'pointercancel', 'touchstart',
      'touchmove',         'touchend',    'touchcancel', 'mousedown',     'mousemove',
      'mouseup',           'wheel',       'keydown',     'keyup',         'resize',
      'orientationchange', 'focus',       'blur',        'popstate',      'visibilitychange',
      'pageshow'
    ]
        .forEach(function(type) {
          window.addEventListener(type, Module.velurimWake, {capture : true, passive : true});
        });
  }
  if (Module.velurimWakeTimer) clearTimeout(Module.velurimWakeTimer);
  Module.velurimWakeTimer = ms >= 0 ? setTimeout(Module.velurimWake, ms) : 0;
  var ctx = audio();
  if (silent && ctx && ctx.state == 'running') {
    Module.velurimAudioHeld = true;
    ctx.suspend();
  }
});
// clang-format on

void RunOneFrame(void* arg) {
  Loop* loop = static_cast<Loop*>(arg);
  WebPage::DeliverBack();
  const bool more = loop->frame();
  WebPage::state().woken = false;
  if (more) return;
  emscripten_cancel_main_loop();
  loop->done();
  delete loop;
}

}  // namespace

void RunBrowserMainLoop(std::function<bool()> frame, std::function<void()> done) {
  Loop* loop = new Loop{std::move(frame), std::move(done)};
  // 0 fps: the browser's animation frames; simulate_infinite_loop: main() does not return.
  emscripten_set_main_loop_arg(RunOneFrame, loop, 0, 1);
}

bool WaitInBrowser(double seconds, bool silent) {
  if (WebPage::state().woken) return true;
  WebPage::state().paused = true;
  emscripten_pause_main_loop();
  // Rounded up: woken before the due time, the frame would find nothing due and pause again.
  vel_web_wake_in(std::isfinite(seconds) ? std::ceil(seconds * 1000.0) : -1.0, silent ? 1 : 0);
  return false;
}

}  // namespace vel

extern "C" {

// The page's wake-up (an event or the due time): resumes a paused frame loop; its next
// animation frame runs a frame.
EMSCRIPTEN_KEEPALIVE void vel_web_wake() {
  vel::WebPage::State& state = vel::WebPage::state();
  if (!state.paused) return;
  state.paused = false;
  state.woken = true;
  emscripten_resume_main_loop();
}

}  // extern "C"
