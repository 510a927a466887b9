// An embedded web page on a UI element: shown and hidden with an optional transition, its
// address set in scene data or by code.
//
// With a native backend lent to the engine (PlatformServices::webView; Android's web view
// later), the component forwards to it. The desktop has no browser engine to embed: there the
// component builds, under its own UI element, a panel that shows the page's address and a button
// "Abrir no navegador" that opens it in the system browser (OpenUrl). The panel's objects are
// "WebViewPanel", "WebViewPanel/Address" and "WebViewPanel/OpenButton"; without an address the
// button is hidden.
//
// Nothing in the view leaves the app by itself: the panel's button and every link of the page
// that leads out of it go to RequestOpen, which hands the address to the handler the scene
// set (linkTarget's method linkMethod, with the address as its argument; the gallery puts
// the parental gate there). Without a handler the address is refused with a log line.
//
// Transitions take `seconds`: `fade` ramps the panel's alpha, a slide edge moves it in from
// (out to) that edge of its parent; with neither it appears (disappears) at once.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace vel {

enum class WebViewEdge { kNone, kTop, kBottom, kLeft, kRight };

class WebView;

class WebViewBackend {
 public:
  virtual ~WebViewBackend() = default;
  virtual void Show(const std::string& url, bool fade, WebViewEdge edge, float seconds) = 0;
  virtual void Hide(bool fade, WebViewEdge edge, float seconds) = 0;
  virtual void SetUrl(const std::string& url) = 0;

  // A backend never follows a link that leaves the page: it calls this, which hands the
  // address to the shown view's RequestOpen (refused with a log line when no view is shown).
  void LinkLeavesPage(const std::string& url);

 private:
  friend class WebView;
  WebView* shown_ = nullptr;  // the view last shown and not hidden since
};

class CanvasGroup;
class RectTransform;
class Text;

class WebView : public ComponentOf<WebView> {
 public:
  WebView() = default;
  explicit WebView(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  void SetUrl(std::string url);
  void Show(bool fade, WebViewEdge edge, float seconds);
  void Hide(bool fade, WebViewEdge edge, float seconds);
  bool isVisible() const { return visible_; }

  // The desktop panel's button: asks to open the page in the system browser.
  void OpenInBrowser();
  // An address that would leave the app: to the handler, or refused (see the top).
  void RequestOpen(const std::string& url);

  // The handler of RequestOpen (scene data).
  Component* linkTarget = nullptr;
  std::string linkMethod;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  const MethodTable& Methods() const override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void BuildDesktopPanel();
  WebViewBackend* Backend() const;  // the engine's, or null
  void Apply(float shown);          // 0 hidden .. 1 fully shown

  std::string url_;
  bool visible_ = false;
  // The transition under way: from `from` to `to` (0 hidden, 1 shown) over `seconds`.
  struct Transition {
    float from = 0, to = 0, t = 1, seconds = 0;
    bool fade = false;
    WebViewEdge edge = WebViewEdge::kNone;
  } transition_;
  GameObject* panel_ = nullptr;
  CanvasGroup* group_ = nullptr;
  RectTransform* panel_rect_ = nullptr;
  Text* address_ = nullptr;
  GameObject* open_button_ = nullptr;  // shown only when there is an address
};

}  // namespace vel
