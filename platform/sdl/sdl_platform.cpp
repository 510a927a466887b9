/*
 * Brings up SDL's video, a window, a renderer, audio and text, and hands them to the engine as
 * systems and services. Init builds them in order of dependence and falls back where it can: to a
 * software renderer, to no sound, to no text. Attach then registers the pump, the UI events, the
 * hover system and the renderer with an engine, Detach takes them out, and Shutdown tears
 * everything down in reverse dependence. The frame loop uses WaitForFrame to sleep until something
 * is due and PaceFrame to hold the rate where vsync does not.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/engine/log.h"
#include "platform/render/pointer_hover_system.h"
#include "platform/render/text_rasterizer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_event_pump.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_text_rasterizer.h"
#include "platform/sdl/sdl_url_opener.h"
#include "platform/services/system_services.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_renderer.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_main_loop.h"
#include "platform/web/web_page.h"
#include "platform/web/web_share_sheet.h"
#include "platform/web/web_storage.h"
#include "platform/web/web_url_opener.h"
#endif

namespace vel {

// Owns all that Platform hands out. The window and the SDL renderer are raw pointers destroyed by
// hand in Shutdown, and pump and render work on those same pointers, so both must be gone before
// them. The engine in turn gets raw pointers to the systems held here.
struct Platform::Impl {
  PlatformOptions options;
  bool sdl_started = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::string renderer_name;
  bool software = false;
  bool vsync = false;
  bool mobile = false;
  std::unique_ptr<SdlEventPump> pump;
  std::unique_ptr<SdlRenderer> render;
  PointerHoverSystem hover;
  std::unique_ptr<EventSystem> ui_events;
  UiRenderer toolkit_ui;  // the UI toolkit's canvases, drawn over the world
  SdlAudio audio;
  SdlTextRasterizer text;
  SdlUrlOpener url_opener;
  LoggingUrlOpener logging_opener;
#ifdef __EMSCRIPTEN__
  WebUrlOpener web_opener;
  WebShareSheet share_sheet;
#else
  DesktopShareSheet share_sheet;
#endif
  // The outcome of each Open() call; while false, audioOutput() and textRasterizer() return null,
  // so callers see the service as absent.
  bool audio_open = false;
  bool text_open = false;
  // Not owned. It is remembered so that Shutdown can detach an engine that is still attached,
  // which must therefore still be alive then.
  Engine* attached = nullptr;
  // Performance counter at the end of the last PaceFrame; 0 means there is no earlier frame to
  // measure from.
  Uint64 last_pace = 0;

  bool StartVideo();
  void ChooseWindowSize(int* w, int* h) const;
  bool CreateRenderer();
};

namespace {
constexpr int kMinWindowWidth = 180, kMinWindowHeight = 320;
}  // namespace

bool Platform::Impl::StartVideo() {
  // These have to be set before SDL_Init, which picks the video driver; the final 1 overrides
  // values already in the environment.
  if (options.headless) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The software renderer draws into the window's surface; without this SDL would back that
    // surface with an OpenGL texture (loading the system's GL driver) even off screen.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
#ifdef __EMSCRIPTEN__
  // The page's frame loop already hands control back every frame. Left on, SDL would also
  // suspend the program through Asyncify after each present (and in SDL_Delay): an unwind of
  // the whole stack per frame, and a program that looks busy to the page half of the time.
  // Asyncify stays for the one wait that needs it, a save (platform/web/web_storage.h).
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
  // Copied now, because the second SDL_Init below may replace SDL's error text.
  const std::string first_error = SDL_GetError();
  if (options.headless) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
      Log::Info("video: offscreen driver unavailable (" + first_error + "), using dummy");
      return true;
    }
  }
  Log::Error("video: " + first_error);
  return false;
}

// Takes the first that applies: the size in the options when both sides are positive, 540 x 960
// for a headless run, or a size fitted to the first display.
void Platform::Impl::ChooseWindowSize(int* w, int* h) const {
  if (options.windowWidth > 0 && options.windowHeight > 0) {
    *w = options.windowWidth;
    *h = options.windowHeight;
    return;
  }
  if (options.headless) {
    *w = 540;
    *h = 960;
    return;
  }
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) usable = {0, 0, 1080, 1130};
  // A 9:16 portrait window 85% of the display's height, narrower if the display is narrow.
  int height = static_cast<int>(std::lround(usable.h * 0.85));
  // On a usable area of 1920 x 1040 the height is 884 and the width 884 * 9 / 16, rounded to 497.
  int width = static_cast<int>(std::lround(height * 9.0 / 16.0));
  // With 400 usable columns, the 497 above is cut to 400 and the height follows as 711, which
  // keeps the 9:16 shape. The minimum size is applied last and wins over both the shape and the
  // display.
  if (width > usable.w) {
    width = usable.w;
    height = static_cast<int>(std::lround(width * 16.0 / 9.0));
  }
  *w = std::max(width, kMinWindowWidth);
  *h = std::max(height, kMinWindowHeight);
}

// Tries an accelerated renderer with vsync, then one without, then the software renderer; a
// headless run goes straight to the last. Fails only when the software renderer cannot be made
// either.
bool Platform::Impl::CreateRenderer() {
  SDL_RendererInfo info{};
  if (!options.headless) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer &&
        (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE))) {
      SDL_DestroyRenderer(renderer);  // no render targets: no screenshots; use software
      renderer = nullptr;
    }
    if (!renderer)
      Log::Info(std::string("renderer: no accelerated renderer (") + SDL_GetError() + ")");
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    Log::Error(std::string("renderer: ") + SDL_GetError());
    return false;
  }
  // Read again, since info may still describe a renderer destroyed above, or nothing at all when
  // the software one was made directly.
  SDL_GetRendererInfo(renderer, &info);
  renderer_name = info.name ? info.name : "?";
  software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || renderer_name == "software";
  vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  const char* driver = SDL_GetCurrentVideoDriver();
  Log::Info("renderer: " + renderer_name + (software ? "" : " (accelerated)") +
            (vsync ? ", vsync" : "") + "; video driver " + (driver ? driver : "?"));
  return true;
}

Platform::Platform() : impl_(std::make_unique<Impl>()) {}

Platform::~Platform() {
  Shutdown();
}

// Returns false only when video, the window or the renderer fails; missing audio or text leaves
// the platform usable. Failures after video has started go through Shutdown, which copes with a
// half-built state.
bool Platform::Init(const PlatformOptions& options) {
  Impl& m = *impl_;
  m.options = options;
  // Touches are fed as touches and the first one as the pointer; SDL must not also turn them
  // into mouse events (nor the mouse into touches).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Makes Android deliver its Back button as a key event, which the pump turns into Key::kBack,
  // where it would otherwise leave the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (!m.StartVideo()) return false;
  m.sdl_started = true;

  int w = 0, h = 0;
  m.ChooseWindowSize(&w, &h);
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string video = driver ? driver : "";
  if (!options.headless && (video == "offscreen" || video == "dummy"))
    Log::Warning("no display found: SDL chose its '" + video +
                 "' video driver, so nothing is shown (use --headless for such runs)");
  m.window = SDL_CreateWindow("Velurim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m.window) {
    Log::Error(std::string("window: ") + SDL_GetError());
    Shutdown();
    return false;
  }
  SDL_SetWindowMinimumSize(m.window, kMinWindowWidth, kMinWindowHeight);
  if (!m.CreateRenderer()) {
    Shutdown();
    return false;
  }
  m.render = std::make_unique<SdlRenderer>(m.window, m.renderer);
  m.pump = std::make_unique<SdlEventPump>(m.window, m.renderer);
  // The toolkit's canvases are the source to begin with; Platform::SetUiSource replaces them.
  m.render->SetUiSource(&m.toolkit_ui);

#ifdef __EMSCRIPTEN__
  const bool touch_screen = WebPage::HasTouchScreen();
#else
  const bool touch_screen = SDL_GetNumTouchDevices() > 0;
#endif
  // A value in the options decides, even when it is false; the touch screen is consulted only when
  // none is given.
  m.mobile = options.mobile ? *options.mobile : touch_screen;
  Log::Info(std::string("platform: ") + (m.mobile ? "mobile" : "desktop") +
            (options.mobile ? " (forced)" : "") + ", window " + std::to_string(w) + "x" +
            std::to_string(h));

  m.audio_open = m.audio.Open();
  m.text_open = m.text.Open(options.assetsDir);
#ifndef __EMSCRIPTEN__
  // Needs the window to exist already, because urlOpener() returns null without one.
  m.share_sheet.SetOpener(urlOpener());
#endif
  return true;
}

void Platform::Attach(Engine& engine) {
  Impl& m = *impl_;
  // Without a window Init has not succeeded, and pump and render are null.
  if (!m.window) return;
  m.attached = &engine;
  m.ui_events = std::make_unique<EventSystem>(engine);
#ifdef __EMSCRIPTEN__
  WebPage::state().engine = &engine;
  WebPage::state().plainFrames = [&m](bool plain) { m.render->SetPlainFrames(plain); };
#endif
  engine.AddSystem(m.pump.get());
  engine.AddSystem(m.ui_events.get());
  engine.AddSystem(&m.hover);
  engine.AddSystem(m.render.get());
  engine.SetMobile(m.mobile);
  engine.input().SetTouchDrivesPointer(true);
  // Set before the size is read, because UpdateScreenSize picks the touch or the mouse tap slop by
  // it.
  m.pump->SetMobile(m.mobile);
  m.pump->UpdateScreenSize(engine.input());
}

// Does nothing for an engine that is not the attached one, so a repeated call is ignored. Each
// system is removed from the engine before its object can be destroyed.
void Platform::Detach(Engine& engine) {
  Impl& m = *impl_;
  if (m.attached != &engine) return;
  engine.RemoveSystem(m.pump.get());
  if (m.ui_events) engine.RemoveSystem(m.ui_events.get());
  m.ui_events.reset();
  engine.RemoveSystem(&m.hover);
  engine.RemoveSystem(m.render.get());
  m.attached = nullptr;
#ifdef __EMSCRIPTEN__
  // The page state would otherwise keep a pointer to this engine and a callback that refers to
  // this Impl.
  WebPage::state().engine = nullptr;
  WebPage::state().plainFrames = nullptr;
#endif
}

// Order matters: the engine lets go of the systems first, then the objects using the SDL renderer
// go, then that renderer, then its window, and SDL itself last. Each handle is cleared as it goes,
// so the destructor can run this again after a failed Init or an explicit call.
void Platform::Shutdown() {
  Impl& m = *impl_;
  if (m.attached) Detach(*m.attached);
#ifdef __EMSCRIPTEN__
  WebPage::SetLifecycleHandler(nullptr);
#endif
  m.audio_open = m.text_open = false;
  m.text.Close();
  m.audio.Close();
  m.pump.reset();
  m.render.reset();
  if (m.renderer) SDL_DestroyRenderer(m.renderer);
  m.renderer = nullptr;
  if (m.window) SDL_DestroyWindow(m.window);
  m.window = nullptr;
  if (m.sdl_started) SDL_Quit();
  m.sdl_started = false;
}

bool Platform::isMobile() const {
  return impl_->mobile;
}
bool Platform::isHeadless() const {
  return impl_->options.headless;
}
std::string Platform::rendererName() const {
  return impl_->renderer_name;
}
bool Platform::isSoftwareRenderer() const {
  return impl_->software;
}
bool Platform::hasAudio() const {
  return impl_->audio.isOpen();
}

void Platform::ScreenSize(int* w, int* h) const {
  *w = *h = 0;
  // Before Init and after Shutdown there is no renderer, and both sides stay 0.
  if (impl_->render) impl_->render->OutputSize(w, h);
}

size_t Platform::TextureBytes() const {
  return impl_->render ? impl_->render->textures().bytes() : 0;
}

size_t Platform::ScaledCopyBytes() const {
  return impl_->render ? impl_->render->scaledCopies().bytes() : 0;
}

RenderService* Platform::renderService() const {
  return impl_->render.get();
}

TextRasterizer* Platform::textRasterizer() const {
  return impl_->text_open ? &impl_->text : nullptr;
}

AudioOutput* Platform::audioOutput() const {
  return impl_->audio_open ? &impl_->audio : nullptr;
}

UrlOpener* Platform::urlOpener() const {
  Impl& m = *impl_;
  if (!m.window) return nullptr;
#ifdef __EMSCRIPTEN__
  return &m.web_opener;
#else
  // A headless run gets the logging opener instead of the one that opens addresses. The cast gives
  // both branches the common type UrlOpener*.
  return m.options.headless ? static_cast<UrlOpener*>(&m.logging_opener) : &m.url_opener;
#endif
}

ShareSheet* Platform::shareSheet() const {
  return impl_->window ? &impl_->share_sheet : nullptr;
}

EventSystem* Platform::eventSystem() const {
  return impl_->ui_events.get();
}

void Platform::KeepDurably(DataFolder& folder) {
#ifdef __EMSCRIPTEN__
  WebStorage::Install(folder);
#else
  (void)folder;  // a disk keeps what is written
#endif
}

void Platform::SetUiSource(UiDrawSource* source) {
  // Has no effect before Init has made the renderer, so call it afterwards.
  if (impl_->render) impl_->render->SetUiSource(source);
}

void Platform::SetLifecycleHandler(std::function<void(AppLifecycle)> handler) {
#ifdef __EMSCRIPTEN__
  WebPage::SetLifecycleHandler(handler);  // the page's visibility, which comes without frames
#endif
  // The pump gets the handler by move, so this must stay after the browser's use of it above.
  // Without a pump the handler is not kept, so set it after Init.
  if (impl_->pump) impl_->pump->SetLifecycleHandler(std::move(handler));
}

void Platform::SetRecorder(ReplayRecorder* recorder) {
  if (impl_->pump) impl_->pump->SetRecorder(recorder);
}

// Holds the loop to about 60 frames a second by sleeping for what is left of the frame. Headless
// runs go at full speed, and with vsync the present already waits.
void Platform::PaceFrame() {
  Impl& m = *impl_;
#ifdef __EMSCRIPTEN__
  return;  // the browser's animation frames pace the loop (a delay here would spin)
#endif
  if (m.options.headless || m.vsync) return;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 now = SDL_GetPerformanceCounter();
  const Uint64 frame = freq / 60;
  if (m.last_pace != 0 && now - m.last_pace < frame) {
    // With 10,000,000 ticks a second a frame is 166,666 ticks; after 60,000 of them, 106,666
    // remain, which is 10 ms once rounded down.
    SDL_Delay(static_cast<Uint32>((frame - (now - m.last_pace)) * 1000 / freq));
  }
  // Read again after the delay, so that the sleep is not counted as part of the next frame's time.
  m.last_pace = SDL_GetPerformanceCounter();
}

bool Platform::HasPendingEvents() {
  if (!impl_->sdl_started) return false;
  // Gathers new events into SDL's queue without removing them, so PollInput still finds them all.
  SDL_PumpEvents();
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

// Sleeps until an event arrives or the wait is over; an infinite wait means that only an event can
// wake it. On the desktop it returns true in every case, and the browser's wait is also told
// whether a sound is still playing.
bool Platform::WaitForFrame(const FrameNeed& need) {
  if (need.now || !impl_->sdl_started) return true;
#ifdef __EMSCRIPTEN__
  return WaitInBrowser(need.waitSeconds, !impl_->audio.isPlaying());
#else
  if (std::isfinite(need.waitSeconds)) {
    // Rounded up: woken before the due time, the frame would find nothing due and sleep again.
    const double ms = std::ceil(need.waitSeconds * 1000.0);
    // The null pointer leaves the waking event in the queue for PollInput. The cap of an hour
    // (3,600,000 ms) keeps the value within int; a longer wait ends early and has to be asked for
    // again.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(ms, 3600.0 * 1000.0)));
  } else {
    SDL_WaitEvent(nullptr);
  }
  impl_->last_pace = 0;  // the sleep was the pause
  return true;
#endif
}

// On the desktop this blocks, calling frame until it returns false, and then calls done once.
void Platform::RunMainLoop(std::function<bool()> frame, std::function<void()> done) {
#ifdef __EMSCRIPTEN__
  RunBrowserMainLoop(std::move(frame), std::move(done));
#else
  while (frame()) {
  }
  done();
#endif
}

DataFolder::PreferencePath Platform::PreferenceFolder() {
  // The organisation and the app SDL's path is made of: kept as they are, the desktop's saved
  // pictures live there.
  constexpr const char* kPrefOrg = "Radur Iruzeze";
  constexpr const char* kPrefApp = "Velurim";
  // SDL allocates the string, so it is copied and then freed with SDL_free. The result carries
  // either the folder or, with an empty folder, the reason there is none.
  if (char* pref = SDL_GetPrefPath(kPrefOrg, kPrefApp)) {
    std::string dir = pref;
    SDL_free(pref);
    return {dir, ""};
  }
  const char* error = SDL_GetError();
  return {"", error && *error ? error : "no preference path"};
}

std::string Platform::ExecutableDir() {
  char* base = SDL_GetBasePath();
  // An empty string tells the caller that SDL could not name the folder.
  if (!base) return "";
  std::string dir = base;
  SDL_free(base);
  return dir;
}

}  // namespace vel
