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

// Frames on demand in the browser. Called from a frame: when the loop has just been woken,
// returns true (run this frame). Otherwise pauses the loop until an input or page event
// (pointer, touch, key, wheel, resize, focus, visibility, Back) or `seconds` have passed
// (infinity: only an event) and returns false (skip this frame). When `silent` (no sound is
// playing) the page's audio output is suspended too until the wake: its mixing callback would
// otherwise run tens of times a second while nothing happens.
bool WaitInBrowser(double seconds, bool silent);

}  // namespace vel
