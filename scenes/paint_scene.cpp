#include "scenes/paint_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/alert_modal.h"
#include "dialogs/parental_control.h"
#include "painting/brush.h"
#include "painting/button_tools_pressed.h"
#include "painting/camera_zoom.h"
#include "painting/color_picker.h"
#include "painting/image_controller.h"
#include "painting/mouse_inputs.h"
#include "painting/off_screen.h"
#include "painting/paint_bucket.h"
#include "painting/save_page_screen_shoot.h"
#include "painting/share_comic.h"
#include "painting/tools_control.h"
#include "painting/ui_control.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/render/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/button_text_pressed.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/disabled_button_feedback.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/resize_canvas.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_animator.h"
#include "scenes/scene_kit.h"
#include "session/app_context.h"
#include "store/draft_keeper.h"
#include "store/saved_pictures.h"

namespace vel {
namespace {

using kit::AddButton;
using kit::AddImage;
using kit::AddText;
using kit::IconButton;
using kit::Ui;
using kit::UiStretch;

// Picture geometry: the layers are 1024 x 1285 texels at 100 texels per unit, scaled to fit
// between the tool bars of a 9:16 screen at the camera's home size (CameraZoom::kHomeSize;
// narrower screens get a larger home size that keeps the same width).
constexpr float kPictureW = 10.24f, kPictureH = 12.85f;
constexpr float kPictureScale = 0.52f;
constexpr float kPictureY = 0.62f;

constexpr Rgba kBarColor{1.0f, 0.97f, 0.90f, 1.0f};
constexpr Rgba kInk{0.24f, 0.18f, 0.36f, 1};
constexpr Rgba kWhite{1, 1, 1, 1};

// A slide-down-and-fade "CloseMenu" state, 0.4 s, for the menus.
UiClip CloseMenuClip(Vec2 rest) {
  UiClip clip;
  clip.tracks.push_back(
      {UiAnimProperty::kAnchoredPosition, {{0, rest}, {0.4f, rest + Vec2(0, -40)}}});
  clip.tracks.push_back({UiAnimProperty::kAlpha, {{0, {1, 0}}, {0.4f, {0, 0}}}});
  return clip;
}

struct Refs {
  ToolsControl* tools = nullptr;
  Brush* brush = nullptr;
  PaintBucket* bucket = nullptr;
  AudioSource* press = nullptr;
};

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

void BuildWorld(Scene& scene, Refs& refs, GameObject** pictureOut, SpriteRenderer** colourOut,
                SpriteRenderer** lineOut, std::array<GameObject*, 3>& points, CameraZoom** zoom) {
  GameObject* eye = scene.CreateRoot("Main Camera");
  eye->SetPosition(CameraZoom::kHome);
  Camera* camera = eye->AddComponent<Camera>();
  const Input& input = scene.engine()->input();
  camera->SetOrthographicSize(CameraZoom::HomeSizeFor(input.screenWidth(), input.screenHeight()));
  camera->SetBackgroundColor({0.80f, 0.91f, 0.98f, 1});
  *zoom = eye->AddComponent<CameraZoom>();
  (*zoom)->maxZoom = camera->orthographicSize();

  GameObject* picture = scene.CreateRoot("Picture");
  picture->SetPosition({0, kPictureY, 0});
  picture->SetLocalScale({kPictureScale, kPictureScale, 1});
  auto* controller = picture->AddComponent<ImageController>();
  picture->AddComponent<BoxCollider>(Vec2(kPictureW, kPictureH));
  GameObject* colour = picture->AddChild("ColourLayer");
  auto* colourRenderer = colour->AddComponent<SpriteRenderer>();
  colourRenderer->SetSortingOrder(0);
  GameObject* lines = picture->AddChild("LineArt");
  auto* lineRenderer = lines->AddComponent<SpriteRenderer>();
  lineRenderer->SetSortingOrder(1);
  controller->imageToPaint = colourRenderer;
  controller->lineArt = lineRenderer;
  // Reference points: top-left corner, right edge (top-right corner), bottom edge
  // (bottom-left corner), in the picture's local units.
  points[0] = picture->AddChild("PointTopLeft");
  points[0]->SetLocalPosition({-kPictureW / 2, kPictureH / 2, 0});
  points[1] = picture->AddChild("PointRight");
  points[1]->SetLocalPosition({kPictureW / 2, kPictureH / 2, 0});
  points[2] = picture->AddChild("PointBottom");
  points[2]->SetLocalPosition({-kPictureW / 2, -kPictureH / 2, 0});
  *pictureOut = picture;
  *colourOut = colourRenderer;
  *lineOut = lineRenderer;
  (void)refs;
}

}  // namespace

void BuildPaintScene(Scene& scene, AppContext& ctx) {
  SoundLibrary& clips = SoundsOf(*scene.engine());
  SpriteLibrary& sprites = SpritesOf(*scene.engine());
  Refs refs;
  GameObject* picture = nullptr;
  SpriteRenderer* colourRenderer = nullptr;
  SpriteRenderer* lineRenderer = nullptr;
  std::array<GameObject*, 3> points{};
  CameraZoom* zoom = nullptr;
  BuildWorld(scene, refs, &picture, &colourRenderer, &lineRenderer, points, &zoom);
  picture->GetComponent<ImageController>()->SetContext(ctx);

  // Sounds.
  GameObject* sounds = scene.CreateRoot("Sounds");
  refs.press = sounds->AddChild("Press")->AddComponent<AudioSource>(clips.Load("press"));
  auto* fillSound = sounds->AddChild("Fill")->AddComponent<AudioSource>(clips.Load("fill"));
  auto* pickSound = sounds->AddChild("Pick")->AddComponent<AudioSource>(clips.Load("pick"));
  // The soft "no": a wrong answer at the gate, a tap on a button that cannot act just now.
  auto* errorSound = sounds->AddChild("Error")->AddComponent<AudioSource>(clips.Load("error"));
  // A picture saved: heard over the gallery the save returns to.
  auto* savedSound = sounds->AddChild("Saved")->AddComponent<AudioSource>(clips.Load("save"));

  // The painting components. Creation order is update order: the brush runs before the colour
  // picker (so the release that ends a long-press pick paints nothing) and the camera before
  // the tool controller (so the first frame without fingers still resets the gesture).
  GameObject* control = scene.CreateRoot("Control");
  refs.brush = control->AddComponent<Brush>();
  refs.bucket = control->AddComponent<PaintBucket>();
  GameObject* pickerObject = scene.CreateRoot("ColorPicker");
  pickerObject->AddComponent<MouseInputs>();
  auto* picker = pickerObject->AddComponent<ColorPicker>();
  refs.tools = control->AddComponent<ToolsControl>();
  refs.tools->SetContext(ctx);
  ToolsControl* tools = refs.tools;

  Brush* brush = refs.brush;
  for (int i = 0; i < 25; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "stamp%02d", i);
    brush->allBrushsStamps.push_back(sprites.Load(name));
  }
  brush->paintBucket = refs.bucket;
  brush->tools = tools;
  brush->colorPicker = picker;
  brush->imageRenderer = colourRenderer;

