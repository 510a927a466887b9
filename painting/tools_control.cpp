/*
 * Shapes the painting screen for the current tool level at start, then turns presses into the
 * tool, colour and mode that the bucket and the brush work with. Start runs SetBrushInterface
 * before SetColorInterface, and tool and colour choices then pass through OnSelectTool and
 * SelectColor, which keep the shared state and the buttons' look in step. Whether a touch paints
 * is a separate switch: menus, move mode, the gate and the tutorial turn it off, and
 * ScheduleAllowPaint turns it back on half a second later unless another switch-off came in
 * between. Update drives the palette's glide, the two-finger gesture and the tutorial's hold on
 * painting.
 */
#include "painting/tools_control.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dialogs/parental_gate.h"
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

namespace vel {
namespace {

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kGreen{0, 1, 0, 1};

// Null is accepted, so callers pass optional scene objects without a check of their own.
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

// Asks for the state in the hierarchy, not the object's own flag: a menu under an inactive parent
// counts as closed.
bool ShownInHierarchy(GameObject* o) {
  return o && o->activeInHierarchy();
}

void SetAnchoredX(RectTransform* rt, float x) {
  if (rt) rt->anchoredPosition.x = x;
}

}  // namespace

// The methods this controller names through VEL_NAME, for Invoke and for the parental gate, are
// all in this table; a method newly used that way belongs here as well. The table is built at the
// first call and shared by all instances.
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

// Points the references of a cloned screen at the clone's own objects. A pointer added to the
// struct needs its line here, or the clone would go on driving the object it was copied from. The
// same holds for the other groups below.
void ToolsControl::TopBar::Remap(const CloneMap& map) {
  for (GameObject** o : {&moveBtn, &paintBtn, &lockBtn, &unlockBtn, &exitBtn, &shareBtn})
    map.Remap(*o);
  map.Remap(undoBtn);
}

void ToolsControl::BottomBar::Remap(const CloneMap& map) {
  for (GameObject** o :
       {&chooseToolsBtn, &closeMenuBtn, &selectAlphaColorMenu, &changeBrushSizeMenuBtn})
    map.Remap(*o);
  map.Remap(toolsBtnImage);
  map.Remap(toolsBtnColorImage);
  map.Remap(colorMenuBtnImage);
  map.Remap(arrow);
}

void ToolsControl::ToolMenu::Remap(const CloneMap& map) {
  map.Remap(toolsMenu);
  for (GameObject*& o : toolsBtns) map.Remap(o);
  map.Remap(brushScrollView);
  map.Remap(brushMenuContent);
}

void ToolsControl::ColourMenu::Remap(const CloneMap& map) {
  map.Remap(selectColorMenu);
  map.Remap(colorMenuContent);
  map.Remap(colorBtnTemplate);
}

void ToolsControl::Popups::Remap(const CloneMap& map) {
  map.Remap(changeColorAlphaMenu);
  map.Remap(alphaSlider);
  map.Remap(changeBrushSizeMenu);
}

void ToolsControl::Overlays::Remap(const CloneMap& map) {
  map.Remap(zoomTutorial);
  map.Remap(parentalControl);
}

// The picture is not passed to the map: remapping leaves this shared_ptr as it is.
void ToolsControl::Painting::Remap(const CloneMap& map) {
  map.Remap(paintBucketScript);
  map.Remap(brushScript);
  map.Remap(onPressAudio);
}

void ToolsControl::RemapReferences(const CloneMap& map) {
  topBar.Remap(map);
  bottomBar.Remap(map);
  toolMenu.Remap(map);
  colourMenu.Remap(map);
  popups.Remap(map);
  overlays.Remap(map);
  painting.Remap(map);
  // Set while the screen runs, not by the scene's builder, but it points at a child of a colour
  // button and so has to follow the clone too.
  map.Remap(lastPressedColorCheck);
}

// The groups start 5 apart, and ActivateTool adds the brush size to the start, so sizes 0 to 4
// stay inside a group: Crayon at size 2 is 5 + 2 = 7, while size 5 would give 10, where Pencil
// begins. Eraser and Pen share group 0 and differ by selectedTools alone. The bucket (1) has no
// group and gets -1, which OnSelectTool avoids by not asking for it.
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
  // Both are switched together, whichever tool is selected, so a later change of tool needs no
  // update of this flag.
  if (painting.brushScript) painting.brushScript->SetCanPaint(allowed);
  if (painting.paintBucketScript) painting.paintBucketScript->SetCanPaint(allowed);
}

