// The painting scene's builder in parts, one per part of the screen (for scenes/paint_scene*
// only). BuildPaintScene calls them in this order, which is the scene's creation order and so
// its update order (docs/ARCHITECTURE.md): the world, the sounds, the painting components, the
// Back/save/share flow, the top bar, the bottom bar with its menus, the slider pop-ups, the
// colour ring, the zoom tutorial, the dialogs, the signature, then the wiring of the flow and
// the off-picture areas. Each part puts what later parts need into PaintParts, and gives the
// tool controller the scene references of its own part of the screen.
#pragma once

#include <array>
#include <memory>

#include "platform/engine/color.h"

namespace vel {

class AlertModal;
struct AppContext;
class AudioSource;
class Brush;
class CameraZoom;
class ColorPicker;
class DraftKeeper;
class GameObject;
class PaintBucket;
class ParentalControl;
class Picture;
class SavePageScreenShoot;
class Scene;
class ShareComic;
class SpriteLibrary;
class SpriteRenderer;
class ToolsControl;
class uiControl;
struct ToolLevelOptions;

namespace paint_scene {

// Picture geometry: the layers are 1024 x 1285 texels at 100 texels per unit, scaled to fit
// between the tool bars of a 9:16 screen at the camera's home size (CameraZoom::kHomeSize;
// narrower screens get a larger home size that keeps the same width).
inline constexpr float kPictureW = 10.24f, kPictureH = 12.85f;
inline constexpr float kPictureScale = 0.52f;
inline constexpr float kPictureY = 0.62f;

inline constexpr Rgba kBarColor{1.0f, 0.97f, 0.90f, 1.0f};
inline constexpr Rgba kInk{0.24f, 0.18f, 0.36f, 1};
inline constexpr Rgba kWhite{1, 1, 1, 1};

struct PaintParts {
  AppContext* ctx = nullptr;                // the app context the screen's components link to
  SpriteLibrary* sprites = nullptr;         // the engine's sprites
  const ToolLevelOptions* level = nullptr;  // the tool level's options

  // The world (BuildWorld).
  CameraZoom* zoom = nullptr;
  GameObject* picture = nullptr;  // the picture's object: the image controller, the layers
  SpriteRenderer* colourRenderer = nullptr;
  SpriteRenderer* lineRenderer = nullptr;
  std::array<GameObject*, 3> points{};  // top-left corner, right edge, bottom edge
  std::shared_ptr<Picture> model;       // the picture the painting components share

  // The sounds (BuildSounds).
  AudioSource* press = nullptr;
  AudioSource* fill = nullptr;
  AudioSource* pick = nullptr;
  AudioSource* error = nullptr;
  AudioSource* saved = nullptr;

  // The painting components (BuildPaintingComponents).
  Brush* brush = nullptr;
  PaintBucket* bucket = nullptr;
  ColorPicker* picker = nullptr;
  ToolsControl* tools = nullptr;

  // The Back/save/share flow (BuildFlow).
  uiControl* exitControl = nullptr;
  SavePageScreenShoot* screenShoot = nullptr;
  ShareComic* shareComic = nullptr;
  DraftKeeper* draftKeeper = nullptr;

  // The UI.
  GameObject* canvas = nullptr;
  GameObject* topBar = nullptr;
  GameObject* bottomBar = nullptr;
  GameObject* alphaMenu = nullptr;
  GameObject* sizeMenu = nullptr;
  GameObject* tutorial = nullptr;
  ParentalControl* gate = nullptr;
  AlertModal* alert = nullptr;
  GameObject* loading = nullptr;
  GameObject* signature = nullptr;
};

// scenes/paint_scene.cpp
void BuildWorld(Scene& scene, PaintParts& p);
void BuildSounds(Scene& scene, PaintParts& p);
void BuildPaintingComponents(Scene& scene, PaintParts& p);
void BuildFlow(Scene& scene, PaintParts& p);
void WireFlow(PaintParts& p);
void BuildOffPictureAreas(Scene& scene, PaintParts& p);

// scenes/paint_scene_bars.cpp: the UI canvas, the top bar, the bottom bar with the tool
// chooser, the colour and tool menus.
void BuildCanvas(Scene& scene, PaintParts& p);
void BuildTopBar(PaintParts& p);
void BuildBottomBar(Scene& scene, PaintParts& p);

// scenes/paint_scene_overlays.cpp: what lies over the picture.
void BuildSliderPopups(PaintParts& p);
void BuildColourRing(PaintParts& p);
void BuildZoomTutorial(PaintParts& p);
void BuildDialogs(Scene& scene, PaintParts& p);
void BuildSignature(Scene& scene, PaintParts& p);

}  // namespace paint_scene
}  // namespace vel