  PaintBucket* bucket = refs.bucket;
  bucket->imagePointZero = points;
  bucket->imageToPaint = colourRenderer->gameObject();
  bucket->lineArtRenderer = lineRenderer;
  bucket->tools = tools;
  bucket->fillAudio = fillSound;

  picker->tools = tools;
  picker->paintBucket = bucket;
  picker->imageRenderer = colourRenderer;
  picker->pickAudio = pickSound;

  zoom->refTools = tools;

  GameObject* flow = scene.CreateRoot("uiControl");
  auto* exitControl = flow->AddComponent<uiControl>();
  exitControl->SetContext(ctx);
  auto* screenShoot = flow->AddComponent<SavePageScreenShoot>();
  if (ctx.services.pictures) screenShoot->folder = &ctx.services.pictures->folder();
  auto* shareComic = flow->AddComponent<ShareComic>();
  // After the brush, the bucket and the tools: it sees each frame's changes once they are made.
  auto* draftKeeper = flow->AddComponent<DraftKeeper>();
  draftKeeper->SetContext(ctx);

  // ------------------------------------------------------------------ UI
  GameObject* canvas = scene.CreateRoot("Canvas");
  kit::MakeCanvas(canvas, 0);

  // Top bar: exit and lock on the left, undo and the two modes on the right.
  GameObject* top = BarAcross(canvas, "TopBar", 1, 64);
  AddImage(top, sprites.Load("menuBar"), kBarColor);
  GameObject* exitBtn = IconButton(top, "ExitButton", "btnExit", {0, 0.5f}, {52, 52}, {34, 0},
                                   refs.press, exitControl, VEL_NAME(uiControl, OnPressBack));
  GameObject* lockBtn = IconButton(top, "LockButton", "btnLock", {0, 0.5f}, {52, 52}, {92, 0},
                                   refs.press, tools, VEL_NAME(ToolsControl, OnPressLock));
  GameObject* unlockBtn = IconButton(top, "UnlockButton", "btnUnlock", {0, 0.5f}, {52, 52}, {92, 0},
                                     refs.press, tools, VEL_NAME(ToolsControl, OnPressUnlock));
  unlockBtn->SetActive(false);
  GameObject* undo = IconButton(top, "UndoButton", "btnUndo", {1, 0.5f}, {52, 52}, {-150, 0},
                                refs.press, tools, VEL_NAME(ToolsControl, OnPressUndo));
  GameObject* moveBtn = IconButton(top, "MoveButton", "btnMove", {1, 0.5f}, {52, 52}, {-92, 0},
                                   refs.press, tools, VEL_NAME(ToolsControl, OnPressMove));
  GameObject* paintBtn = IconButton(top, "PaintButton", "btnPaint", {1, 0.5f}, {52, 52}, {-34, 0},
                                    refs.press, tools, VEL_NAME(ToolsControl, OnPressPaint));
  GameObject* shareBtn = IconButton(top, "ShareButton", "btnShare", {0, 0.5f}, {52, 52}, {150, 0},
                                    refs.press, exitControl, VEL_NAME(uiControl, OnPressFinish));
  // Undo with nothing to undo and the ways out while locked (exit and share, each with a
  // padlock) look disabled and answer a tap with the soft "no".
  auto deadLook = [&](GameObject* button, GameObject* mark) {
    auto* look = button->AddComponent<DisabledButtonFeedback>();
    look->mark = mark;
    look->noSound = errorSound;
  };
  auto padlock = [&](GameObject* button) {
    GameObject* mark = Ui(button, "Padlock", {1, 0}, {26, 26}, {-4, 5});
    AddImage(mark, sprites.Load("btnUnlock"), kWhite, false);
    mark->SetActive(false);
    return mark;
  };
  deadLook(exitBtn, padlock(exitBtn));
  deadLook(shareBtn, padlock(shareBtn));
  deadLook(undo, nullptr);
  // Moving the picture belongs to the levels that zoom.
  bool zoomLevel = ctx.settings.currentInterfaceType == interfaceType::medium ||
                   ctx.settings.currentInterfaceType == interfaceType::complex;
  moveBtn->SetActive(zoomLevel);
  paintBtn->SetActive(zoomLevel);
  // The lock is shown by the start sequence at the simplest level only; elsewhere the scene
  // decides: it is offered at every level.

