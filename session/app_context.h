// The app context: the one place where the app's running state lives.
//
// `App` (app/app.cpp) owns exactly one AppContext for the life of the process. The scene
// registry hands it to every scene builder (BuildXScene(Scene&, AppContext&)), and each builder
// hands it to the components that need it (ContextLink::SetContext); a component's Clone shares
// the same context. Nothing else reaches it: there is no global pointer to it. Tests build their
// own context, and a fresh one stands for a new process.
//
//   settings     the session's settings (session/settings.h)
//   services     the services the app installed (AppServices below); the pointers are owned by
//                App and outlive every scene. App::InstallServices is the one place that sets
//                them; their platform part is lent to the engine, so that platform components
//                reach it through their engine (Engine::services)
//   links        the web sites the app's links lead to (the build's, or a test's)
//   paint        what the painting screen opens, set by OpenPaintScreen at the scene load
//   pendingDraft the draft offered at start, until it is opened (DraftReturn)
#pragma once

#include <cassert>
#include <optional>
#include <utility>

#include "platform/engine/platform_services.h"
#include "session/link_sites.h"
#include "session/paint_request.h"
#include "session/settings.h"

namespace vel {

class Engine;
class PrefsStore;
class SavedPictures;

// The services a component reaches through the context. Each is owned by App (or by a test),
// set before the first scene loads and never changed afterwards; null only in a test that does
// not need it (a reader that must have one asserts).
struct AppServices {
  // The engine that runs the scenes: scene loads.
  Engine* engine = nullptr;
  // The preference store over the data folder.
  PrefsStore* prefs = nullptr;
  // The picture store (store/saved_pictures.h) over the same folder: My Studio's pictures, the
  // painting screen's saves, its draft and its shared screenshot.
  SavedPictures* pictures = nullptr;
  // What the engine's components are lent (Engine::UseServices): the renderer, text, the sound
  // and sprite libraries, the UI's events, the browser, the share sheet, the web view.
  PlatformServices platform;
};

struct AppContext {
  // The scene OpenPaintScreen loads.
  static constexpr const char* kPaintScene = "Paint";

  Settings settings;
  AppServices services;
  LinkSites links = LinkSites::FromBuild();
  PaintRequest paint;
  std::optional<PendingDraft> pendingDraft;
};

// Opens the painting screen on `request`: the request becomes the context's `paint`, and the
// painting scene is loaded (it reads the request when it builds, on the next frame).
void OpenPaintScreen(AppContext& ctx, PaintRequest request);

// A component's link to the app context. Its scene builder sets it; a Clone copies the pointer,
// so a clone shares the context. Components that read the context derive from it.
class ContextLink {
 public:
  void SetContext(AppContext& ctx) { ctx_ = &ctx; }
  bool hasContext() const { return ctx_ != nullptr; }
  AppContext& ctx() const {
    assert(ctx_ && "the component's builder did not give it the app context (SetContext)");
    return *ctx_;
  }

 private:
  AppContext* ctx_ = nullptr;
};

}  // namespace vel
