// The browser's frame loop. A page must hand control back to the browser after every frame (a
// loop that never returns freezes the tab), so the frames run from the page's animation-frame
// callback instead of a `while` loop.
#pragma once

#include <functional>

namespace vel {

// Calls `frame` once per display frame until it returns false, then `done` once. Returns to
// the browser at once and never to its caller: what lives on the caller's stack stays alive
// (main()'s locals are not destroyed).
void RunBrowserMainLoop(std::function<bool()> frame, std::function<void()> done);

}  // namespace vel