  // Bottom bar: the tool chooser and colour buttons, and the menu row beneath them.
  GameObject* bottom = BarAcross(canvas, "BottomBar", 0, 150);
  AddImage(bottom, sprites.Load("menuBar"), kBarColor);

  GameObject* chooser = Ui(bottom, "ChooseToolsButton", {0, 0}, {66, 66}, {44, 112});
  Button* chooserButton = AddButton(chooser, sprites.Load("toolSelected1"), refs.press);
  chooserButton->onClick.AddPersistentCall(tools, VEL_NAME(ToolsControl, OnPressChooseBrush));
  chooser->AddComponent<ButtonToolsPressed>();
  // The tool icon, then its colour parts over it, both on the tool's 160 box of the 192 plate
  // (inset 16/192), so the overlay always shows the active colour on the drawn tool.
  constexpr float kToolBoxInset = 66.0f * 16 / 192;
  GameObject* chooserIcon = UiStretch(chooser, "ToolIcon", kToolBoxInset);
  Image* toolsBtnImage = AddImage(chooserIcon, sprites.Load("toolIcon1"), kWhite, false);
  GameObject* chooserColour = UiStretch(chooser, "ToolColour", kToolBoxInset);
  Image* toolsBtnColorImage = AddImage(chooserColour, sprites.Load("toolColor1"), kWhite, false);
  // At the simplest level the chooser never reacts (nor shows it pressed), and the start sequence
  // gives its icon the whole selected plate: the button's own plate already draws the bucket,
  // so the icon stays hidden there and only the colour lies over the drawn tool.
  if (ctx.settings.currentInterfaceType == interfaceType::simplest) chooserIcon->SetActive(false);

