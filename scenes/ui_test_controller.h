// The controller of the "UiTest" scene, which shows every platform piece working: a button
// that plays a sound and changes a swatch, a slider, a scrolling row, text with Portuguese
// accents, and a world sprite under a camera that zooms with the scroll wheel and lights up
// while the pointer is over it.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/render/camera.h"
#include "platform/render/pointer_hover_receiver.h"
#include "platform/render/sprite_renderer.h"

namespace vel {

class Image;
class Text;
class WebView;

class UiTestController : public ComponentOf<UiTestController>, public PointerHoverReceiver {
 public:
  // Scene references (set by the scene builder).
  Camera* camera = nullptr;
  SpriteRenderer* picture = nullptr;
  AudioSource* pressSound = nullptr;
  Image* swatch = nullptr;
  Text* countText = nullptr;
  Text* sliderText = nullptr;
  WebView* webView = nullptr;

  static constexpr float kMinSize = 1.0f;
  static constexpr float kMaxSize = 5.0f;

  void OnPressPlay();
  void OnSliderChanged(float value);
  // Shows the web view, or hides it when shown.
  void OnPressWeb();
  int presses() const { return presses_; }
  bool pointerOverPicture() const { return over_picture_; }

  void Update() override;
  void OnMouseEnter() override;
  void OnMouseExit() override;
  const MethodTable& Methods() const override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void ShowTint();
  int presses_ = 0;
  float brightness_ = 1.0f;
  bool over_picture_ = false;
};

}  // namespace vel
