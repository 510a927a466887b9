// The painting scene's bars: the UI canvas, the top bar (the ways out, the lock, undo, the two
// modes) and the bottom bar (the tool chooser, the colour button, the alpha and size buttons,
// the colour menu, the tool menu and the close button). Part of BuildPaintScene
// (scenes/paint_scene_parts.h).
#include <algorithm>
#include <cmath>
#include <string>

#include "painting/button_tools_pressed.h"
#include "painting/tool_levels.h"
#include "painting/tools_control.h"
#include "painting/ui_control.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/render/sprite_library.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/disabled_button_feedback.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/resize_canvas.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_animator.h"
#include "scenes/paint_scene_parts.h"
#include "scenes/scene_kit.h"

namespace vel::paint_scene {
namespace {

using kit::AddButton;
using kit::AddImage;
using kit::IconButton;
using kit::Ui;
using kit::UiStretch;

// A slide-down-and-fade "CloseMenu" state, 0.4 s, for the menus.
UiClip CloseMenuClip(Vec2 rest) {
  UiClip clip;
  clip.tracks.push_back(
      {UiAnimProperty::kAnchoredPosition, {{0, rest}, {0.4f, rest + Vec2(0, -40)}}});
  clip.tracks.push_back({UiAnimProperty::kAlpha, {{0, {1, 0}}, {0.4f, {0, 0}}}});
  return clip;
}

// A bar across the whole canvas width, at its top (edge 1) or bottom (edge 0).
GameObject* BarAcross(GameObject* canvas, std::string name, float edge, float height) {
  GameObject* o = canvas->AddChild(std::move(name));
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = {0, edge};
  rt->anchorMax = {1, edge};
  rt->pivot = {0.5f, edge};
  rt->sizeDelta = {0, height};
  rt->anchoredPosition = {0, 0};
  return o;
}

// A menu of the bottom bar: a panel with a "CloseMenu" state holding a horizontal scroll row
// ("Scroll View/Viewport/Content") whose content lays its children out left to right.
struct MenuRow {
  GameObject* menu;
  ScrollRect* scroll;
  GameObject* content;
};
// The canvas's width in canvas units on the present screen: 360 where it scales with the
// width, wider where it scales with the height (ResizeCanvas: aspects above 0.7).
float CanvasWidthUnits(const Input& input) {
  if (input.screenWidth() <= 0 || input.screenHeight() <= 0) return kit::kReference.x;
  const float aspect = std::min(kit::kMaxAspect, static_cast<float>(input.screenWidth()) /
                                                     static_cast<float>(input.screenHeight()));
  return ResizeCanvas::MatchFor(aspect) > 0.5f ? kit::kReference.y * aspect : kit::kReference.x;
}

// Whole 35-unit swatches that fit a scrolling colour row on a bar `width` units wide, with
// 12 units at each side and half a swatch cut at the end: nine on a phone.
int ColourRowWholeSwatches(float width) {
  return std::max(9, static_cast<int>(std::floor((width - 24.0f - 17.5f) / 35.0f)));
}

MenuRow BuildMenuRow(GameObject* bar, std::string name, Vec2 viewSize, Vec2 contentSize,
                     float spacing) {
  GameObject* menu = Ui(bar, std::move(name), {0.5f, 0}, {350, 70}, {0, 4}, {0.5f, 0});
  menu->AddComponent<CanvasGroup>();
  menu->AddComponent<UiAnimator>()->AddState("CloseMenu", CloseMenuClip({0, 4}));
  GameObject* view = Ui(menu, "Scroll View", {0.5f, 0.5f}, viewSize, {0, 0});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->vertical = false;
  GameObject* viewport = UiStretch(view, "Viewport");
  AddImage(viewport, nullptr, {1, 1, 1, 0});
  GameObject* content = Ui(viewport, "Content", {0, 0.5f}, contentSize, {0, 0}, {0, 0.5f});
  auto* layout = content->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = spacing;
  layout->childAlignment = UiAlignment::kMiddleLeft;
  scroll->content = content->GetComponent<RectTransform>();
  scroll->viewport = viewport->GetComponent<RectTransform>();
  return {menu, scroll, content};
}

// The tool chooser: the selected tool's plate, its icon and its colour overlay.
void BuildToolChooser(GameObject* bottom, PaintParts& p) {
  ToolsControl* tools = p.tools;
  GameObject* chooser = Ui(bottom, "ChooseToolsButton", {0, 0}, {66, 66}, {44, 112});
  Button* chooserButton = AddButton(chooser, p.sprites->Load("toolSelected1"), p.press);
  chooserButton->onClick.AddPersistentCall(tools, VEL_NAME(ToolsControl, OnPressChooseBrush));
  chooser->AddComponent<ButtonToolsPressed>();
  // The tool icon, then its colour parts over it, both on the tool's 160 box of the 192 plate
  // (inset 16/192), so the overlay always shows the active colour on the drawn tool.
  constexpr float kToolBoxInset = 66.0f * 16 / 192;
  GameObject* chooserIcon = UiStretch(chooser, "ToolIcon", kToolBoxInset);
  Image* toolsBtnImage = AddImage(chooserIcon, p.sprites->Load("toolIcon1"), kWhite, false);
  GameObject* chooserColour = UiStretch(chooser, "ToolColour", kToolBoxInset);
  Image* toolsBtnColorImage = AddImage(chooserColour, p.sprites->Load("toolColor1"), kWhite, false);
  // Where the chooser only shows the bucket it never reacts (nor shows it pressed), and the
  // start sequence gives its icon the whole selected plate: the button's own plate already
  // draws the bucket, so the icon stays hidden there and only the colour lies over the tool.
  if (!p.level->toolChooser) chooserIcon->SetActive(false);

  tools->bottomBar.chooseToolsBtn = chooser;
  tools->bottomBar.toolsBtnImage = toolsBtnImage;
  tools->bottomBar.toolsBtnColorImage = toolsBtnColorImage;
}

// The colour menu's button, the arrow under the open menu, the alpha and size buttons.
void BuildBarButtons(GameObject* bottom, PaintParts& p) {
  ToolsControl* tools = p.tools;
  GameObject* colourMenuBtn =
      IconButton(bottom, "ChooseColorButton", "colorButton", {0, 0}, {56, 56}, {112, 112}, p.press,
                 tools, VEL_NAME(ToolsControl, OnPressChooseColor));
  colourMenuBtn->GetComponent<Image>()->color = {0.93f, 0.07f, 0.13f, 1};  // then the active one

  GameObject* arrowObj = Ui(bottom, "Arrow", {0.5f, 0}, {18, 10}, {32, 72});
  auto* arrow = arrowObj->GetComponent<RectTransform>();
  arrowObj->SetActive(false);

  // Alpha and size pop-up buttons (complex level), on the right of the chooser row.
  // Alpha: a half-clear swatch; size: a small and a big dab.
  constexpr Rgba kKey{0.86f, 0.88f, 0.96f, 1};
  GameObject* alphaBtn =
      IconButton(bottom, "AlphaButton", "colorButton", {1, 0}, {48, 48}, {-150, 112}, p.press,
                 tools, VEL_NAME(ToolsControl, OnPressSizeColorButton));
  alphaBtn->GetComponent<Image>()->color = kKey;
  AddImage(Ui(alphaBtn, "Clear", {0.5f, 0.5f}, {26, 26}, {0, 0}), p.sprites->Load("colorButton"),
           {0.93f, 0.07f, 0.13f, 0.45f}, false);
  GameObject* sizeBtn =
      IconButton(bottom, "SizeButton", "colorButton", {1, 0}, {48, 48}, {-96, 112}, p.press, tools,
                 VEL_NAME(ToolsControl, OnPressSizeBrushButton));
  sizeBtn->GetComponent<Image>()->color = kKey;
  AddImage(Ui(sizeBtn, "Small", {0.5f, 0.5f}, {10, 10}, {-9, 0}), p.sprites->Load("stamp04"), kInk,
           false);
  AddImage(Ui(sizeBtn, "Big", {0.5f, 0.5f}, {20, 20}, {6, 0}), p.sprites->Load("stamp04"), kInk,
           false);
  sizeBtn->SetActive(false);

  tools->bottomBar.colorMenuBtnImage = colourMenuBtn->GetComponent<Image>();
  tools->bottomBar.arrow = arrow;
  tools->bottomBar.selectAlphaColorMenu = alphaBtn;
  tools->bottomBar.changeBrushSizeMenuBtn = sizeBtn;
}

// The colour menu, and the hidden template of its buttons (the tool controller makes one per
// colour of the level at start).
void BuildColourMenu(Scene& scene, GameObject* bottom, PaintParts& p) {
  // A horizontal row of 35-unit colour buttons that touch (their hit areas meet; the drawn
  // capsules keep a gap), as many whole ones in view as the bar holds (nine on a phone, more
  // on the wider canvas of a tablet). Where the row scrolls, the view is half a swatch wider,
  // so the cut swatch at its end says that there are more. The content's rect is the scroll
  // range (35 x count - 315), so the clamp counts the view's width on top.
  const bool colourRowScrolls = p.level->colourRowScrolls;
  const float colourView =
      colourRowScrolls
          ? ColourRowWholeSwatches(CanvasWidthUnits(scene.engine()->input())) * 35.0f + 17.5f
          : 315.0f;
  MenuRow colourRow = BuildMenuRow(bottom, "ColorMenu", {colourView, 62}, {0, 62}, 0);
  GameObject* colourMenu = colourRow.menu;
  colourRow.scroll->contentExtraSize = {colourView, 0};
  if (auto* rt = colourMenu->GetComponent<RectTransform>())
    rt->SetWidth(std::max(350.0f, colourView));

  GameObject* templates = scene.CreateRoot("Templates");
  templates->SetActive(false);
  GameObject* colourTemplate = templates->AddChild("ColorButton");
  colourTemplate->AddComponent<RectTransform>()->sizeDelta = {35, 62};
  auto* swatch = colourTemplate->AddComponent<RawImage>();
  swatch->texture = p.sprites->Load("colorSwatch")->texture;
  colourTemplate->AddComponent<Button>()->transition = SelectableTransition::kNone;
  GameObject* check = Ui(colourTemplate, "Check", {0.5f, 0.5f}, {26, 26}, {0, 0});
  AddImage(check, p.sprites->Load("colorCheck"), kWhite, false);
  check->SetActive(false);

  p.tools->colourMenu.selectColorMenu = colourMenu;
  p.tools->colourMenu.colorMenuContent = colourRow.content;
  p.tools->colourMenu.colorBtnTemplate = colourTemplate;
}

// The tool menu: one entry per tool, named by the tool number, in the menu's order; the start
// sequence shows those the level offers.
void BuildToolMenu(GameObject* bottom, PaintParts& p) {
  ToolsControl* tools = p.tools;
  // Entries 48 wide (9 mm on a phone): seven fill the 350 view with 2 between them.
  MenuRow toolRow = BuildMenuRow(bottom, "ToolsMenu", {350, 66}, {350, 66}, 2);
  GameObject* toolMenu = toolRow.menu;
  GameObject* toolContent = toolRow.content;
  toolMenu->SetActive(false);
  for (int tool : kToolMenuOrder) {
    std::string n = std::to_string(tool);
    GameObject* entry = toolContent->AddChild(n);
    entry->AddComponent<RectTransform>()->sizeDelta = {48, 62};
    Button* b = AddButton(entry, p.sprites->Load("toolIcon" + n), p.press);
    b->onClick.AddPersistentCall(tools, VEL_NAME(ToolsControl, OnSelectTool), tool);
    // Back to the colours once a tool is chosen.
    b->onClick.AddPersistentCall(tools, VEL_NAME(ToolsControl, OnPressChooseColor));
    GameObject* overlay = UiStretch(entry, "Colour");
    AddImage(overlay, p.sprites->Load("toolColor" + n), {1, 1, 1, 0}, false);
    tools->toolMenu.toolsBtns[static_cast<size_t>(tool)] = entry;
    tools->bottomBar.spritesToolsBtnSelected[static_cast<size_t>(tool)] =
        p.sprites->Load("toolSelected" + n);
    tools->bottomBar.spritesToolsBtnPressed[static_cast<size_t>(tool)] =
        p.sprites->Load("toolPressed" + n);
  }
  tools->toolMenu.toolsMenu = toolMenu;
  tools->toolMenu.brushScrollView = toolRow.scroll;
  tools->toolMenu.brushMenuContent = toolContent->GetComponent<RectTransform>();
}

}  // namespace

void BuildCanvas(Scene& scene, PaintParts& p) {
  p.canvas = scene.CreateRoot("Canvas");
  kit::MakeCanvas(p.canvas, 0);
}

void BuildTopBar(PaintParts& p) {
  ToolsControl* tools = p.tools;
  uiControl* exitControl = p.exitControl;
  // Exit and lock on the left, undo and the two modes on the right.
  GameObject* top = BarAcross(p.canvas, "TopBar", 1, 64);
  AddImage(top, p.sprites->Load("menuBar"), kBarColor);
  GameObject* exitBtn = IconButton(top, "ExitButton", "btnExit", {0, 0.5f}, {52, 52}, {34, 0},
                                   p.press, exitControl, VEL_NAME(uiControl, OnPressBack));
  GameObject* lockBtn = IconButton(top, "LockButton", "btnLock", {0, 0.5f}, {52, 52}, {92, 0},
                                   p.press, tools, VEL_NAME(ToolsControl, OnPressLock));
  GameObject* unlockBtn = IconButton(top, "UnlockButton", "btnUnlock", {0, 0.5f}, {52, 52}, {92, 0},
                                     p.press, tools, VEL_NAME(ToolsControl, OnPressUnlock));
  unlockBtn->SetActive(false);
  GameObject* undo = IconButton(top, "UndoButton", "btnUndo", {1, 0.5f}, {52, 52}, {-150, 0},
                                p.press, tools, VEL_NAME(ToolsControl, OnPressUndo));
  GameObject* moveBtn = IconButton(top, "MoveButton", "btnMove", {1, 0.5f}, {52, 52}, {-92, 0},
                                   p.press, tools, VEL_NAME(ToolsControl, OnPressMove));
  GameObject* paintBtn = IconButton(top, "PaintButton", "btnPaint", {1, 0.5f}, {52, 52}, {-34, 0},
                                    p.press, tools, VEL_NAME(ToolsControl, OnPressPaint));
  GameObject* shareBtn = IconButton(top, "ShareButton", "btnShare", {0, 0.5f}, {52, 52}, {150, 0},
                                    p.press, exitControl, VEL_NAME(uiControl, OnPressFinish));
  // Undo with nothing to undo and the ways out while locked (exit and share, each with a
  // padlock) look disabled and answer a tap with the soft "no".
  auto deadLook = [&](GameObject* button, GameObject* mark) {
    auto* look = button->AddComponent<DisabledButtonFeedback>();
    look->mark = mark;
    look->noSound = p.error;
  };
  auto padlock = [&](GameObject* button) {
    GameObject* mark = Ui(button, "Padlock", {1, 0}, {26, 26}, {-4, 5});
    AddImage(mark, p.sprites->Load("btnUnlock"), kWhite, false);
    mark->SetActive(false);
    return mark;
  };
  deadLook(exitBtn, padlock(exitBtn));
  deadLook(shareBtn, padlock(shareBtn));
  deadLook(undo, nullptr);
  // Moving the picture belongs to the levels that zoom. The lock is offered at every level.
  moveBtn->SetActive(p.level->zoom);
  paintBtn->SetActive(p.level->zoom);

  p.topBar = top;
  tools->topBar.moveBtn = moveBtn;
  tools->topBar.paintBtn = paintBtn;
  tools->topBar.undoBtn = undo->GetComponent<Button>();
  tools->topBar.lockBtn = lockBtn;
  tools->topBar.unlockBtn = unlockBtn;
  tools->topBar.exitBtn = exitBtn;
  tools->topBar.shareBtn = shareBtn;
}

void BuildBottomBar(Scene& scene, PaintParts& p) {
  // The tool chooser and colour buttons, and the menu row beneath them.
  GameObject* bottom = BarAcross(p.canvas, "BottomBar", 0, 150);
  AddImage(bottom, p.sprites->Load("menuBar"), kBarColor);
  BuildToolChooser(bottom, p);
  BuildBarButtons(bottom, p);
  BuildColourMenu(scene, bottom, p);
  BuildToolMenu(bottom, p);
  // A close button on both menus.
  p.tools->bottomBar.closeMenuBtn =
      IconButton(bottom, "CloseMenuButton", "btnClose", {1, 0}, {48, 48}, {-32, 112}, p.press,
                 p.tools, VEL_NAME(ToolsControl, OnPressCloseMenu));
  p.bottomBar = bottom;
}

}  // namespace vel::paint_scene
