// What the page tells the app (velurim_pre.js calls these exported functions):
//
//   vel_web_back()          the browser's Back (history): the same SDL key event as Android's
//                           Back, so it takes the Escape key's path through the event pump;
//                           one a frame (DeliverBack), so that Backs that come faster than the
//                           frames each act as a Back
//   vel_web_page_hidden()   the page is hidden (tab switched, browser closed, screen off): the
//                           lifecycle handler's kBackground, at once, since a hidden page gets
//                           no further frames; the data it saves is persisted without waiting
//   vel_web_page_shown()    kForeground
#pragma once

#include <functional>

#include "platform/engine/app_lifecycle.h"

namespace vel {

class WebPage {
 public:
  static void SetLifecycleHandler(std::function<void(AppLifecycle)> handler);
  static void Notify(AppLifecycle event);
  // The page runs on a touch screen (a phone or a tablet): SDL knows of a touch device only
  // after its first touch, the browser at once.
  static bool HasTouchScreen();
  // Before each frame: hands one waiting Back to the event pump.
  static void DeliverBack();
};

}  // namespace vel