  GameObject* colourMenuBtn =
      IconButton(bottom, "ChooseColorButton", "colorButton", {0, 0}, {56, 56}, {112, 112},
                 refs.press, tools, VEL_NAME(ToolsControl, OnPressChooseColor));
  colourMenuBtn->GetComponent<Image>()->color = {0.93f, 0.07f, 0.13f, 1};  // then the active one

  GameObject* arrowObj = Ui(bottom, "Arrow", {0.5f, 0}, {18, 10}, {32, 72});
  auto* arrow = arrowObj->GetComponent<RectTransform>();
  arrowObj->SetActive(false);

  // Alpha and size pop-up buttons (complex level), on the right of the chooser row.
  // Alpha: a half-clear swatch; size: a small and a big dab.
  constexpr Rgba kKey{0.86f, 0.88f, 0.96f, 1};
  GameObject* alphaBtn =
      IconButton(bottom, "AlphaButton", "colorButton", {1, 0}, {48, 48}, {-150, 112}, refs.press,
                 tools, VEL_NAME(ToolsControl, OnPressSizeColorButton));
  alphaBtn->GetComponent<Image>()->color = kKey;
  AddImage(Ui(alphaBtn, "Clear", {0.5f, 0.5f}, {26, 26}, {0, 0}), sprites.Load("colorButton"),
           {0.93f, 0.07f, 0.13f, 0.45f}, false);
  GameObject* sizeBtn =
      IconButton(bottom, "SizeButton", "colorButton", {1, 0}, {48, 48}, {-96, 112}, refs.press,
                 tools, VEL_NAME(ToolsControl, OnPressSizeBrushButton));
  sizeBtn->GetComponent<Image>()->color = kKey;
  AddImage(Ui(sizeBtn, "Small", {0.5f, 0.5f}, {10, 10}, {-9, 0}), sprites.Load("stamp04"), kInk,
           false);
  AddImage(Ui(sizeBtn, "Big", {0.5f, 0.5f}, {20, 20}, {6, 0}), sprites.Load("stamp04"), kInk,
           false);
  sizeBtn->SetActive(false);

  // Colour menu: a horizontal row of 35-unit colour buttons that touch (their hit areas meet;
  // the drawn capsules keep a gap), as many whole ones in view as the bar holds (nine on a
  // phone, more on the wider canvas of a tablet). Where the row scrolls, the view is half a
  // swatch wider, so the cut swatch at its end says that there are more. The content's rect is
  // the scroll range (35 x count - 315), so the clamp counts the view's width on top.
  const bool colourRowScrolls = ctx.settings.currentInterfaceType != interfaceType::simplest;
  const float colourView =
      colourRowScrolls
          ? ColourRowWholeSwatches(CanvasWidthUnits(scene.engine()->input())) * 35.0f + 17.5f
          : 315.0f;
  MenuRow colourRow = BuildMenuRow(bottom, "ColorMenu", {colourView, 62}, {0, 62}, 0);
  GameObject* colourMenu = colourRow.menu;
  GameObject* colourContent = colourRow.content;
  colourRow.scroll->contentExtraSize = {colourView, 0};
  if (auto* rt = colourMenu->GetComponent<RectTransform>())
    rt->SetWidth(std::max(350.0f, colourView));

  GameObject* templates = scene.CreateRoot("Templates");
  templates->SetActive(false);
  GameObject* colourTemplate = templates->AddChild("ColorButton");
  colourTemplate->AddComponent<RectTransform>()->sizeDelta = {35, 62};
  auto* swatch = colourTemplate->AddComponent<RawImage>();
  swatch->texture = sprites.Load("colorSwatch")->texture;
  colourTemplate->AddComponent<Button>()->transition = SelectableTransition::kNone;
  GameObject* check = Ui(colourTemplate, "Check", {0.5f, 0.5f}, {26, 26}, {0, 0});
  AddImage(check, sprites.Load("colorCheck"), kWhite, false);
  check->SetActive(false);

