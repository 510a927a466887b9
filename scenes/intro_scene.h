// The intro scene, the one the app opens at launch: an animated title (the letters of the
// name drop in, paint splashes pop up) in place of a video, then the intro screen, then the
// gallery. ControlIntro times it; IntroTitle animates it.
#pragma once

namespace vel {

class Scene;
struct AppContext;

inline constexpr const char* kIntroSceneName = "Intro";

void BuildIntroScene(Scene& scene, AppContext& ctx);

}  // namespace vel