void ToolsControl::TintButtonImage(GameObject* button, Rgba color) {
  if (!button) return;
  if (auto* image = button->GetComponent<Image>()) image->color = color;
}

// Leaves move mode. canMove starts out true, so the call at the end of SetBrushInterface is what
// first puts the screen in paint mode.
void ToolsControl::OnPressPaint() {
  SetPaintingAllowed(true);
  TintButtonImage(topBar.moveBtn, kWhite);
  canMove = false;
  TintButtonImage(topBar.paintBtn, kGreen);
}

void ToolsControl::OnPressMove() {
  TintButtonImage(topBar.moveBtn, kGreen);
  canMove = true;
  SetPaintingAllowed(false);
  TintButtonImage(topBar.paintBtn, kWhite);
}

// Has to run before the picture is changed: a snapshot taken afterwards would hold the new pixels,
// and undo would bring back nothing.
void ToolsControl::SaveImageBytesBeforeAlteration() {
  if (painting.picture) painting.picture->TakeSnapshot();
  if (topBar.undoBtn) topBar.undoBtn->SetInteractable(true);
}

void ToolsControl::HideSliders() {
  SetActive(popups.changeBrushSizeMenu, false);
  SetActive(popups.changeColorAlphaMenu, false);
}

// ---------------------------------------------------------------- start sequence

void ToolsControl::Start() {
  // Tools come before colours: selectedTools starts as Eraser, and SelectColor answers an eraser
  // by reselecting lastToolId, which is still 0, the eraser itself. Once OnSelectTool(1) has run,
  // the first colour goes to the bucket.
  SetBrushInterface();
  SetColorInterface();
  // The screen's opening is waited out like a dialog's closing: a second tap of the tap that
  // opened the picture paints nothing.
  SetPaintingAllowed(false);
  // Follows the switch-off, because the ticket must already count it; taken earlier, it would no
  // longer match and AllowPaint would do nothing.
  ScheduleAllowPaint();
}

// Applies the level's row of the table to the tools, undo, zoom and size. The order counts: the
// bucket is selected after the brush has been set up, and painting is switched on last.
void ToolsControl::SetBrushInterface() {
  const ToolLevelOptions& level = ToolLevelOptionsFor(ctx().settings.currentInterfaceType);
  canChangeSize = false;
  // Hidden first and shown again further down where the level offers undo, so the result does not
  // depend on how the scene was built.
  if (topBar.undoBtn) topBar.undoBtn->gameObject()->SetActive(false);

  if (!level.OffersBrush() && painting.brushScript) painting.brushScript->SetEnabled(false);
  // OnPressChooseColor also switches painting off; OnPressPaint at the end of this method undoes
  // that, which lets the child paint with the colour menu open.
  if (level.colourMenuStaysOpen) {
    OnPressChooseColor();
    canCloseChangeColorMenu = false;
    SetActive(bottomBar.closeMenuBtn,
              false);  // nothing for it to close: the colour menu stays open
  }
  if (!level.toolChooser && bottomBar.chooseToolsBtn) {
    if (auto* b = bottomBar.chooseToolsBtn->GetComponent<Button>()) b->SetEnabled(false);
    if (auto* p = bottomBar.chooseToolsBtn->GetComponent<ButtonToolsPressed>())
      p->SetEnabled(false);
  }
  canZoom = level.zoom;
  // Gives the brush a first stamp, brushSize + brushId = 2 + 0 = 2, before the bucket takes over
  // as the starting tool.
  if (level.OffersBrush()) {
    selectedTools = Tools::Brush;
    ActivateTool();
  }
  if (level.undo && topBar.undoBtn) topBar.undoBtn->gameObject()->SetActive(true);
  // Set before OnSelectTool, which reads it. The size button is still hidden at start, since the
  // bucket turns it off.
  canChangeSize = level.brushSize;
  // The bucket is the starting tool at every level. This also makes lastToolId 1, the tool that a
  // colour press returns to from the eraser.
  OnSelectTool(1);
  // A chooser that only shows the bucket shows its whole selected plate.
  if (!level.toolChooser && bottomBar.toolsBtnImage)
    bottomBar.toolsBtnImage->sprite = bottomBar.spritesToolsBtnSelected[1];
  SetActive(topBar.lockBtn, true);  // the lock is offered at every level

  for (int i = 0; i < kToolCount; ++i)
    SetActive(toolMenu.toolsBtns[static_cast<size_t>(i)], level.Offers(static_cast<Tools>(i)));
  // The flag makes Update hold painting off until OnPressZoomTutorial clears it. Levels without
  // zoom skip the tutorial and leave hasSeenZoomTutorial alone.
  if (canZoom && !ctx().settings.hasSeenZoomTutorial) {
    isShowingZoomTutorial = true;
    SetActive(overlays.zoomTutorial, true);
  }
  // There is no snapshot yet; SaveImageBytesBeforeAlteration makes the button pressable.
  if (topBar.undoBtn) topBar.undoBtn->SetInteractable(false);
  // By the table, levels with 1, 3 or 5 tools keep the menu still, and the one with 7 scrolls. Its
  // row is made 20 * 7 = 140 wide unless is3_4 is set, and starts at x 108 either way.
  if (level.toolCount < 6) {
    if (toolMenu.brushScrollView) toolMenu.brushScrollView->SetEnabled(false);
  } else if (toolMenu.brushMenuContent) {
    if (!ctx().settings.is3_4)
      toolMenu.brushMenuContent->SetWidth(20.0f * static_cast<float>(level.toolCount));
    SetAnchoredX(toolMenu.brushMenuContent, 108);
  }
  // Stays after the menu set-up above, which may have switched painting off.
  OnPressPaint();
}