  // Tool menu: one entry per tool, named by the tool number.
  // Entries 48 wide (9 mm on a phone): seven fill the 350 view with 2 between them.
  MenuRow toolRow = BuildMenuRow(bottom, "ToolsMenu", {350, 66}, {350, 66}, 2);
  GameObject* toolMenu = toolRow.menu;
  GameObject* toolContent = toolRow.content;
  auto* toolScrollRect = toolRow.scroll;
  toolMenu->SetActive(false);
  const int visualOrder[kToolCount] = {1, 4, 0, 2, 6, 3, 5};
  for (int tool : visualOrder) {
    std::string n = std::to_string(tool);
    GameObject* entry = toolContent->AddChild(n);
    entry->AddComponent<RectTransform>()->sizeDelta = {48, 62};
    Button* b = AddButton(entry, sprites.Load("toolIcon" + n), refs.press);
    b->onClick.AddPersistentCall(tools, VEL_NAME(ToolsControl, OnSelectTool), tool);
    // Back to the colours once a tool is chosen.
    b->onClick.AddPersistentCall(tools, VEL_NAME(ToolsControl, OnPressChooseColor));
    GameObject* overlay = UiStretch(entry, "Colour");
    AddImage(overlay, sprites.Load("toolColor" + n), {1, 1, 1, 0}, false);
    tools->toolsBtns[static_cast<size_t>(tool)] = entry;
    tools->spritesToolsBtnSelected[static_cast<size_t>(tool)] = sprites.Load("toolSelected" + n);
    tools->spritesToolsBtnPressed[static_cast<size_t>(tool)] = sprites.Load("toolPressed" + n);
  }

  // A close button on both menus.
  GameObject* closeMenus =
      IconButton(bottom, "CloseMenuButton", "btnClose", {1, 0}, {48, 48}, {-32, 112}, refs.press,
                 tools, VEL_NAME(ToolsControl, OnPressCloseMenu));

  // Slider pop-ups above the bottom bar.
  auto makePopup = [&](const std::string& name, float min, float max, float value,
                       const char* onChange, const char* onOk, Slider** sliderOut) {
    GameObject* pop = Ui(canvas, name, {0.5f, 0}, {300, 70}, {0, 160}, {0.5f, 0});
    AddImage(pop, sprites.Load("panel"), kBarColor);
    // The track ends so far from the OK button that the knob (48 wide, centred on the track's
    // end at full value) keeps 8 units clear of it.
    GameObject* track = Ui(pop, "Slider", {0, 0.5f}, {180, 26}, {118, 0});
    AddImage(track, nullptr, {0.85f, 0.83f, 0.90f, 1});
    GameObject* fillArea = UiStretch(track, "Fill Area");
    GameObject* fill = UiStretch(fillArea, "Fill");
    AddImage(fill, nullptr, {0.45f, 0.60f, 0.98f, 1}, false);
    GameObject* handleArea = UiStretch(track, "Handle Slide Area");
    GameObject* handle = Ui(handleArea, "Handle", {0, 0.5f}, {48, 48}, {0, 0});
    AddImage(handle, sprites.Load("colorButton"), {0.25f, 0.30f, 0.60f, 1});
    auto* slider = track->AddComponent<Slider>();
    slider->minValue = min;
    slider->maxValue = max;
    slider->wholeNumbers = true;
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    slider->SetValueWithoutNotify(value);
    slider->onValueChanged.AddPersistentCall(tools, onChange, {}, true);
    IconButton(pop, "OkButton", "btnOk", {1, 0.5f}, {52, 52}, {-34, 0}, refs.press, tools, onOk);
    pop->SetActive(false);
    *sliderOut = slider;
    return pop;
  };
  Slider* alphaSlider = nullptr;
  Slider* sizeSlider = nullptr;
  GameObject* alphaMenu =
      makePopup("ChangeColorAlphaMenu", 0, 255, 255, VEL_NAME(ToolsControl, ControlColorAlpha),
                VEL_NAME(ToolsControl, OnPressOkChangeAlpha), &alphaSlider);
  GameObject* sizeMenu =
      makePopup("ChangeBrushSizeMenu", 0, 4, 2, VEL_NAME(ToolsControl, OnChangeBrushSize),
                VEL_NAME(ToolsControl, OnPressOkChangeBrushSize), &sizeSlider);

