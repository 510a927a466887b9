// The painting screen's tool and colour controller, on the object "Control" beside Brush and
// PaintBucket.
//
// At start it shapes the screen for the tool level (the context's settings.currentInterfaceType)
// as the levels' table says (painting/tool_levels.h): the tools offered, the colour list, undo,
// zoom, alpha and brush size. It keeps the state the tools share (selected tool, active colour
// and alpha, zoom and move flags), takes the one-level undo snapshot, runs the tool and colour
// menus and the slider pop-ups, the lock with its parental gate, and the zoom tutorial.
//
// Undo: the shared Picture's snapshot, taken (SaveImageBytesBeforeAlteration) before every
// fill and at every brush press, written back by the undo button.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/rect.h"
#include "platform/render/sprite.h"
#include "session/app_context.h"
#include "session/app_types.h"

namespace vel {

class AudioSource;
class Brush;
class Button;
class Image;
class PaintBucket;
class ParentalGate;
class Picture;
class RawImage;
class RectTransform;
class ScrollRect;
class Slider;

// Its builder gives it the app context (the tool level and the screen's session flags).
class ToolsControl : public ComponentOf<ToolsControl>, public ContextLink {
 public:
  void Start() override;
  void Update() override;
  const MethodTable& Methods() const override;
  void RemapReferences(const CloneMap& map) override;

  // --- shared painting state ---
  Tools SelectedTools() const { return selectedTools; }
  void SetSelectedTools(Tools tool) {
    selectedTools = tool;
    ActivateTool();
  }
  Rgba32 ActiveColor() const { return activeColor; }
  uint8_t CurrentAlpha() const { return currentAlpha; }
  bool CanZoom() const { return canZoom; }
  bool CanMove() const { return canMove; }

  void OnPressPaint();
  void OnPressMove();
  // The undo snapshot is taken (the picture as it is now) and undo becomes possible.
  void SaveImageBytesBeforeAlteration();
  void HideSliders();

  // --- tools and palettes ---
  void SetBrushInterface();
  void SetColorInterface();
  void GetAllColors(const std::vector<Rgba>& allColors, int selectColorID);
  void ActivateTool();
  void OnSelectTool(int toolID);
  void SelectColor(int colorId, bool isMovingAlphaBar);
  void SelectColor(Rgba newColor, bool isFromColorPicker);
  void SetPaintMark();
  void SetColorMenuPosition(int idColorSelected);
  void AnimateColorMenu();
  void ControlColorAlpha(float value);
  void OnChangeBrushSize(float value);
  void OnPressChooseColor();
  void OnPressChooseBrush();
  void OnPressCloseMenu();
  void DeactivateToolMenu();
  void DeactivateMenuColor();
  void OnPressSizeColorButton();
  void OnPressOkChangeAlpha();
  void OnPressSizeBrushButton();
  void OnPressOkChangeBrushSize();

  // --- undo, lock, zoom tutorial ---
  void OnPressUndo();
  void OnPressLock();
  void OnPressUnlock();
  void Unlock();
  // The unlock gate's every way out (the right answer, its close button, the Back key):
  // painting comes back 0.5 s later, whether or not the screen was unlocked.
  void OnUnlockGateClosed();
  void AllowPaint();
  void OnPressZoomTutorial();

  // The stamp group that each tool number selects (the Bucket keeps the current one).
  static int BrushIdForTool(int toolID);

