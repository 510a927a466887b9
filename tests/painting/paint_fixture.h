// A small painting screen on a headless engine, for the painting components' tests.
//
// It is wired like the Paint scene (the same components in the same creation order, so the
// same update order: CameraZoom, ImageController, Brush, PaintBucket, MouseInputs, ColorPicker,
// ToolsControl) with just enough UI for the tool controller, and a hand-made picture whose
// resources are written once per process into a folder of their own:
//
//   "fixturelineArt"   64 x 48, lines along column 32 and row 24: four rooms
//   "wrongsizelineArt" 80 x 48, the same kind of picture at another size
//   "Trelvo00"         64 x 48 opaque white, the blank colour layer
//   "stamp00".."stamp24" 4 x 4: the eraser/pen group 0..4 opaque white; every other stamp
//                      black with a different alpha in each pixel (60 + 13 * (k * 4 + j))
//
// Geometry: a 160 x 120 screen, an orthographic camera of size 0.6 at (0, 0, -10), the picture
// centred on the world origin at 100 texels per unit, so one picture pixel is one screen pixel:
// pixel (c, r) (column from the left, row from the bottom) is the screen square from
// (48 + c, 36 + r), screen points with the origin at the bottom-left corner. A pointer on the
// centre of pixel (c, r) (see At) converts to the picture position (c + 1, 48 - r): the brush's
// stroke point is (c + 1, r), the bucket's seed (c + 1, r - 4).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/parental_gate.h"
#include "painting/brush.h"
#include "painting/camera_zoom.h"
#include "painting/color_picker.h"
#include "painting/image_controller.h"
#include "painting/mouse_inputs.h"
#include "painting/paint_bucket.h"
#include "painting/picture.h"
#include "painting/tool_levels.h"
#include "painting/tools_control.h"
#include "platform/engine/engine.h"
#include "platform/render/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/pointer_hover_system.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/png_codec.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "session/app_context.h"

namespace vel {
inline void PrintTo(const Rgba32& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
inline void PrintTo(const Vec2& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace vel

namespace vel::painttest {

inline constexpr int kW = 64, kH = 48;
inline constexpr int kScreenW = 160, kScreenH = 120;
inline constexpr Rgba32 kWhite32{255, 255, 255, 255};

// The four rooms of the line art, as a pixel inside each, and the line pixels between them.
inline constexpr int kLineColumn = 32, kLineRow = 24;

inline bool IsFixtureLine(int x, int y) {
  return x == kLineColumn || y == kLineRow;
}

inline uint8_t StampAlpha(int j, int k) {
  return static_cast<uint8_t>(60 + 13 * (k * 4 + j));
}

// The rectangles of the four rooms (row 0 and column 0 are never filled).
inline constexpr RectInt kBottomLeft{1, 1, 31, 23}, kBottomRight{33, 1, 31, 23},
    kTopLeft{1, 25, 31, 23}, kTopRight{33, 25, 31, 23};

inline std::vector<Rgba32> WhiteLayer() {
  return std::vector<Rgba32>(kW * kH, kWhite32);
}

// `layer` with every pixel of `room` set to `c`.
inline std::vector<Rgba32> WithRoom(std::vector<Rgba32> layer, RectInt room, Rgba32 c) {
  for (int y = room.y; y < room.y + room.h; ++y)
    for (int x = room.x; x < room.x + room.w; ++x) layer[static_cast<size_t>(y) * kW + x] = c;
  return layer;
}

// "" when the layers are equal, else how many pixels differ and the first of them.
inline std::string LayerDiff(const std::vector<Rgba32>& got, const std::vector<Rgba32>& want) {
  if (got.size() != want.size()) return "sizes differ";
  int count = 0;
  std::string first;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] == want[i]) continue;
    if (count++ == 0) {
      std::ostringstream os;
      os << "first at (" << i % kW << ", " << i / kW << "): ";
      PrintTo(got[i], &os);
      os << " instead of ";
      PrintTo(want[i], &os);
      first = os.str();
    }
  }
  return count == 0 ? "" : std::to_string(count) + " pixels differ, " + first;
}

// The stamp blended by the brush for stamp number n (before tinting).
inline std::vector<Rgba32> FixtureStamp(int n) {
  std::vector<Rgba32> s(16);
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 4; ++j)
      s[static_cast<size_t>(k * 4 + j)] = n < 5 ? kWhite32 : Rgba32(0, 0, 0, StampAlpha(j, k));
  return s;
}

