// The platform as the app sees it: the window, the renderer, input, sound, text and the
// system services, over SDL2 and its libraries. This header names no SDL type, so app/ can
// use it without depending on SDL.
//
//   vel::Platform platform;
//   if (!platform.Init(options)) return 1;
//   platform.Attach(engine);          // systems, isMobile, screen size
//   services.render = platform.renderService();  // ... the App lends the backends' objects
//   Platform::RunMainLoop([&] { engine.Step(); platform.PaceFrame(); return
//   !engine.quitRequested(); },
//                         [&] { platform.Detach(engine); });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/app_lifecycle.h"
#include "platform/engine/engine.h"
#include "platform/engine/replay.h"
#include "platform/render/render_service.h"
#include "platform/storage/data_folder.h"

namespace vel {

class AudioOutput;
class DataFolder;
class EventSystem;
class ShareSheet;
class TextRasterizer;
class UrlOpener;

struct PlatformOptions {
  // No visible window: SDL's offscreen video driver (else its dummy one), the software renderer
  // and the dummy audio driver; the browser and the share sheet only log.
  bool headless = false;
  // The window's size in pixels; 0 x 0 fits a 9:16 portrait window to 85% of the display's
  // height (540 x 960 when headless).
  int windowWidth = 0, windowHeight = 0;
  // Overrides the touch detection (a touch device present = mobile).
  std::optional<bool> mobile;
  // The built assets folder (fonts/, sounds/, sprites/).
  std::string assetsDir;
};

class Platform {
 public:
  Platform();
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Opens the window and the renderer (false, logged, when there is no video at all), then
  // sound (silent with one log line when no device opens) and text.
  bool Init(const PlatformOptions& options);
  // Adds the event pump, the UI event system, the pointer hover system and the renderer (which
  // draws the UI toolkit's canvases over the world) to `engine`, in that order, so later
  // systems see this frame's input; sets the engine's isMobile and screen size.
  void Attach(Engine& engine);
  void Detach(Engine& engine);

  // The backends' objects, owned by the platform, for the App to lend to the engine's components
  // (PlatformServices). Each is null before Init, and where the backend did not open (no
  // sound device, no font); the event system exists between Attach and Detach. The URL opener
  // of a headless run only logs, and so does the desktop's share sheet's opener then.
  RenderService* renderService() const;
  TextRasterizer* textRasterizer() const;
  AudioOutput* audioOutput() const;
  UrlOpener* urlOpener() const;
  ShareSheet* shareSheet() const;
  EventSystem* eventSystem() const;
  // Makes what `folder` writes last where the platform needs more than a disk's write: in the
  // browser each change is copied into IndexedDB before it counts as saved (WebStorage).
  void KeepDurably(DataFolder& folder);
  // Closes everything Init opened (also done by the destructor).
  void Shutdown();

  bool isMobile() const;
  bool isHeadless() const;
  // The SDL renderer's name ("opengl", "software"...) and whether it is the software one.
  std::string rendererName() const;
  bool isSoftwareRenderer() const;
  bool hasAudio() const;
  void ScreenSize(int* w, int* h) const;
  // The pixels of the textures the renderer holds (4 bytes each): the images the screen shows.
  size_t TextureBytes() const;
  // The pixels of the software renderer's kept stretched copies (4 bytes each): given back on
  // every scene change.
  size_t ScaledCopyBytes() const;

  void SetUiSource(UiDrawSource* source);
  // Called on going to the background and on quitting (the app saves its preferences then).
  void SetLifecycleHandler(std::function<void(AppLifecycle)> handler);
  // Live input is also written to `recorder` (not owned).
  void SetRecorder(ReplayRecorder* recorder);

  // When the renderer does not wait for the display, sleeps what is left of a 60 Hz frame so a
  // window does not spin a core. Does nothing when headless.
  void PaceFrame();
  // Frames on demand, when the next frame cannot differ from the last one (need.now false).
  // On the desktop: waits on the event queue for at most need.waitSeconds (kForever: until an
  // event), returning true: run the frame now. In the browser: pauses the page's frame loop
  // until an input or page event or that time, and returns false: skip this frame (the next
  // animation frame after the wake runs it, and then true is returned at once).
  bool WaitForFrame(const FrameNeed& need);
  // Events wait in the queue (input, window events) for the next frame to take.
  bool HasPendingEvents();

  // Calls `frame` until it returns false, then `done`. On the desktop a plain loop that returns
  // after `done`; in the browser each frame is one animation frame of the page and the call
  // never returns (the caller's locals stay alive), as the page must get control back between
  // frames.
  static void RunMainLoop(std::function<bool()> frame, std::function<void()> done);

  // The folder of the running program, with a trailing separator ("" when unknown).
  static std::string ExecutableDir();
  // The per-user folder SDL keeps for the app (created when missing), for DataFolder::Resolve;
  // in the browser SDL's in-memory "/libsdl/...". Without one, an empty folder and SDL's reason.
  static DataFolder::PreferencePath PreferenceFolder();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vel
