// "UiTest": a scene that exercises every platform piece (see UiTestController). The app opens
// it until the system's own scenes are wired in, and the end-to-end tests drive it.
//
// Objects the tests find by path:
//   "Main Camera"                          Camera (orthographic size 4) with the controller's
//                                          wheel zoom
//   "Picture"                              SpriteRenderer + BoxCollider + UiTestController
//   "Canvas/Question"                      Text "Deseja salvar as alterações?"
//   "Canvas/PlayButton"                    Button -> UiTestController::OnPressPlay
//   "Canvas/Swatch"                        Image whose colour changes on every press
//   "Canvas/Count"                         Text "Toques: N"
//   "Canvas/Slider"                        Slider 0..1 -> UiTestController::OnSliderChanged
//   "Canvas/Row"                           horizontal ScrollRect with twelve tiles
//   "Canvas/WebButton"                     Button -> UiTestController::OnPressWeb
//   "Canvas/WebView"                       WebView (hidden until the button shows it)
#pragma once

#include "platform/engine/scene.h"

namespace vel {

struct AppContext;

inline constexpr const char* kUiTestSceneName = "UiTest";

void BuildUiTestScene(Scene& scene, AppContext& ctx);

}  // namespace vel
