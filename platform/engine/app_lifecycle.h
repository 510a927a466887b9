// The moments of the app's life that a backend reports (the window, the page, the system) and
// the app answers by saving: going to the background, coming back, quitting. A plain type of the
// core, so that each backend (platform/sdl/, platform/web/) names it without including another.
#pragma once

namespace vel {

enum class AppLifecycle { kBackground, kForeground, kQuit };

}  // namespace vel
