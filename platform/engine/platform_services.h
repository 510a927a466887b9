// What the platform lends the components of an engine's scenes: one-off renders, text, sound,
// the sprites, the UI's pointer events, the system's browser, share sheet and web view, and the
// random numbers.
//
// Nothing of it is global. The app's context owns this struct (session/app_context.h); the
// platform's backends create the objects and the App puts them here, in one place
// (App::Start); the Engine holds a reference to it (Engine::UseServices) so that a component
// reaches what it needs through its engine: engine().services().sprites. Code without an
// engine (the platform's own parts) gets the service it needs from its owner instead.
//
// Every pointer is non-owning and may be null where nothing is installed (a bare engine in a
// unit test); each user says what it does then (most log once and do nothing).
#pragma once

namespace vel {

class EventSystem;
class RandomNumbers;
class RenderService;
class ShareSheet;
class SoundLibrary;
class SpriteLibrary;
class TextRasterizer;
class UrlOpener;
class WebViewBackend;

struct PlatformServices {
  RenderService* render = nullptr;    // renders through a camera and screen captures
  TextRasterizer* text = nullptr;     // UTF-8 text into textures
  SoundLibrary* sounds = nullptr;     // clips by name, the audio output and the master volume
  SpriteLibrary* sprites = nullptr;   // sprites by name from the built assets
  EventSystem* events = nullptr;      // routes the pointer to the UI (selection, press holds)
  UrlOpener* urls = nullptr;          // the system's browser and mail program
  ShareSheet* share = nullptr;        // the system's share sheet
  WebViewBackend* webView = nullptr;  // a native embedded browser (none on the desktop)
  RandomNumbers* random = nullptr;    // the app's random numbers (the gate's digits)
};

}  // namespace vel