inline void WritePng(const std::filesystem::path& path, const std::vector<Rgba32>& pixels, int w,
                     int h) {
  const std::vector<uint8_t> png = EncodePngRgba(pixels, w, h);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

inline std::vector<Rgba32> RoomsLineArt(int w, int h) {
  std::vector<Rgba32> art(static_cast<size_t>(w) * h, Rgba32(0, 0, 0, 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (IsFixtureLine(x, y)) art[static_cast<size_t>(y) * w + x] = Rgba32(0, 0, 0, 255);
  return art;
}

// The resource folder, written on first use.
inline const std::string& FixtureAssets() {
  static const std::string root = [] {
    namespace fs = std::filesystem;
    std::string templ = (fs::temp_directory_path() / "velurim-paint-XXXXXX").string();
    if (!mkdtemp(templ.data())) return std::string();
    const fs::path sprites = fs::path(templ) / "sprites";
    fs::create_directories(sprites);
    WritePng(sprites / "fixturelineArt.png", RoomsLineArt(kW, kH), kW, kH);
    WritePng(sprites / "wrongsizelineArt.png", RoomsLineArt(80, kH), 80, kH);
    WritePng(sprites / "Trelvo00.png", std::vector<Rgba32>(kW * kH, kWhite32), kW, kH);
    for (int n = 0; n < 25; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "stamp%02d.png", n);
      WritePng(sprites / name, FixtureStamp(n), 4, 4);
    }
    return templ;
  }();
  return root;
}

// A parental gate that only records how it was opened.
class FakeGate : public ComponentOf<FakeGate>, public ParentalGate {
 public:
  void ActivateParentalControl(GameObject* c, const std::string& m, const std::string& p,
                               const std::string& closed) override {
    caller = c;
    method = m;
    parameter = p;
    closedMethod = closed;
    ++opened;
  }
  GameObject* caller = nullptr;
  std::string method, parameter, closedMethod;
  int opened = 0;
};

struct PaintOptions {
  interfaceType level = interfaceType::complex;
  bool mobile = false;
  bool seenZoomTutorial = true;
  std::string picture = "fixture";
  // Reopen a saved picture from these bytes instead of starting blank.
  std::shared_ptr<const std::vector<uint8_t>> savedBytes = nullptr;
};

class PaintScreen {
 public:
  explicit PaintScreen(PaintOptions o = {}) {
    ctx.settings.currentInterfaceType = o.level;
    ctx.settings.hasSeenZoomTutorial = o.seenZoomTutorial;
    ctx.paint = o.savedBytes ? PaintRequest::SavedPicture(o.picture, 1, o.savedBytes)
                             : PaintRequest::NewPicture(o.picture);
    ctx.services.engine = &engine;
    sprites.SetAssetsRoot(FixtureAssets());
    ctx.services.platform.sprites = &sprites;
    engine.UseServices(ctx.services.platform);
    engine.SetMobile(o.mobile);
    engine.input().SetScreenSize(kScreenW, kScreenH);
    engine.AddSystem(&hover);
    engine.RegisterScene("Paint", [this](Scene& s) { Build(s); });
    engine.LoadScene("Paint");
    engine.Step();
    // The screen's opening is waited out before painting (the tools switch painting on
    // kOpeningFrames later), as a child's first tap comes after it.
    Frames(kOpeningFrames);
  }
  static constexpr int kOpeningFrames = 31;
  PaintScreen(const PaintScreen&) = delete;
  PaintScreen& operator=(const PaintScreen&) = delete;

  // --- input (screen points, origin bottom-left) ---
  static Vec2 At(int c, int r) {
    return {48.0f + static_cast<float>(c) + 0.5f, 36.0f + static_cast<float>(r) + 0.5f};
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  void Press(Vec2 p) {
    engine.input().PushPointerMove(p);
    engine.input().PushPointerButton(true, p);
    Frames(1);
  }
  void MoveTo(Vec2 p) {
    engine.input().PushPointerMove(p);
    Frames(1);
  }
  void Release(Vec2 p) {
    engine.input().PushPointerButton(false, p);
    Frames(1);
  }
  void Tap(Vec2 p) {
    Press(p);
    Release(p);
  }
  // Holds the pointer still for `seconds` (whole frames).
  void Hold(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  void TouchDown(int finger, Vec2 p) { engine.input().PushTouchDown(finger, p); }
  void TouchMove(int finger, Vec2 p) { engine.input().PushTouchMove(finger, p); }
  void TouchUp(int finger, Vec2 p) { engine.input().PushTouchUp(finger, p); }

  // --- the colour layer ---
  Texture& layer() { return *colour->sprite()->texture; }
  std::vector<Rgba32> Layer() { return layer().GetPixels32(); }
  Rgba32 Pixel(int x, int y) { return layer().GetPixel32(x, y); }
  // Drops what is waiting for upload, as the renderer would after drawing the frame.
  void TakeUpload() { (void)layer().TakePendingUpload(); }

  // Presses colour button n of the colour menu (as a click would).
  void PressColour(int n) {
    colourContent->GetChild(static_cast<size_t>(n))->GetComponent<Button>()->Click();
  }
  GameObject* Check(int n) { return colourContent->GetChild(static_cast<size_t>(n))->GetChild(0); }

  PointerHoverSystem hover;
  // The screen's app context (a fresh one per screen: a new process); before the engine, as the
  // scene's components point into it.
  SpriteLibrary sprites;
  AppContext ctx;
  Engine engine;

  Camera* camera = nullptr;
  CameraZoom* zoom = nullptr;
  ImageController* controller = nullptr;
  std::shared_ptr<Picture> model;  // the picture the components share
  SpriteRenderer* colour = nullptr;
  SpriteRenderer* lines = nullptr;
  GameObject* control = nullptr;
  Brush* brush = nullptr;
  PaintBucket* bucket = nullptr;
  ColorPicker* picker = nullptr;
  ToolsControl* tools = nullptr;
  FakeGate* gate = nullptr;
  GameObject* colourContent = nullptr;
  GameObject* toolContent = nullptr;
  GameObject* ring = nullptr;
  Slider* alphaSlider = nullptr;
  int exitPresses = 0;

 private:
  static GameObject* UiChild(GameObject* parent, std::string name) {
    GameObject* o = parent->AddChild(std::move(name));
    o->AddComponent<RectTransform>();
    return o;
  }
  static Button* ButtonOn(GameObject* o) {
    o->AddComponent<Image>();
    return o->AddComponent<Button>();
  }

  void Build(Scene& s) {
    GameObject* eye = s.CreateRoot("Main Camera");
    eye->SetPosition(CameraZoom::kHome);
    camera = eye->AddComponent<Camera>();
    camera->SetOrthographicSize(0.6f);
    zoom = eye->AddComponent<CameraZoom>();

    GameObject* picture = s.CreateRoot("Picture");
    controller = picture->AddComponent<ImageController>();
    controller->SetContext(ctx);
    picture->AddComponent<BoxCollider>(Vec2(0.64f, 0.48f));
    colour = picture->AddChild("ColourLayer")->AddComponent<SpriteRenderer>();
    lines = picture->AddChild("LineArt")->AddComponent<SpriteRenderer>();
    lines->SetSortingOrder(1);
    controller->imageToPaint = colour;
    controller->lineArt = lines;
    std::array<GameObject*, 3> points{picture->AddChild("PointTopLeft"),
                                      picture->AddChild("PointRight"),
                                      picture->AddChild("PointBottom")};
    points[0]->SetLocalPosition({-0.32f, 0.24f, 0});
    points[1]->SetLocalPosition({0.32f, 0.24f, 0});
    points[2]->SetLocalPosition({-0.32f, -0.24f, 0});

    control = s.CreateRoot("Control");
    brush = control->AddComponent<Brush>();
    bucket = control->AddComponent<PaintBucket>();
    GameObject* pickerObject = s.CreateRoot("ColorPicker");
    pickerObject->AddComponent<MouseInputs>();
    picker = pickerObject->AddComponent<ColorPicker>();
    tools = control->AddComponent<ToolsControl>();
    tools->SetContext(ctx);

    for (int n = 0; n < 25; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "stamp%02d", n);
      brush->allBrushsStamps.push_back(sprites.LoadReadable(name));
    }
    model = std::make_shared<Picture>();
    model->SetImagePointZero({points[0], points[1], points[2]});
    controller->picture = model;
    brush->picture = model;
    brush->tools = tools;
    brush->colorPicker = picker;
    bucket->picture = model;
    bucket->tools = tools;
    picker->picture = model;
    picker->tools = tools;
    picker->paintBucket = bucket;
    zoom->refTools = tools;

    // The UI: a canvas at scale 2 (screen pixels per canvas unit).
    GameObject* canvas = s.CreateRoot("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->referenceResolution = {kScreenW / 2.0f, kScreenH / 2.0f};

    GameObject* undo = UiChild(canvas, "Undo");
    tools->topBar.undoBtn = ButtonOn(undo);
    tools->topBar.undoBtn->onClick.AddListener([this] { tools->OnPressUndo(); });
    tools->topBar.lockBtn = UiChild(canvas, "Lock");
    ButtonOn(tools->topBar.lockBtn)->onClick.AddListener([this] { tools->OnPressLock(); });
    tools->topBar.unlockBtn = UiChild(canvas, "Unlock");
    ButtonOn(tools->topBar.unlockBtn)->onClick.AddListener([this] { tools->OnPressUnlock(); });
    tools->topBar.lockBtn->SetActive(false);
    tools->topBar.unlockBtn->SetActive(false);
    tools->topBar.exitBtn = UiChild(canvas, "Exit");
    ButtonOn(tools->topBar.exitBtn)->onClick.AddListener([this] { ++exitPresses; });
    tools->topBar.moveBtn = UiChild(canvas, "Move");
    tools->topBar.moveBtn->AddComponent<Image>();
    tools->topBar.paintBtn = UiChild(canvas, "Paint");
    tools->topBar.paintBtn->AddComponent<Image>();

    GameObject* chooser = UiChild(canvas, "ChooseTools");
    ButtonOn(chooser);
    tools->bottomBar.chooseToolsBtn = chooser;
    tools->bottomBar.toolsBtnColorImage = UiChild(chooser, "ToolColour")->AddComponent<Image>();
    tools->bottomBar.toolsBtnImage = UiChild(chooser, "ToolIcon")->AddComponent<Image>();
    tools->bottomBar.selectAlphaColorMenu = UiChild(canvas, "AlphaButton");
    tools->bottomBar.changeBrushSizeMenuBtn = UiChild(canvas, "SizeButton");
    tools->bottomBar.changeBrushSizeMenuBtn->SetActive(false);

    GameObject* colourMenu = UiChild(canvas, "ColorMenu");
    GameObject* colourScroll = UiChild(colourMenu, "Scroll View");
    colourScroll->AddComponent<ScrollRect>()->vertical = false;
    colourContent = UiChild(UiChild(colourScroll, "Viewport"), "Content");
    tools->colourMenu.selectColorMenu = colourMenu;
    tools->colourMenu.colorMenuContent = colourContent;
    GameObject* templates = s.CreateRoot("Templates");
    templates->SetActive(false);
    GameObject* swatch = UiChild(templates, "ColorButton");
    swatch->AddComponent<RawImage>();
    swatch->AddComponent<Button>();
    UiChild(swatch, "Check")->SetActive(false);
    tools->colourMenu.colorBtnTemplate = swatch;

    GameObject* toolMenu = UiChild(canvas, "ToolsMenu");
    toolMenu->SetActive(false);
    GameObject* toolScroll = UiChild(toolMenu, "Scroll View");
    tools->toolMenu.brushScrollView = toolScroll->AddComponent<ScrollRect>();
    toolContent = UiChild(UiChild(toolScroll, "Viewport"), "Content");
    for (int tool : kToolMenuOrder) {
      GameObject* entry = UiChild(toolContent, std::to_string(tool));
      ButtonOn(entry)->onClick.AddListener([this, tool] { tools->OnSelectTool(tool); });
      UiChild(entry, "Colour")->AddComponent<Image>();
      tools->toolMenu.toolsBtns[static_cast<size_t>(tool)] = entry;
    }
    tools->toolMenu.toolsMenu = toolMenu;
    tools->toolMenu.brushMenuContent = toolContent->GetComponent<RectTransform>();

    tools->popups.changeColorAlphaMenu = UiChild(canvas, "ChangeColorAlphaMenu");
    alphaSlider = UiChild(tools->popups.changeColorAlphaMenu, "Slider")->AddComponent<Slider>();
    alphaSlider->minValue = 0;
    alphaSlider->maxValue = 255;
    alphaSlider->wholeNumbers = true;
    alphaSlider->SetValueWithoutNotify(255);
    tools->popups.alphaSlider = alphaSlider;
    tools->popups.changeColorAlphaMenu->SetActive(false);
    tools->popups.changeBrushSizeMenu = UiChild(canvas, "ChangeBrushSizeMenu");
    tools->popups.changeBrushSizeMenu->SetActive(false);

    ring = UiChild(canvas, "ColorRing");
    picker->fill = UiChild(ring, "Fill")->AddComponent<Image>();
    picker->border = UiChild(ring, "Border")->AddComponent<Image>();
    ring->SetActive(false);
    picker->colorRing = ring;

    tools->overlays.zoomTutorial = UiChild(canvas, "ZoomTutorial");
    tools->overlays.zoomTutorial->SetActive(false);
    gate = s.CreateRoot("Gate")->AddComponent<FakeGate>();
    tools->overlays.parentalControl = gate;
    tools->painting.picture = model;
    tools->painting.paintBucketScript = bucket;
    tools->painting.brushScript = brush;
  }
};

}  // namespace vel::painttest
