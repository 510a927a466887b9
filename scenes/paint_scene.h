// The painting scene "Paint": the picture's two layers under an orthographic camera, the
// painting components on "Control", and the screen's UI (tool bar, colour row, tool menu,
// slider pop-ups, lock, undo, move/paint modes, zoom tutorial, parental gate, colour ring).
#pragma once

namespace vel {

class Scene;
struct AppContext;

inline constexpr const char* kPaintSceneName = "Paint";

void BuildPaintScene(Scene& scene, AppContext& ctx);

}  // namespace vel
