#include "platform/web/web_main_loop.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "platform/web/web_page.h"

namespace vel {
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<void()> done;
};

void RunOneFrame(void* arg) {
  Loop* loop = static_cast<Loop*>(arg);
  WebPage::DeliverBack();
  if (loop->frame()) return;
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

}  // namespace vel
