/*
 * Shows and hides a web page by one of two routes, chosen at each call by whether the engine lends
 * a backend. With a backend, calls are forwarded and shown_ records the view its links belong to.
 * Without one, Awake builds a panel, Show and Hide set up a transition, and Update advances it
 * through Apply, which turns the progress into activity, alpha and offset. Links from either route
 * end in RequestOpen.
 */
#include "platform/ui/web_view.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace vel {
void WebViewBackend::LinkLeavesPage(const std::string& url) {
  if (!shown_) {
    Log::Error("web view: a link leaves the page but no view is shown; refused");
    return;
  }
  shown_->RequestOpen(url);
}

WebViewBackend* WebView::Backend() const {
  const Engine* engine = engineIfAny();
  return engine ? engine->services().webView : nullptr;
}

void WebView::Awake() {
  // A copy made by Instantiate already has its panel (RemapReferences pointed at it).
  if (!Backend() && !panel_) BuildDesktopPanel();
  Apply(visible_ ? 1.0f : 0.0f);
}

void WebView::BuildDesktopPanel() {
  // Returning here leaves panel_ null, and Update and Apply then do nothing.
  if (!GetComponent<RectTransform>()) {
    Log::Warning("WebView on '" + gameObject()->Path() +
                 "' is not a UI element; the desktop shows nothing for it");
    return;
  }
  panel_ = gameObject()->AddChild("WebViewPanel");
  panel_rect_ = panel_->AddComponent<RectTransform>();
  panel_rect_->Stretch();
  group_ = panel_->AddComponent<CanvasGroup>();
  panel_->AddComponent<Image>()->color = {0.97f, 0.97f, 0.99f, 1};

  GameObject* address = panel_->AddChild("Address");
  address->AddComponent<RectTransform>()->Place({0.5f, 0.6f}, {900, 200}, {0, 0});
  address_ = address->AddComponent<Text>(url_);
  address_->fontSize = 40;
  address_->alignment = UiAlignment::kMiddleCenter;
  address_->color = {0.25f, 0.25f, 0.35f, 1};
  address_->raycastTarget = false;

  GameObject* button = panel_->AddChild("OpenButton");
  open_button_ = button;
  button->SetActive(!url_.empty());  // no page, no way to it
  button->AddComponent<RectTransform>()->Place({0.5f, 0.4f}, {640, 150}, {0, 0});
  button->AddComponent<Image>()->color = {0.20f, 0.50f, 0.90f, 1};
  button->AddComponent<Button>()->onClick.AddPersistentCall(this, VEL_NAME(WebView, OpenInBrowser));
  GameObject* label = button->AddChild("Text");
  label->AddComponent<RectTransform>()->Stretch();
  Text* text = label->AddComponent<Text>("Abrir no navegador");
  text->fontSize = 50;
  text->bold = true;
  text->alignment = UiAlignment::kMiddleCenter;
  text->raycastTarget = false;
}

void WebView::SetUrl(std::string url) {
  url_ = std::move(url);
  if (address_) address_->text = url_;
  if (open_button_) open_button_->SetActive(!url_.empty());
  if (WebViewBackend* backend = Backend()) backend->SetUrl(url_);
}

void WebView::Show(bool fade, WebViewEdge edge, float seconds) {
  visible_ = true;
  if (WebViewBackend* backend = Backend()) {
    // Set before the backend's Show, so that a link reported during that call already finds its
    // view.
    backend->shown_ = this;
    backend->Show(url_, fade, edge, seconds);
    return;
  }
  Log::Info("web view: showing " + url_ + " (the desktop offers it in the system browser)");
  // Starts from where the panel is now, so a Show during a Hide does not jump: a Hide from 1 to 0
  // at t 0.25 gives 0.75. The clamp is needed because Update can leave t above 1.
  const float shown = transition_.from +
                      (transition_.to - transition_.from) * std::clamp(transition_.t, 0.0f, 1.0f);
  // Without an effect or a positive duration t starts at 1, so Update has nothing to do and the
  // Apply below sets the end state at once.
  transition_ = {shown,   1,    (fade || edge != WebViewEdge::kNone) && seconds > 0 ? 0.0f : 1.0f,
                 seconds, fade, edge};
  Apply(transition_.t >= 1 ? 1 : shown);
}

void WebView::Hide(bool fade, WebViewEdge edge, float seconds) {
  visible_ = false;
  if (WebViewBackend* backend = Backend()) {
    if (backend->shown_ == this) backend->shown_ = nullptr;
    backend->Hide(fade, edge, seconds);
    return;
  }
  const float shown = transition_.from +
                      (transition_.to - transition_.from) * std::clamp(transition_.t, 0.0f, 1.0f);
  transition_ = {shown,   0,    (fade || edge != WebViewEdge::kNone) && seconds > 0 ? 0.0f : 1.0f,
                 seconds, fade, edge};
  Apply(transition_.t >= 1 ? 0 : shown);
}

void WebView::Update() {
  if (transition_.t >= 1 || !panel_) return;
  // A 0.02 s frame of a 0.4 s transition adds 0.05. The floor keeps the divisor away from zero.
  transition_.t += engine().deltaTime() / std::max(transition_.seconds, 1e-3f);
  const float k = std::clamp(transition_.t, 0.0f, 1.0f);
  Apply(transition_.from + (transition_.to - transition_.from) * k);
  if (transition_.t < 1) engine().RequestFrame();
}

void WebView::Apply(float shown) {
  if (!panel_) return;
  panel_->SetActive(shown > 0);
  // Without a fade alpha goes back to 1, or a slide after an earlier fade-out would stay
  // transparent.
  group_->alpha = transition_.fade ? shown : 1.0f;
  const Vec2 size = panel_rect_->parentSize();
  // The part of the parent's size still to travel: at shown 0.25 a left slide in an 800 wide
  // parent is at -600.
  const float away = 1.0f - shown;
  Vec2 offset;
  switch (transition_.edge) {
    case WebViewEdge::kTop:
      offset = {0, size.y * away};
      break;
    case WebViewEdge::kBottom:
      offset = {0, -size.y * away};
      break;
    case WebViewEdge::kLeft:
      offset = {-size.x * away, 0};
      break;
    case WebViewEdge::kRight:
      offset = {size.x * away, 0};
      break;
    case WebViewEdge::kNone:
      break;
  }
  panel_rect_->anchoredPosition = offset;
}

// Otherwise the backend would keep a dangling pointer and use it at the next link that leaves the
// page.
void WebView::OnDestroy() {
  if (WebViewBackend* backend = Backend(); backend && backend->shown_ == this)
    backend->shown_ = nullptr;
}

void WebView::OpenInBrowser() {
  RequestOpen(url_);
}

void WebView::RequestOpen(const std::string& url) {
  if (!linkTarget || linkMethod.empty()) {
    Log::Error("web view: no handler for a link that leaves the app; refused");
    return;
  }
  linkTarget->CallByName(linkMethod, url);
}

const MethodTable& WebView::Methods() const {
  static const MethodTable table{VEL_METHOD(WebView, OpenInBrowser)};
  return table;
}

// A copy starts with the original's pointers; mapping them keeps it from moving or fading the
// original's panel.
void WebView::RemapReferences(const CloneMap& map) {
  map.Remap(panel_);
  map.Remap(group_);
  map.Remap(panel_rect_);
  map.Remap(address_);
  map.Remap(open_button_);
  map.Remap(linkTarget);
}

}  // namespace vel
