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
//
// The browser backend's one static. The page calls these functions, and the browser test's
// probes (web_probe.h), with no argument that could lead back to the app, so what they need
// lives in one place, WebPage::State (the lifecycle handler, the Backs waiting for a frame,
// whether a persist may wait, the engine the probes read, the renderer's plain-frames switch
// the SDL backend lends them, the paused frame loop's wake); the platform fills it when it opens
// and empties it when it closes. Nothing else in the browser build is static.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/app_lifecycle.h"

namespace vel {

class Engine;

class WebPage {
 public:
  struct State {
    std::function<void(AppLifecycle)> lifecycle;
    int waitingBacks = 0;         // Backs the page sent, one delivered a frame
    bool withoutWaiting = false;  // persisting starts the copy and does not wait (WebStorage)
    Engine* engine = nullptr;     // the attached engine, for the probes; null when none
    // Switches the renderer's plain reference path (the frame benchmark's probe): set by the
    // SDL backend with the engine, which owns the renderer; empty when none is attached.
    std::function<void(bool)> plainFrames;
    bool paused = false;  // the page's frame loop is paused until a wake (web_main_loop.cpp)
    bool woken = false;   // resumed: the next frame runs whatever it finds
    std::string answer;   // the probes' last answer, alive until the next probe
  };
  // The one state of the browser backend (see the top).
  static State& state();

  static void SetLifecycleHandler(std::function<void(AppLifecycle)> handler);
  static void Notify(AppLifecycle event);
  // The page runs on a touch screen (a phone or a tablet): SDL knows of a touch device only
  // after its first touch, the browser at once.
  static bool HasTouchScreen();
  // Before each frame: hands one waiting Back to the event pump.
  static void DeliverBack();
};

}  // namespace vel