  // The colour ring, placed by the picker above the finger.
  GameObject* ring = Ui(canvas, "ColorRing", {0, 0}, {64, 64}, {0, 0});
  Image* ringFill =
      AddImage(UiStretch(ring, "Fill", 6), sprites.Load("colorRingFill"), kWhite, false);
  Image* ringBorder =
      AddImage(UiStretch(ring, "Border"), sprites.Load("colorRingBorder"), kWhite, false);
  ring->SetActive(false);
  picker->colorRing = ring;
  picker->fill = ringFill;
  picker->border = ringBorder;

  // Zoom tutorial overlay.
  GameObject* tutorial = UiStretch(canvas, "ZoomTutorial");
  AddImage(tutorial, nullptr, {0.10f, 0.08f, 0.20f, 0.55f});
  // Card and OK stay between the bars (the picture's band: 64 top, 150 bottom of a canvas at
  // least 640 high), so that the finger lifted from OK is over no bar: leaving a bar switches
  // painting on at once, and after OK it must come back 0.5 s later.
  GameObject* tutorialCard = Ui(tutorial, "Card", {0.5f, 0.5f}, {300, 330}, {0, 90});
  AddImage(tutorialCard, sprites.Load("zoomTutorial"));
  IconButton(tutorial, "OkButton", "btnOk", {0.5f, 0.5f}, {72, 72}, {0, -125}, refs.press, tools,
             VEL_NAME(ToolsControl, OnPressZoomTutorial));
  tutorial->SetActive(false);

  // The parental gate, over everything.
  // The panel lies in the picture's band between the bars, like the tutorial's OK: the digit
  // that completes the number is never over a bar, so painting comes back 0.5 s after it.
  ParentalControl* gateComponent = kit::BuildParentalGate(scene, refs.press, errorSound, 43);
  GameObject* gate = gateComponent->gameObject();

  // The message dialog (the Back question), over the screen, below the gate.
  GameObject* dialogCanvas = scene.CreateRoot("DialogCanvas");
  kit::MakeCanvas(dialogCanvas, 8);
  AlertModal* alert = kit::BuildAlertModal(dialogCanvas, "Voltar?", refs.press);
  GameObject* dialog = alert->gameObject();
  // The Back question's three answers look nothing alike: Yes (save) a big green check, No
  // (leave without saving) a bin on orange, close (back to the picture) the small grey cross in
  // the panel's corner.
  alert->yesBtn->GetComponent<RectTransform>()->Place({0.5f, 0}, {84, 84}, {-60, 54});
  alert->noBtn->GetComponent<RectTransform>()->Place({0.5f, 0}, {64, 64}, {64, 46});
  alert->noBtn->GetComponent<Image>()->sprite = sprites.Load("btnLeave");

  // The loading indicator: shown before the scene changes and while a share is prepared.
  GameObject* loading = UiStretch(dialogCanvas, "Loading");
  AddImage(loading, nullptr, {0.10f, 0.08f, 0.20f, 0.35f});
  AddImage(Ui(loading, "Ring", {0.5f, 0.5f}, {96, 96}, {0, 0}), sprites.Load("loading"), kWhite,
           false);
  loading->SetActive(false);

  // The signature: part of the shared screenshot only (a world object, so the render sees it).
  GameObject* signature = scene.CreateRoot("Signature");
  // introTitle is 9.7 x 3.2 units at scale 1: a small word in the picture's bottom-right corner.
  signature->SetPosition(
      {kPictureW * kPictureScale / 2 - 1.2f, kPictureY - kPictureH * kPictureScale / 2 + 0.45f, 0});
  signature->SetLocalScale({0.22f, 0.22f, 1});
  auto* signatureRenderer = signature->AddComponent<SpriteRenderer>();
  signatureRenderer->SetSprite(sprites.Load("introTitle"));
  signatureRenderer->SetSortingOrder(5);
  signature->SetActive(false);