void ToolsControl::SetColorInterface() {
  const ToolLevelOptions& level = ToolLevelOptionsFor(ctx().settings.currentInterfaceType);
  // The ScrollRect is looked for two parents above the row. If either parent or the component is
  // absent, the row keeps its scrolling.
  if (!level.colourRowScrolls && colourMenu.colorMenuContent &&
      colourMenu.colorMenuContent->parent() && colourMenu.colorMenuContent->parent()->parent()) {
    if (auto* sv = colourMenu.colorMenuContent->parent()->parent()->GetComponent<ScrollRect>())
      sv->horizontal = false;
  }
  // Passes the table row's own level rather than the setting, so a setting outside the enumeration
  // gets the complex level's palette along with its options.
  GetAllColors(BuildPalette(level.level), 0);
  if (level.colourMenuStaysOpen) {
    selectedTools = Tools::PaintBucket;
    ActivateTool();
    SetActive(colourMenu.selectColorMenu, true);
    canCloseChangeColorMenu = false;
  }
  SetActive(bottomBar.selectAlphaColorMenu, level.alpha);
}

// Makes one button per colour and selects the starting one. Elsewhere a button is found by its
// child index, which must equal its colour number, so the row has to be empty before this runs.
// Without a row or template the list is still stored and the colour still applied, with no mark;
// an empty list ends in SelectColor's error.
void ToolsControl::GetAllColors(const std::vector<Rgba>& allColors, int selectColorID) {
  selectedColors = allColors;
  if (!colourMenu.colorMenuContent || !colourMenu.colorBtnTemplate) {
    Log::Error("ToolsControl: the colour row or its template is missing");
  } else {
    Engine& eng = engine();
    for (size_t n = 0; n < allColors.size(); ++n) {
      GameObject* button =
          eng.Instantiate(*colourMenu.colorBtnTemplate, colourMenu.colorMenuContent);
      button->SetActive(true);
      if (auto* raw = button->GetComponent<RawImage>()) raw->color = allColors[n];
      // The name carries the colour number: the press handler reads it back, so renaming a button
      // changes the colour it selects.
      button->SetName(std::to_string(n));
      if (auto* b = button->GetComponent<Button>()) {
        b->onClick.AddListener(
            [this, button] { SelectColor(std::atoi(button->name().c_str()), false); });
      }
    }
    if (auto* rt = colourMenu.colorMenuContent->GetComponent<RectTransform>()) {
      // 35 per colour, less 315, which is nine colours' worth: 9 colours give 0, 36 give 945 and
      // 120 give 3885. The row is then placed at half that width, 472.5 for 36 colours.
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
    if (painting.paintBucketScript) painting.paintBucketScript->ActivatePaintBucket();
  } else if (painting.brushScript) {
    painting.brushScript->ActivateBrush(brushSize + brushId);
  }
}

// Selects a tool by number: updates the menu entries, copies the entry's pictures to the chooser
// and activates the tool. The range check comes first because the number indexes the plate arrays.
// A missing entry leaves the chooser's icon as it was, but the tool is still selected.
void ToolsControl::OnSelectTool(int toolID) {
  if (toolID < 0 || toolID >= kToolCount) {
    Log::Error("ToolsControl: no tool " + std::to_string(toolID));
    return;
  }
  // Entries are found by name, so each must be called by its tool number, whatever its place in
  // the row.
  GameObject* entry = toolMenu.brushMenuContent
                          ? toolMenu.brushMenuContent->gameObject()->Find(std::to_string(toolID))
                          : nullptr;
  if (toolMenu.brushMenuContent) {
    GameObject* content = toolMenu.brushMenuContent->gameObject();
    // All entries are made pressable first, so that the chosen one, disabled further down, is the
    // single one that ignores presses.
    for (size_t i = 0; i < content->childCount(); ++i)
      if (auto* b = content->GetChild(i)->GetComponent<Button>()) b->SetInteractable(true);
  }
  Image* entryImage = entry ? entry->GetComponent<Image>() : nullptr;
  Image* entryOverlay =
      entry && entry->childCount() > 0 ? entry->GetChild(0)->GetComponent<Image>() : nullptr;
  if (bottomBar.toolsBtnImage && entryImage) bottomBar.toolsBtnImage->sprite = entryImage->sprite;
  if (bottomBar.toolsBtnColorImage) {
    Rgba c = bottomBar.toolsBtnColorImage->color;
    // The eraser has no colour, so its overlay is made fully transparent while the red, green and
    // blue stay. Any other tool brings the overlay back at the current alpha, for instance 128 /
    // 255, about 0.5.
    if (toolID != 0) {
      bottomBar.toolsBtnColorImage->color = Rgba(c.r, c.g, c.b, currentAlpha / 255.0f);
      if (entryOverlay) bottomBar.toolsBtnColorImage->sprite = entryOverlay->sprite;
    } else {
      bottomBar.toolsBtnColorImage->color = Rgba(c.r, c.g, c.b, 0);
    }
  }
  if (bottomBar.chooseToolsBtn) {
    if (auto* image = bottomBar.chooseToolsBtn->GetComponent<Image>())
      image->sprite = bottomBar.spritesToolsBtnSelected[static_cast<size_t>(toolID)];
    if (auto* b = bottomBar.chooseToolsBtn->GetComponent<Button>()) {
      b->spriteState.pressed = bottomBar.spritesToolsBtnPressed[static_cast<size_t>(toolID)];
      b->spriteState.selected = bottomBar.spritesToolsBtnSelected[static_cast<size_t>(toolID)];
    }
    if (EventSystem* es = engine().services().events)
      es->SetSelectedGameObject(bottomBar.chooseToolsBtn);
  }
  if (entry)
    if (auto* b = entry->GetComponent<Button>()) b->SetInteractable(false);
  // Shown for any tool here, then hidden again below for the bucket.
  if (canChangeSize) SetActive(bottomBar.changeBrushSizeMenuBtn, true);
  if (toolID == 1) {
    selectedTools = Tools::PaintBucket;
    ActivateTool();
    SetActive(bottomBar.changeBrushSizeMenuBtn, false);
  } else {
    brushId = BrushIdForTool(toolID);
    selectedTools = static_cast<Tools>(toolID);
    ActivateTool();
  }
  // The eraser is left out, so that picking a colour while erasing returns to the last tool that
  // paints. toolId does include it, since OnChangeBrushSize reselects the tool in hand.
  if (toolID != 0) lastToolId = toolID;
  toolId = toolID;
}

// ---------------------------------------------------------------- colours

void ToolsControl::PlayPressSound() {
  if (painting.onPressAudio) painting.onPressAudio->Play();
}

// Makes a palette colour the active one for both tools and marks its button. With isMovingAlphaBar
// set, the mark stays where it is and currentAlpha is used; otherwise the colour starts opaque and
// the slider returns to 255. A number outside the palette changes nothing but the log.
void ToolsControl::SelectColor(int colorId, bool isMovingAlphaBar) {
  if (colorId < 0 || colorId >= static_cast<int>(selectedColors.size())) {
    Log::Error("ToolsControl: no colour " + std::to_string(colorId));
    return;
  }
  if (selectedTools == Tools::Eraser) OnSelectTool(lastToolId);
  // The old mark goes off before the new one comes on; in the other order, pressing the same
  // colour twice would leave it unmarked.
  SetActive(lastPressedColorCheck, false);
  GameObject* check = lastPressedColorCheck;
  if (!isMovingAlphaBar) {
    GameObject* button =
        colourMenu.colorMenuContent &&
                static_cast<size_t>(colorId) < colourMenu.colorMenuContent->childCount()
            ? colourMenu.colorMenuContent->GetChild(static_cast<size_t>(colorId))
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
    // Moved without a notification, so that resetting the slider does not come back as an alpha
    // change in the middle of this selection.
    if (popups.alphaSlider) popups.alphaSlider->SetValueWithoutNotify(255);
    currentAlpha = 255;
  }
  activeColor = Rgba32(ChannelToByte(c.r), ChannelToByte(c.g), ChannelToByte(c.b), alpha);
  if (painting.paintBucketScript) painting.paintBucketScript->SetBucketColor(ToRgba(activeColor));
  if (painting.brushScript) painting.brushScript->SetBrushColor(activeColor);
  if (bottomBar.toolsBtnColorImage) bottomBar.toolsBtnColorImage->color = ToRgba(activeColor);
  ShowActiveColourOnMenuButton();
  PlayPressSound();
  // This is the colour the alpha slider works on, so it follows choices made in an open, closable
  // menu and not the slider's own calls.
  if (canCloseChangeColorMenu && ShownInHierarchy(colourMenu.selectColorMenu) && !isMovingAlphaBar)
    lastColorSelectedId = colorId;
}

// Takes a colour by value. It is applied before the row is searched, so one that is not in the
// palette still paints and simply has no mark. A match needs exactly equal components, and it also
// starts the row's glide to that button.
void ToolsControl::SelectColor(Rgba newColor, bool /*isFromColorPicker*/) {
  activeColor =
      Rgba32(ChannelToByte(newColor.r), ChannelToByte(newColor.g), ChannelToByte(newColor.b), 255);
  if (painting.paintBucketScript) painting.paintBucketScript->SetBucketColor(ToRgba(activeColor));
  if (painting.brushScript) painting.brushScript->SetBrushColor(activeColor);
  if (bottomBar.toolsBtnColorImage) bottomBar.toolsBtnColorImage->color = ToRgba(activeColor);
  ShowActiveColourOnMenuButton();
  SetActive(lastPressedColorCheck, false);
  if (!colourMenu.colorMenuContent) return;
  for (size_t n = 0; n < colourMenu.colorMenuContent->childCount() && n < selectedColors.size();
       ++n) {
    if (selectedColors[n] == newColor) {
      lastColorSelectedId = static_cast<int>(n);
      GameObject* button = colourMenu.colorMenuContent->GetChild(n);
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
  if (bottomBar.colorMenuBtnImage)
    bottomBar.colorMenuBtnImage->color =
        Rgba(activeColor.r / 255.0f, activeColor.g / 255.0f, activeColor.b / 255.0f, 1.0f);
}

void ToolsControl::SetPaintMark() {
  SelectColor(0, false);
}

// Sets up the glide that Update carries out. The target is 35 to the left per colour: number 10
// gives -350. The start is wherever the row stands now.
void ToolsControl::SetColorMenuPosition(int idColorSelected) {
  finalPosColorMenu = -35.0f * static_cast<float>(idColorSelected);
  auto* rt = colourMenu.colorMenuContent
                 ? colourMenu.colorMenuContent->GetComponent<RectTransform>()
                 : nullptr;
  initialPosColorMenu = rt ? rt->anchoredPosition.x : 0.0f;
  canAnimateColorMenu = true;
}

// Moves the row in a straight line over 1 / 2.5 = 0.4 seconds. From 0 to -350, a frame of 0.1 s
// adds 0.25 and puts the row at -87.5. The progress is clamped so that a long frame cannot
// overshoot, and goes back to 0 at the end for the next glide.
void ToolsControl::AnimateColorMenu() {
  lerpColorMenuAnimation += engine().deltaTime() * 2.5f;
  engine().RequestFrame();  // the palette glides to the chosen colour
  float t = std::clamp(lerpColorMenuAnimation, 0.0f, 1.0f);
  float x = initialPosColorMenu + (finalPosColorMenu - initialPosColorMenu) * t;
  if (auto* rt = colourMenu.colorMenuContent
                     ? colourMenu.colorMenuContent->GetComponent<RectTransform>()
                     : nullptr)
    rt->anchoredPosition = Vec2(x, 0);
  if (lerpColorMenuAnimation >= 1.0f) {
    lerpColorMenuAnimation = 0;
    canAnimateColorMenu = false;
  }
}

// 126.5 becomes 126 and 127.5 becomes 128. Clamping first keeps the value within a byte, which the
// cast relies on.
void ToolsControl::ControlColorAlpha(float value) {
  // Nearest whole number, halves to even.
  float r = std::nearbyint(std::clamp(value, 0.0f, 255.0f));
  currentAlpha = static_cast<uint8_t>(r);
  SelectColor(lastColorSelectedId, true);
}

// Rounds up, so 2.1 becomes 3, then reselects the tool in hand so that the brush gets the new sum;
// with Crayon that is 3 + 5 = 8.
void ToolsControl::OnChangeBrushSize(float value) {
  brushSize = static_cast<int>(std::ceil(value));
  OnSelectTool(toolId);
}

// ---------------------------------------------------------------- menus

void ToolsControl::OnPressChooseColor() {
  SetPaintingAllowed(false);
  SetActive(toolMenu.toolsMenu, false);
  SetAnchoredX(bottomBar.arrow, 32);
  SetActive(colourMenu.selectColorMenu, true);
}

void ToolsControl::OnPressChooseBrush() {
  SetActive(toolMenu.toolsMenu, true);
  SetPaintingAllowed(false);
  SetActive(colourMenu.selectColorMenu, false);
  SetAnchoredX(bottomBar.arrow, -32);
}

// Starts the closing animation and hides the menu half a second later, since an object deactivated
// at once would not be seen closing. The colour menu is passed over at the level where it stays
// open.
void ToolsControl::OnPressCloseMenu() {
  if (ShownInHierarchy(toolMenu.toolsMenu)) {
    if (auto* anim = toolMenu.toolsMenu->GetComponent<UiAnimator>()) anim->Play("CloseMenu");
    Invoke(VEL_NAME(ToolsControl, DeactivateToolMenu), 0.5f);
  }
  if (ShownInHierarchy(colourMenu.selectColorMenu) && canCloseChangeColorMenu) {
    if (auto* anim = colourMenu.selectColorMenu->GetComponent<UiAnimator>())
      anim->Play("CloseMenu");
    Invoke(VEL_NAME(ToolsControl, DeactivateMenuColor), 0.5f);
  }
}

void ToolsControl::DeactivateToolMenu() {
  SetActive(toolMenu.toolsMenu, false);
}

void ToolsControl::DeactivateMenuColor() {
  SetActive(colourMenu.selectColorMenu, false);
}

void ToolsControl::OnPressSizeColorButton() {
  SetActive(popups.changeColorAlphaMenu, true);
}
void ToolsControl::OnPressOkChangeAlpha() {
  SetActive(popups.changeColorAlphaMenu, false);
}
void ToolsControl::OnPressSizeBrushButton() {
  SetActive(popups.changeBrushSizeMenu, true);
}
void ToolsControl::OnPressOkChangeBrushSize() {
  SetActive(popups.changeBrushSizeMenu, false);
}

// ---------------------------------------------------------------- per frame

void ToolsControl::Update() {
  if (canAnimateColorMenu) AnimateColorMenu();
  // Repeated every frame, because the half-second delay begun in Start would otherwise end with
  // painting on beneath the tutorial.
  if (isShowingZoomTutorial) SetPaintingAllowed(false);
  Engine& eng = engine();
  const Input& input = eng.input();
  if (eng.isMobile()) {
    // A press that begins on a bar (a UI element) or on a margin off the picture is a hand
    // resting there until it moves, not one finger of a gesture.
    const EventSystem* ui = engine().services().events;
    const bool overUi = ui && ui->IsPointerOverUi();
    const bool offPicture = painting.picture && !painting.picture->isMouseOverImage;
    // Marked before the touches are counted below, so that a resting hand and one drawing finger
    // do not start move mode.
    if (input.GetMouseButtonDown() && (overUi || offPicture)) engine().input().MarkPointerResting();
    if (input.activeTouchCount() > 1 && canZoom) OnPressMove();
    // Waits until no touch is left: going back to painting when the first of two fingers lifts
    // would let the other draw a stroke.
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
  // Without a picture or a snapshot there is nothing to write back. Afterwards the button goes off
  // until the next snapshot, as there is one level of undo.
  if (!painting.picture || !painting.picture->has() || !painting.picture->snapshot().has()) return;
  RectInt written = painting.picture->RestoreSnapshot();
  // The brush is told which rectangle was rewritten, since the pixels changed without it.
  if (painting.brushScript) painting.brushScript->OnLayerRestored(written);
  if (topBar.undoBtn) topBar.undoBtn->SetInteractable(false);
}

// Locking needs no gate and leaves painting as it is; just the ways out are switched off. Unlock
// reverses each of these four steps.
void ToolsControl::OnPressLock() {
  SetActive(topBar.lockBtn, false);
  SetActive(topBar.unlockBtn, true);
  SetWayOutOn(topBar.exitBtn, false);
  SetWayOutOn(topBar.shareBtn, false);
}

// Painting is off while the gate is open, so answering it does not draw. Unlock runs for the right
// answer, OnUnlockGateClosed for every way out, and both schedule painting's return.
void ToolsControl::OnPressUnlock() {
  SetPaintingAllowed(false);
  if (overlays.parentalControl) {
    overlays.parentalControl->ActivateParentalControl(gameObject(), VEL_NAME(ToolsControl, Unlock),
                                                      "",
                                                      VEL_NAME(ToolsControl, OnUnlockGateClosed));
  } else {
    Log::Error("ToolsControl: no parental gate");
  }
}

// Call it once painting is already off. It notes the bucket's count of switch-offs, and AllowPaint
// compares it half a second later: if it was 3 and a menu has since made it 4, painting stays off.
// Without a bucket there is no count to compare, and painting comes back regardless.
void ToolsControl::ScheduleAllowPaint() {
  allowPaintTicket_ = painting.paintBucketScript ? painting.paintBucketScript->paintOffCount() : 0;
  Invoke(VEL_NAME(ToolsControl, AllowPaint), 0.5f);
}

void ToolsControl::Unlock() {
  ScheduleAllowPaint();
  SetActive(topBar.lockBtn, true);
  SetActive(topBar.unlockBtn, false);
  SetWayOutOn(topBar.exitBtn, true);
  SetWayOutOn(topBar.shareBtn, true);
}

void ToolsControl::OnUnlockGateClosed() {
  ScheduleAllowPaint();
}

void ToolsControl::AllowPaint() {
  // A later switch-off (the gate again, a menu, the Back question) wins over this delayed on.
  if (painting.paintBucketScript &&
      painting.paintBucketScript->paintOffCount() != allowPaintTicket_)
    return;
  SetPaintingAllowed(true);
}

void ToolsControl::OnPressZoomTutorial() {
  // Cleared first: while it is set, Update keeps switching painting off, and the ticket taken
  // below would be out of date by the time AllowPaint runs.
  isShowingZoomTutorial = false;
  ctx().settings.hasSeenZoomTutorial = true;
  ScheduleAllowPaint();
  SetActive(overlays.zoomTutorial, false);
}

}  // namespace vel
