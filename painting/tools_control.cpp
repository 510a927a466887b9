#include "painting/tools_control.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "painting/brush.h"
#include "painting/button_tools_pressed.h"
#include "painting/paint_bucket.h"
#include "painting/palette_tables.h"
#include "painting/picture.h"
#include "painting/tool_levels.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_animator.h"
#include "state/gamevars.h"
#include "state/parental_gate.h"

namespace vel {
namespace {

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kGreen{0, 1, 0, 1};

void SetActive(GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

// A way out of the screen (the exit and share buttons), switched off by the lock: its button
// ignores presses and shows its disabled look.
void SetWayOutOn(GameObject* o, bool on) {
  if (!o) return;
  if (auto* b = o->GetComponent<Button>()) {
    b->SetEnabled(on);
    b->SetInteractable(on);
  }
}

bool ShownInHierarchy(GameObject* o) {
  return o && o->activeInHierarchy();
}

void SetAnchoredX(RectTransform* rt, float x) {
  if (rt) rt->anchoredPosition.x = x;
}

}  // namespace

const MethodTable& ToolsControl::Methods() const {
  static const MethodTable table{
      VEL_METHOD(ToolsControl, AllowPaint),
      VEL_METHOD(ToolsControl, Unlock),
      VEL_METHOD(ToolsControl, OnUnlockGateClosed),
      VEL_METHOD(ToolsControl, DeactivateToolMenu),
      VEL_METHOD(ToolsControl, DeactivateMenuColor),
      VEL_METHOD(ToolsControl, OnPressPaint),
      VEL_METHOD(ToolsControl, OnPressMove),
      VEL_METHOD(ToolsControl, OnSelectTool),
      VEL_METHOD(ToolsControl, SetPaintMark),
      VEL_METHOD(ToolsControl, ControlColorAlpha),
      VEL_METHOD(ToolsControl, OnChangeBrushSize),
      VEL_METHOD(ToolsControl, OnPressChooseColor),
      VEL_METHOD(ToolsControl, OnPressChooseBrush),
      VEL_METHOD(ToolsControl, OnPressCloseMenu),
      VEL_METHOD(ToolsControl, OnPressSizeColorButton),
      VEL_METHOD(ToolsControl, OnPressOkChangeAlpha),
      VEL_METHOD(ToolsControl, OnPressSizeBrushButton),
      VEL_METHOD(ToolsControl, OnPressOkChangeBrushSize),
      VEL_METHOD(ToolsControl, OnPressUndo),
      VEL_METHOD(ToolsControl, OnPressLock),
      VEL_METHOD(ToolsControl, OnPressUnlock),
      VEL_METHOD(ToolsControl, OnPressZoomTutorial),
  };
  return table;
}

void ToolsControl::RemapReferences(const CloneMap& map) {
  for (GameObject** o :
       {&selectColorMenu, &colorMenuContent, &colorBtnTemplate, &selectAlphaColorMenu,
        &chooseToolsBtn, &toolsMenu, &changeBrushSizeMenuBtn, &changeBrushSizeMenu,
        &changeColorAlphaMenu, &moveBtn, &paintBtn, &lockBtn, &unlockBtn, &exitBtn, &shareBtn,
        &zoomTutorial, &lastPressedColorCheck})
    map.Remap(*o);
  for (GameObject*& o : toolsBtns) map.Remap(o);
  map.Remap(brushScrollView);
  map.Remap(brushMenuContent);
  map.Remap(paintBucketScript);
  map.Remap(brushScript);
  map.Remap(toolsBtnImage);
  map.Remap(toolsBtnColorImage);
  map.Remap(colorMenuBtnImage);
  map.Remap(closeMenuBtn);
  map.Remap(arrow);
  map.Remap(onPressAudio);
  map.Remap(alphaSlider);
  map.Remap(undoBtn);
}

int ToolsControl::BrushIdForTool(int toolID) {
  switch (toolID) {
    case 0:
      return 0;  // Eraser
    case 2:
      return 0;  // Pen
    case 3:
      return 5;  // Crayon
    case 4:
      return 15;  // Brush
    case 5:
      return 10;  // Pencil
    case 6:
      return 20;  // Spray
    default:
      return -1;
  }
}

// ---------------------------------------------------------------- shared state

void ToolsControl::SetPaintingAllowed(bool allowed) {
  if (brushScript) brushScript->SetCanPaint(allowed);
  if (paintBucketScript) paintBucketScript->SetCanPaint(allowed);
}

void ToolsControl::TintButtonImage(GameObject* button, Rgba color) {
  if (!button) return;
  if (auto* image = button->GetComponent<Image>()) image->color = color;
}

void ToolsControl::OnPressPaint() {
  SetPaintingAllowed(true);
  TintButtonImage(moveBtn, kWhite);
  canMove = false;
  TintButtonImage(paintBtn, kGreen);
}

void ToolsControl::OnPressMove() {
  TintButtonImage(moveBtn, kGreen);
  canMove = true;
  SetPaintingAllowed(false);
  TintButtonImage(paintBtn, kWhite);
}

void ToolsControl::SaveImageBytesBeforeAlteration() {
  if (picture) picture->TakeSnapshot();
  if (undoBtn) undoBtn->SetInteractable(true);
}

void ToolsControl::HideSliders() {
  SetActive(changeBrushSizeMenu, false);
  SetActive(changeColorAlphaMenu, false);
}

// ---------------------------------------------------------------- start sequence

void ToolsControl::Start() {
  SetBrushInterface();
  SetColorInterface();
  // The screen's opening is waited out like a dialog's closing: a second tap of the tap that
  // opened the picture paints nothing.
  SetPaintingAllowed(false);
  ScheduleAllowPaint();
}

void ToolsControl::SetBrushInterface() {
  const ToolLevelOptions& level = ToolLevelOptionsFor(Gamevars::currentInterfaceType);
  canChangeSize = false;
  if (undoBtn) undoBtn->gameObject()->SetActive(false);

  if (!level.OffersBrush() && brushScript) brushScript->SetEnabled(false);
  if (level.colourMenuStaysOpen) {
    OnPressChooseColor();
    canCloseChangeColorMenu = false;
    SetActive(closeMenuBtn, false);  // nothing for it to close: the colour menu stays open
  }
  if (!level.toolChooser && chooseToolsBtn) {
    if (auto* b = chooseToolsBtn->GetComponent<Button>()) b->SetEnabled(false);
    if (auto* p = chooseToolsBtn->GetComponent<ButtonToolsPressed>()) p->SetEnabled(false);
  }
  canZoom = level.zoom;
  if (level.OffersBrush()) {
    selectedTools = Tools::Brush;
    ActivateTool();
  }
  if (level.undo && undoBtn) undoBtn->gameObject()->SetActive(true);
  canChangeSize = level.brushSize;
  OnSelectTool(1);
  // A chooser that only shows the bucket shows its whole selected plate.
  if (!level.toolChooser && toolsBtnImage) toolsBtnImage->sprite = spritesToolsBtnSelected[1];
  SetActive(lockBtn, true);  // the lock is offered at every level

  for (int i = 0; i < kToolCount; ++i)
    SetActive(toolsBtns[static_cast<size_t>(i)], level.Offers(static_cast<Tools>(i)));
  if (canZoom && !Gamevars::hasSeenZoomTutorial) {
    isShowingZoomTutorial = true;
    SetActive(zoomTutorial, true);
  }
  if (undoBtn) undoBtn->SetInteractable(false);
  if (level.toolCount < 6) {
    if (brushScrollView) brushScrollView->SetEnabled(false);
  } else if (brushMenuContent) {
    if (!Gamevars::is3_4) brushMenuContent->SetWidth(20.0f * static_cast<float>(level.toolCount));
    SetAnchoredX(brushMenuContent, 108);
  }
  OnPressPaint();
}

void ToolsControl::SetColorInterface() {
  const ToolLevelOptions& level = ToolLevelOptionsFor(Gamevars::currentInterfaceType);
  if (!level.colourRowScrolls && colorMenuContent && colorMenuContent->parent() &&
      colorMenuContent->parent()->parent()) {
    if (auto* sv = colorMenuContent->parent()->parent()->GetComponent<ScrollRect>())
      sv->horizontal = false;
  }
  GetAllColors(BuildPalette(level.level), 0);
  if (level.colourMenuStaysOpen) {
    selectedTools = Tools::PaintBucket;
    ActivateTool();
    SetActive(selectColorMenu, true);
    canCloseChangeColorMenu = false;
  }
  SetActive(selectAlphaColorMenu, level.alpha);
}

void ToolsControl::GetAllColors(const std::vector<Rgba>& allColors, int selectColorID) {
  selectedColors = allColors;
  if (!colorMenuContent || !colorBtnTemplate) {
    Log::Error("ToolsControl: the colour row or its template is missing");
  } else {
    Engine& engine = Engine::Current();
    for (size_t n = 0; n < allColors.size(); ++n) {
      GameObject* button = engine.Instantiate(*colorBtnTemplate, colorMenuContent);
      button->SetActive(true);
      if (auto* raw = button->GetComponent<RawImage>()) raw->color = allColors[n];
      button->SetName(std::to_string(n));
      if (auto* b = button->GetComponent<Button>()) {
        b->onClick.AddListener(
            [this, button] { SelectColor(std::atoi(button->name().c_str()), false); });
      }
    }
    if (auto* rt = colorMenuContent->GetComponent<RectTransform>()) {
      float width = 35.0f * static_cast<float>(allColors.size()) - 315.0f;
      rt->SetWidth(width);
      rt->anchoredPosition = Vec2(width / 2.0f, 0);
    }
  }
  SelectColor(selectColorID, false);
}

// ---------------------------------------------------------------- tools

void ToolsControl::ActivateTool() {
  if (selectedTools == Tools::PaintBucket) {
    if (paintBucketScript) paintBucketScript->ActivatePaintBucket();
  } else if (brushScript) {
    brushScript->ActivateBrush(brushSize + brushId);
  }
}

void ToolsControl::OnSelectTool(int toolID) {
  if (toolID < 0 || toolID >= kToolCount) {
    Log::Error("ToolsControl: no tool " + std::to_string(toolID));
    return;
  }
  GameObject* entry =
      brushMenuContent ? brushMenuContent->gameObject()->Find(std::to_string(toolID)) : nullptr;
  if (brushMenuContent) {
    GameObject* content = brushMenuContent->gameObject();
    for (size_t i = 0; i < content->childCount(); ++i)
      if (auto* b = content->GetChild(i)->GetComponent<Button>()) b->SetInteractable(true);
  }
  Image* entryImage = entry ? entry->GetComponent<Image>() : nullptr;
  Image* entryOverlay =
      entry && entry->childCount() > 0 ? entry->GetChild(0)->GetComponent<Image>() : nullptr;
  if (toolsBtnImage && entryImage) toolsBtnImage->sprite = entryImage->sprite;
  if (toolsBtnColorImage) {
    Rgba c = toolsBtnColorImage->color;
    if (toolID != 0) {
      toolsBtnColorImage->color = Rgba(c.r, c.g, c.b, currentAlpha / 255.0f);
      if (entryOverlay) toolsBtnColorImage->sprite = entryOverlay->sprite;
    } else {
      toolsBtnColorImage->color = Rgba(c.r, c.g, c.b, 0);
    }
  }
  if (chooseToolsBtn) {
    if (auto* image = chooseToolsBtn->GetComponent<Image>())
      image->sprite = spritesToolsBtnSelected[static_cast<size_t>(toolID)];
    if (auto* b = chooseToolsBtn->GetComponent<Button>()) {
      b->spriteState.pressed = spritesToolsBtnPressed[static_cast<size_t>(toolID)];
      b->spriteState.selected = spritesToolsBtnSelected[static_cast<size_t>(toolID)];
    }
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(chooseToolsBtn);
  }
  if (entry)
    if (auto* b = entry->GetComponent<Button>()) b->SetInteractable(false);
  if (canChangeSize) SetActive(changeBrushSizeMenuBtn, true);
  if (toolID == 1) {
    selectedTools = Tools::PaintBucket;
    ActivateTool();
    SetActive(changeBrushSizeMenuBtn, false);
  } else {
    brushId = BrushIdForTool(toolID);
    selectedTools = static_cast<Tools>(toolID);
    ActivateTool();
  }
  if (toolID != 0) lastToolId = toolID;
  toolId = toolID;
}

// ---------------------------------------------------------------- colours

void ToolsControl::PlayPressSound() {
  if (onPressAudio) onPressAudio->Play();
}

void ToolsControl::SelectColor(int colorId, bool isMovingAlphaBar) {
  if (colorId < 0 || colorId >= static_cast<int>(selectedColors.size())) {
    Log::Error("ToolsControl: no colour " + std::to_string(colorId));
    return;
  }
  if (selectedTools == Tools::Eraser) OnSelectTool(lastToolId);
  SetActive(lastPressedColorCheck, false);
  GameObject* check = lastPressedColorCheck;
  if (!isMovingAlphaBar) {
    GameObject* button =
        colorMenuContent && static_cast<size_t>(colorId) < colorMenuContent->childCount()
            ? colorMenuContent->GetChild(static_cast<size_t>(colorId))
            : nullptr;
    check = button && button->childCount() > 0 ? button->GetChild(0) : nullptr;
    lastPressedColorCheck = check;
  }
  SetActive(check, true);
  const Rgba& c = selectedColors[static_cast<size_t>(colorId)];
  uint8_t alpha = 255;
  if (isMovingAlphaBar) {
    alpha = currentAlpha;
  } else {
    if (alphaSlider) alphaSlider->SetValueWithoutNotify(255);
    currentAlpha = 255;
  }
  activeColor = Rgba32(ChannelToByte(c.r), ChannelToByte(c.g), ChannelToByte(c.b), alpha);
  if (paintBucketScript) paintBucketScript->SetBucketColor(ToRgba(activeColor));
  if (brushScript) brushScript->SetBrushColor(activeColor);
  if (toolsBtnColorImage) toolsBtnColorImage->color = ToRgba(activeColor);
  ShowActiveColourOnMenuButton();
  PlayPressSound();
  if (canCloseChangeColorMenu && ShownInHierarchy(selectColorMenu) && !isMovingAlphaBar)
    lastColorSelectedId = colorId;
}

void ToolsControl::SelectColor(Rgba newColor, bool /*isFromColorPicker*/) {
  activeColor =
      Rgba32(ChannelToByte(newColor.r), ChannelToByte(newColor.g), ChannelToByte(newColor.b), 255);
  if (paintBucketScript) paintBucketScript->SetBucketColor(ToRgba(activeColor));
  if (brushScript) brushScript->SetBrushColor(activeColor);
  if (toolsBtnColorImage) toolsBtnColorImage->color = ToRgba(activeColor);
  ShowActiveColourOnMenuButton();
  SetActive(lastPressedColorCheck, false);
  if (!colorMenuContent) return;
  for (size_t n = 0; n < colorMenuContent->childCount() && n < selectedColors.size(); ++n) {
    if (selectedColors[n] == newColor) {
      lastColorSelectedId = static_cast<int>(n);
      GameObject* button = colorMenuContent->GetChild(n);
      GameObject* check = button->childCount() > 0 ? button->GetChild(0) : nullptr;
      // A colour listed twice keeps only its last number marked; an earlier match's mark
      // would otherwise stay on, since no later selection knows to hide it.
      SetActive(lastPressedColorCheck, false);
      SetActive(check, true);
      lastPressedColorCheck = check;
      SetColorMenuPosition(static_cast<int>(n));
    }
  }
}

void ToolsControl::ShowActiveColourOnMenuButton() {
  // Opaque: the button says which colour paints; the alpha shows on the tool's overlay.
  if (colorMenuBtnImage)
    colorMenuBtnImage->color =
        Rgba(activeColor.r / 255.0f, activeColor.g / 255.0f, activeColor.b / 255.0f, 1.0f);
}

void ToolsControl::SetPaintMark() {
  SelectColor(0, false);
}

void ToolsControl::SetColorMenuPosition(int idColorSelected) {
  finalPosColorMenu = -35.0f * static_cast<float>(idColorSelected);
  auto* rt = colorMenuContent ? colorMenuContent->GetComponent<RectTransform>() : nullptr;
  initialPosColorMenu = rt ? rt->anchoredPosition.x : 0.0f;
  canAnimateColorMenu = true;
}

void ToolsControl::AnimateColorMenu() {
  lerpColorMenuAnimation += Engine::Current().deltaTime() * 2.5f;
  float t = std::clamp(lerpColorMenuAnimation, 0.0f, 1.0f);
  float x = initialPosColorMenu + (finalPosColorMenu - initialPosColorMenu) * t;
  if (auto* rt = colorMenuContent ? colorMenuContent->GetComponent<RectTransform>() : nullptr)
    rt->anchoredPosition = Vec2(x, 0);
  if (lerpColorMenuAnimation >= 1.0f) {
    lerpColorMenuAnimation = 0;
    canAnimateColorMenu = false;
  }
}

void ToolsControl::ControlColorAlpha(float value) {
  // Nearest whole number, halves to even.
  float r = std::nearbyint(std::clamp(value, 0.0f, 255.0f));
  currentAlpha = static_cast<uint8_t>(r);
  SelectColor(lastColorSelectedId, true);
}

void ToolsControl::OnChangeBrushSize(float value) {
  brushSize = static_cast<int>(std::ceil(value));
  OnSelectTool(toolId);
}

// ---------------------------------------------------------------- menus

void ToolsControl::OnPressChooseColor() {
  SetPaintingAllowed(false);
  SetActive(toolsMenu, false);
  SetAnchoredX(arrow, 32);
  SetActive(selectColorMenu, true);
}

void ToolsControl::OnPressChooseBrush() {
  SetActive(toolsMenu, true);
  SetPaintingAllowed(false);
  SetActive(selectColorMenu, false);
  SetAnchoredX(arrow, -32);
}

void ToolsControl::OnPressCloseMenu() {
  if (ShownInHierarchy(toolsMenu)) {
    if (auto* anim = toolsMenu->GetComponent<UiAnimator>()) anim->Play("CloseMenu");
    Invoke(VEL_NAME(ToolsControl, DeactivateToolMenu), 0.5f);
  }
  if (ShownInHierarchy(selectColorMenu) && canCloseChangeColorMenu) {
    if (auto* anim = selectColorMenu->GetComponent<UiAnimator>()) anim->Play("CloseMenu");
    Invoke(VEL_NAME(ToolsControl, DeactivateMenuColor), 0.5f);
  }
}

void ToolsControl::DeactivateToolMenu() {
  SetActive(toolsMenu, false);
}

void ToolsControl::DeactivateMenuColor() {
  SetActive(selectColorMenu, false);
}

void ToolsControl::OnPressSizeColorButton() {
  SetActive(changeColorAlphaMenu, true);
}
void ToolsControl::OnPressOkChangeAlpha() {
  SetActive(changeColorAlphaMenu, false);
}
void ToolsControl::OnPressSizeBrushButton() {
  SetActive(changeBrushSizeMenu, true);
}
void ToolsControl::OnPressOkChangeBrushSize() {
  SetActive(changeBrushSizeMenu, false);
}

// ---------------------------------------------------------------- per frame

void ToolsControl::Update() {
  if (canAnimateColorMenu) AnimateColorMenu();
  if (isShowingZoomTutorial) SetPaintingAllowed(false);
  Engine& engine = Engine::Current();
  const Input& input = engine.input();
  if (engine.isMobile()) {
    // A press that begins on a bar (a UI element) or on a margin off the picture is a hand
    // resting there until it moves, not one finger of a gesture.
    const bool overUi = EventSystem::current() && EventSystem::current()->IsPointerOverUi();
    const bool offPicture = picture && !picture->isMouseOverImage;
    if (input.GetMouseButtonDown() && (overUi || offPicture))
      Engine::Current().input().MarkPointerResting();
    if (input.activeTouchCount() > 1 && canZoom) OnPressMove();
    if (canMove && input.touchCount() == 0) OnPressPaint();
  } else if (input.GetKeyDown(Key::kK)) {
    if (!canMove) {
      OnPressMove();
    } else {
      OnPressPaint();
    }
  }
}

// ---------------------------------------------------------------- undo, lock, tutorial

void ToolsControl::OnPressUndo() {
  if (!picture || !picture->has() || !picture->snapshot().has()) return;
  RectInt written = picture->RestoreSnapshot();
  if (brushScript) brushScript->OnLayerRestored(written);
  if (undoBtn) undoBtn->SetInteractable(false);
}

void ToolsControl::OnPressLock() {
  SetActive(lockBtn, false);
  SetActive(unlockBtn, true);
  SetWayOutOn(exitBtn, false);
  SetWayOutOn(shareBtn, false);
}

void ToolsControl::OnPressUnlock() {
  SetPaintingAllowed(false);
  if (parentalControl) {
    parentalControl->ActivateParentalControl(gameObject(), VEL_NAME(ToolsControl, Unlock), "",
                                             VEL_NAME(ToolsControl, OnUnlockGateClosed));
  } else {
    Log::Error("ToolsControl: no parental gate");
  }
}

void ToolsControl::ScheduleAllowPaint() {
  allowPaintTicket_ = paintBucketScript ? paintBucketScript->paintOffCount() : 0;
  Invoke(VEL_NAME(ToolsControl, AllowPaint), 0.5f);
}

void ToolsControl::Unlock() {
  ScheduleAllowPaint();
  SetActive(lockBtn, true);
  SetActive(unlockBtn, false);
  SetWayOutOn(exitBtn, true);
  SetWayOutOn(shareBtn, true);
}

void ToolsControl::OnUnlockGateClosed() {
  ScheduleAllowPaint();
}

void ToolsControl::AllowPaint() {
  // A later switch-off (the gate again, a menu, the Back question) wins over this delayed on.
  if (paintBucketScript && paintBucketScript->paintOffCount() != allowPaintTicket_) return;
  SetPaintingAllowed(true);
}

void ToolsControl::OnPressZoomTutorial() {
  isShowingZoomTutorial = false;
  Gamevars::hasSeenZoomTutorial = true;
  ScheduleAllowPaint();
  SetActive(zoomTutorial, false);
}

}  // namespace vel