  exitControl->alert = alert;
  exitControl->alertObject = dialog;
  exitControl->brushCanPaint = {brush, [](Brush& b, bool v) { b.SetCanPaint(v); }};
  exitControl->bucketCanPaint = {bucket, [](PaintBucket& b, bool v) { b.SetCanPaint(v); }};
  exitControl->paintOffCount = {bucket, [](PaintBucket& b) { return b.paintOffCount(); }};
  exitControl->imageToPaint = colourRenderer;
  exitControl->saveScreenShoot = screenShoot;
  exitControl->loading = loading;
  exitControl->parentalGate = gateComponent;
  exitControl->errorAudio = errorSound;
  exitControl->savedAudio = savedSound;
  exitControl->draftKeeper = draftKeeper;
  draftKeeper->imageToPaint = colourRenderer;
  draftKeeper->layerChanges = {tools, [](ToolsControl& t) { return t.layerChangeCount(); }};
  draftKeeper->strokeUnderWay = {brush, [](Brush& b) { return b.IsStroking(); }};
  draftKeeper->layerBeforeStroke = {tools, [](ToolsControl& t) {
                                      return t.snapshot().has() ? t.snapshot().pixels32()
                                                                : std::span<const Rgba32>();
                                    }};
  screenShoot->share = shareComic;
  screenShoot->homeSize = {zoom, [](CameraZoom& z) { return z.maxZoom; }};
  screenShoot->loading = loading;
  screenShoot->signature = signature;
  // Frame the picture between its edges: its height, and the render's 4:5 width covers it.
  screenShoot->capturePosition = {0, kPictureY, -10};
  screenShoot->captureSize = kPictureH * kPictureScale / 2 + 0.08f;

  // Off-picture areas over the bars and pop-ups.
  auto offScreen = [&](const std::string& name, GameObject* cover) {
    GameObject* o = scene.CreateRoot(name);
    o->AddComponent<BoxCollider>(Vec2(0, 0));
    auto* area = o->AddComponent<OffScreen>();
    area->brushScript = brush;
    area->bucketScript = bucket;
    area->cover = cover->GetComponent<RectTransform>();
    return area;
  };
  offScreen("OffScreenTop", top);
  offScreen("OffScreenBottom", bottom);
  offScreen("OffScreenAlpha", alphaMenu);
  offScreen("OffScreenSize", sizeMenu);
  // The gate covers the picture while it is open: the presses that type its digits must not
  // paint (opening it switches painting off, but leaving the top bar's area switches it on).
  // These three only block: the gate, the tutorial and the dialog bring painting back 0.5 s
  // after they close, by their own timed call, not when the pointer leaves them.
  offScreen("OffScreenGate", gate)->allowPaintOnExit = false;
  // Likewise the zoom tutorial: its guard in the tool controller runs after the tools in a
  // frame, so a press that comes onto the picture from a bar must not paint under it.
  offScreen("OffScreenTutorial", tutorial)->allowPaintOnExit = false;
  // And the dialog: a press on its buttons must not paint the picture behind it (leaving the
  // exit button's bar would otherwise switch painting on under the question).
  offScreen("OffScreenDialog", dialog)->allowPaintOnExit = false;

  // ToolsControl's scene references.
  tools->selectColorMenu = colourMenu;
  tools->colorMenuContent = colourContent;
  tools->colorBtnTemplate = colourTemplate;
  tools->selectAlphaColorMenu = alphaBtn;
  tools->chooseToolsBtn = chooser;
  tools->toolsMenu = toolMenu;
  tools->changeBrushSizeMenuBtn = sizeBtn;
  tools->changeBrushSizeMenu = sizeMenu;
  tools->brushScrollView = toolScrollRect;
  tools->brushMenuContent = toolContent->GetComponent<RectTransform>();
  tools->paintBucketScript = bucket;
  tools->brushScript = brush;
  tools->toolsBtnImage = toolsBtnImage;
  tools->toolsBtnColorImage = toolsBtnColorImage;
  tools->colorMenuBtnImage = colourMenuBtn->GetComponent<Image>();
  tools->closeMenuBtn = closeMenus;
  tools->changeColorAlphaMenu = alphaMenu;
  tools->arrow = arrow;
  tools->onPressAudio = refs.press;
  tools->alphaSlider = alphaSlider;
  tools->spriteRendererToPaint = colourRenderer;
  tools->moveBtn = moveBtn;
  tools->paintBtn = paintBtn;
  tools->undoBtn = undo->GetComponent<Button>();
  tools->lockBtn = lockBtn;
  tools->unlockBtn = unlockBtn;
  tools->exitBtn = exitBtn;
  tools->shareBtn = shareBtn;
  tools->parentalControl = gateComponent;
  tools->zoomTutorial = tutorial;
}

}  // namespace vel
