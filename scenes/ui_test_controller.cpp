/*
 * Drives the test scene from its button, slider, pointer and wheel events. The slider's brightness
 * and the pointer's hover state are kept as two separate fields, and ShowTint combines them, so a
 * change to one never loses the other. The references come from outside and may be null; each
 * handler skips the parts it was not given.
 */
#include "scenes/ui_test_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/web_view.h"

namespace vel {
namespace {
// The swatch steps through these on every press.
constexpr Rgba kSwatchColors[] = {{0.35f, 0.75f, 0.30f, 1},
                                  {0.95f, 0.55f, 0.15f, 1},
                                  {0.25f, 0.55f, 0.95f, 1},
                                  {0.90f, 0.30f, 0.55f, 1}};
}  // namespace

void UiTestController::OnPressPlay() {
  ++presses_;
  if (pressSound) pressSound->Play();
  // The count has already gone up, so press 1 takes entry 0, press 4 entry 3, and press 5 wraps to
  // entry 0.
  if (swatch) swatch->color = kSwatchColors[(presses_ - 1) % std::size(kSwatchColors)];
  if (countText) countText->text = "Toques: " + std::to_string(presses_);
}

void UiTestController::OnSliderChanged(float value) {
  // Maps 0..1 onto 0.25..1, so the picture never goes fully dark: 0 gives 0.25 and 0.5 gives
  // 0.625.
  brightness_ = 0.25f + 0.75f * std::clamp(value, 0.0f, 1.0f);
  if (sliderText)
    sliderText->text =
        "Brilho: " + std::to_string(static_cast<int>(std::lround(value * 100))) + "%";
  ShowTint();
}

void UiTestController::OnPressWeb() {
  if (!webView) return;
  if (webView->isVisible()) {
    webView->Hide(true, WebViewEdge::kNone, 0.3f);
  } else {
    webView->Show(true, WebViewEdge::kTop, 0.3f);
  }
}

void UiTestController::ShowTint() {
  if (!picture) return;
  const float b = brightness_;
  picture->SetColor(over_picture_ ? Rgba{b, b * 0.85f, b * 0.55f, 1} : Rgba{b, b, b, 1});
}

void UiTestController::Update() {
  if (!camera) return;
  const float wheel = engine().input().GetAxis("Mouse ScrollWheel");
  if (wheel == 0) return;
  // Zoom about the point under the pointer: that world point keeps its place on the screen.
  const Vec3 pointer(engine().input().mousePosition(), 0);
  const Vec3 before = camera->ScreenToWorldPoint(pointer);
  // One step of +1 shrinks the view from 4 to 3.4, and -1 widens it to about 4.7. At a limit the
  // size stays put, so the shift below comes to zero.
  const float size =
      std::clamp(camera->orthographicSize() * std::pow(0.85f, wheel), kMinSize, kMaxSize);
  camera->SetOrthographicSize(size);
  const Vec3 after = camera->ScreenToWorldPoint(pointer);
  GameObject* eye = camera->gameObject();
  // Both points come from the same pointer position, one before and one after the resize, so their
  // difference is how far the view slid. The z offset of 0 keeps the camera's depth.
  eye->SetPosition(eye->position() + Vec3(before.x - after.x, before.y - after.y, 0));
}

void UiTestController::OnMouseEnter() {
  over_picture_ = true;
  ShowTint();
}

void UiTestController::OnMouseExit() {
  over_picture_ = false;
  ShowTint();
}

const MethodTable& UiTestController::Methods() const {
  static const MethodTable table{VEL_METHOD(UiTestController, OnPressPlay),
                                 VEL_METHOD(UiTestController, OnSliderChanged),
                                 VEL_METHOD(UiTestController, OnPressWeb)};
  return table;
}

// Lists each scene reference of the class; a new reference field needs its own line here.
void UiTestController::RemapReferences(const CloneMap& map) {
  map.Remap(camera);
  map.Remap(picture);
  map.Remap(pressSound);
  map.Remap(swatch);
  map.Remap(countText);
  map.Remap(sliderText);
  map.Remap(webView);
}

}  // namespace vel