  // ----- scene data, by part of the screen -----
  // The top bar: the ways out, the lock, undo and the two modes.
  struct TopBar {
    GameObject* moveBtn = nullptr;   // its Image's tint shows the mode
    GameObject* paintBtn = nullptr;  // its Image's tint shows the mode
    Button* undoBtn = nullptr;
    GameObject* lockBtn = nullptr;
    GameObject* unlockBtn = nullptr;
    GameObject* exitBtn = nullptr;  // carries a Button
    // Carries a Button; switched off with the exit button while the screen is locked, since
    // sharing leaves the app too.
    GameObject* shareBtn = nullptr;
    void Remap(const CloneMap& map);
  };
  // The bottom bar's buttons: the tool chooser (its icon and colour overlay, and its plates
  // for each tool), the colour menu's button, the close button, the arrow under the open menu,
  // and the alpha and size buttons.
  struct BottomBar {
    GameObject* chooseToolsBtn = nullptr;
    Image* toolsBtnImage = nullptr;
    Image* toolsBtnColorImage = nullptr;
    std::array<SpritePtr, kToolCount> spritesToolsBtnSelected{};
    std::array<SpritePtr, kToolCount> spritesToolsBtnPressed{};
    Image* colorMenuBtnImage = nullptr;  // the colour menu's button: shows the active colour
    GameObject* closeMenuBtn = nullptr;  // hidden where the colour menu cannot be closed
    RectTransform* arrow = nullptr;
    GameObject* selectAlphaColorMenu = nullptr;    // the alpha button
    GameObject* changeBrushSizeMenuBtn = nullptr;  // the size button
    void Remap(const CloneMap& map);
  };
  // The tool menu: one entry per tool, named by the tool number, in a scroll row.
  struct ToolMenu {
    GameObject* toolsMenu = nullptr;
    std::array<GameObject*, kToolCount> toolsBtns{};
    ScrollRect* brushScrollView = nullptr;
    RectTransform* brushMenuContent = nullptr;
    void Remap(const CloneMap& map);
  };
  // The colour menu: its row of colour buttons, made from the template at start.
  struct ColourMenu {
    GameObject* selectColorMenu = nullptr;
    GameObject* colorMenuContent = nullptr;
    GameObject* colorBtnTemplate = nullptr;
    void Remap(const CloneMap& map);
  };
  // The slider pop-ups above the bottom bar.
  struct Popups {
    GameObject* changeColorAlphaMenu = nullptr;
    Slider* alphaSlider = nullptr;
    GameObject* changeBrushSizeMenu = nullptr;
    void Remap(const CloneMap& map);
  };
  // What lies over the picture: the zoom tutorial and the unlock gate (reached through its
  // interface).
  struct Overlays {
    GameObject* zoomTutorial = nullptr;
    ParentalGate* parentalControl = nullptr;
    void Remap(const CloneMap& map);
  };
  // The components the controller works with, and the press sound of its buttons.
  struct Painting {
    PaintBucket* paintBucketScript = nullptr;
    Brush* brushScript = nullptr;
    std::shared_ptr<Picture> picture;
    AudioSource* onPressAudio = nullptr;
    void Remap(const CloneMap& map);
  };
  TopBar topBar;
  BottomBar bottomBar;
  ToolMenu toolMenu;
  ColourMenu colourMenu;
  Popups popups;
  Overlays overlays;
  Painting painting;

  // ----- kept by the component -----
  Tools selectedTools = Tools::Eraser;
  Rgba32 activeColor{0, 0, 0, 255};
  uint8_t currentAlpha = 255;
  bool canZoom = false;
  bool canMove = true;

  std::vector<Rgba> selectedColors;
  int lastColorSelectedId = 0;
  bool canCloseChangeColorMenu = true;
  int brushSize = 2;
  int brushId = 0;
  int lastToolId = 0;
  int toolId = 0;
  bool canChangeSize = false;
  GameObject* lastPressedColorCheck = nullptr;
  bool canAnimateColorMenu = false;
  float finalPosColorMenu = 0;
  float initialPosColorMenu = 0;
  float lerpColorMenuAnimation = 0;
  bool isShowingZoomTutorial = false;

 private:
  void SetPaintingAllowed(bool allowed);
  void ScheduleAllowPaint();
  void ShowActiveColourOnMenuButton();
  void PlayPressSound();
  void TintButtonImage(GameObject* button, Rgba color);

  unsigned allowPaintTicket_ = 0;  // the bucket's paintOffCount when AllowPaint was asked for
};

}  // namespace vel
