// The Paint scene driven in-process, as a child and a grown-up would use it: fills, a stroke,
// undo and a pinch checked on the screen, the lock and its gate, and the two update orders the
// scene's creation order settles.
//
// The picture is "trelvo00" (the smiling sun). Until its line art is among the built assets the
// scene shows the placeholder; the screen checks are then skipped, the rest still runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogs/parental_control.h"
#include "painting/camera_zoom.h"
#include "painting/palette_tables.h"
#include "painting/save_page_screen_shoot.h"
#include "painting/tools_control.h"
#include "painting/ui_control.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

constexpr const char* kColours = "Canvas/BottomBar/ColorMenu/Scroll View/Viewport/Content/";
constexpr const char* kTools = "Canvas/BottomBar/ToolsMenu/Scroll View/Viewport/Content/";
constexpr const char* kDigits = "GateCanvas/ParentalControl/Panel/Box/ButtonNumber";

bool Near(Rgba32 a, Rgba32 b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Str(Rgba32 c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

Rgba32 Listed(int n) {
  Rgb c = PaletteBytes(interfaceType::complex)[static_cast<size_t>(n)];
  return {c.r, c.g, c.b, 255};
}

struct PaintSession {
  explicit PaintSession(bool mobile) : app(Start(mobile)) {
    tools = app.Get<ToolsControl>("Control");
    colour = app.Get<SpriteRenderer>("Picture/ColourLayer");
    const SpritePtr& lines = app.Get<SpriteRenderer>("Picture/LineArt")->sprite();
    havePicture = lines && lines != SpritesOf(app.engine()).Placeholder();
  }
  static AppDriver::Options Start(bool mobile) {
    AppDriver::Options o;
    o.settings.currentInterfaceType = interfaceType::complex;
    o.paint.currentSelectedImage = "trelvo00";
    o.settings.hasSeenZoomTutorial = true;
    o.scene = "Paint";
    o.mobile = mobile;
    return o;
  }

  // A point of the picture, u and v in 0..1 from its top-left corner, on the screen.
  Vec2 OnPicture(float u, float v) {
    const Vec2 a = app.ScreenPointOf("Picture/PointTopLeft");
    const Vec2 b = app.ScreenPointOf("Picture/PointRight");
    const Vec2 c = app.ScreenPointOf("Picture/PointBottom");
    return {a.x + (b.x - a.x) * u, a.y + (c.y - a.y) * v};
  }
  // A probe point of the line art (1024 x 1285 picture pixels from the top-left corner).
  Vec2 Probe(float x, float y) { return OnPicture((x + 0.5f) / 1024, (y + 0.5f) / 1285); }
  // Opens the colour menu when it is closed and presses colour button n.
  void PressColour(int n) {
    if (!app.Find("Canvas/BottomBar/ColorMenu")->activeInHierarchy())
      app.ClickObject("Canvas/BottomBar/ChooseColorButton");
    app.Get<Button>(kColours + std::to_string(n))->Click();
    EXPECT_EQ(tools->ActiveColor(), Listed(n));
  }
  void ChooseTool(int tool) {
    app.ClickObject("Canvas/BottomBar/ChooseToolsButton");
    app.ClickObject(kTools + std::to_string(tool));
    app.Seconds(0.6);  // the menu closes
  }
  std::vector<Rgba32> Layer() { return colour->sprite()->texture->GetPixels32(); }
  // Screen pixels along the row through `p` that show `c`.
  int CountOnRow(Vec2 p, Rgba32 c) {
    ScreenCapture shot = app.Screen();
    const int y = shot.height - 1 - static_cast<int>(p.y);
    int n = 0;
    for (int x = 0; x < shot.width; ++x)
      n += Near(shot.pixels[static_cast<size_t>(y * shot.width + x)], c) ? 1 : 0;
    return n;
  }

  AppDriver app;
  ToolsControl* tools = nullptr;
  SpriteRenderer* colour = nullptr;
  bool havePicture = false;
};

constexpr const char* kNoPicture =
    "the line art 'trelvo00lineArt' is not among the built assets yet (the scene shows the "
    "placeholder): the screen checks were skipped";

TEST(PaintSceneE2E, FillsAStrokeItsUndoAndAPinchShowOnTheScreen) {
  PaintSession s(/*mobile=*/true);
  ASSERT_TRUE(s.app.ok());
  AppDriver& app = s.app;
  const Vec2 face = s.Probe(512, 420), sky = s.Probe(100, 100);
  const Rgba32 faceColour = Listed(40), skyColour = Listed(66), strokeColour = Listed(84);

  s.PressColour(40);
  app.Click(face);
  s.PressColour(66);
  app.Click(sky);
  if (s.havePicture) {
    EXPECT_TRUE(Near(app.ScreenPixel(face), faceColour)) << Str(app.ScreenPixel(face));
    EXPECT_TRUE(Near(app.ScreenPixel(sky), skyColour)) << Str(app.ScreenPixel(sky));
  }

  s.ChooseTool(4);
  ASSERT_EQ(s.tools->SelectedTools(), Tools::Brush);
  s.PressColour(84);
  const std::vector<Rgba32> beforeStroke = s.Layer();
  const Vec2 from = s.Probe(100, 230), to = s.Probe(300, 230), middle = s.Probe(200, 230);
  app.Drag(from, to, 20);
  EXPECT_FALSE(s.Layer() == beforeStroke) << "the stroke painted nothing";
  if (s.havePicture) {
    EXPECT_TRUE(Near(app.ScreenPixel(middle), strokeColour, 40)) << Str(app.ScreenPixel(middle));
  }
  app.ClickObject("Canvas/TopBar/UndoButton");
  EXPECT_TRUE(s.Layer() == beforeStroke) << "undo did not restore the picture";
  EXPECT_FALSE(s.tools->topBar.undoBtn->interactable());
  if (s.havePicture) {
    EXPECT_TRUE(Near(app.ScreenPixel(middle), skyColour)) << Str(app.ScreenPixel(middle));
  }

  const int faceWidth = s.CountOnRow(face, faceColour);
  app.Pinch(face, 100, 400, 10);
  app.Frames(1);
  auto* camera = app.Get<Camera>("Main Camera");
  EXPECT_LT(camera->orthographicSize(), 4.0f);
  EXPECT_FALSE(s.tools->CanMove()) << "back in paint mode once the fingers are lifted";
  EXPECT_TRUE(s.Layer() == beforeStroke) << "the gesture painted";
  // The bottom bar still keeps the brush off the zoomed picture beneath it.
  app.ClickObject("Canvas/BottomBar/ChooseColorButton");
  EXPECT_TRUE(s.Layer() == beforeStroke) << "a press on the tool bar painted";
  if (!s.havePicture) GTEST_SKIP() << kNoPicture;
  EXPECT_TRUE(Near(app.ScreenPixel(face), faceColour)) << "the point between the fingers stays";
  EXPECT_GT(s.CountOnRow(face, faceColour), faceWidth * 3 / 2) << faceWidth;
}

TEST(PaintSceneE2E, TheLockedScreenOpensOnlyThroughTheGateWhichNeverPaints) {
  PaintSession s(/*mobile=*/false);
  ASSERT_TRUE(s.app.ok());
  AppDriver& app = s.app;
  auto* exit = app.Get<uiControl>("uiControl");
  auto* gate = app.Get<ParentalControl>("GateCanvas/ParentalControl");
  s.ChooseTool(4);  // a press anywhere over the picture would paint
  app.ClickObject("Canvas/TopBar/LockButton");
  ASSERT_TRUE(app.Find("Canvas/TopBar/UnlockButton")->activeSelf());
  app.ClickObject("Canvas/TopBar/ExitButton");
  EXPECT_EQ(exit->phase, uiControl::kPhasePainting) << "the locked exit ignores presses";
  app.PressKey(Key::kBack);
  EXPECT_EQ(exit->phase, uiControl::kPhaseBack) << "the Back key works whatever the lock";
  app.PressKey(Key::kBack);  // and again: back to the picture, painting on 0.5 s later
  EXPECT_EQ(exit->phase, uiControl::kPhasePainting);
  app.Seconds(0.6);

  const std::vector<Rgba32> before = s.Layer();
  app.ClickObject("Canvas/TopBar/UnlockButton");
  ASSERT_TRUE(gate->gameObject()->activeInHierarchy());
  const std::vector<int> password = gate->password;
  ASSERT_EQ(password.size(), 3u);
  auto type = [&](std::vector<int> digits) {
    for (int d : digits) app.ClickObject(kDigits + std::to_string(d + 1));
  };
  type({password[1], password[0], password[2]});
  EXPECT_EQ(gate->passwordField->text, ParentalControl::kRetryText);
  type({password[0]});  // ignored while the gate waits
  EXPECT_EQ(gate->numbersChosen.size(), 3u);
  app.Seconds(2.0);
  ASSERT_NE(gate->passwordField->text, ParentalControl::kRetryText);
  type(gate->password);
  EXPECT_FALSE(gate->gameObject()->activeInHierarchy());
  EXPECT_TRUE(app.Find("Canvas/TopBar/LockButton")->activeSelf());
  EXPECT_FALSE(app.Find("Canvas/TopBar/UnlockButton")->activeSelf());
  EXPECT_TRUE(s.Layer() == before) << "the presses on the gate painted the picture behind it";

  app.Seconds(0.5);
  app.Drag(s.OnPicture(0.2f, 0.2f), s.OnPicture(0.4f, 0.2f), 10);
  EXPECT_FALSE(s.Layer() == before) << "painting is not back after the gate";
  app.ClickObject("Canvas/TopBar/ExitButton");
  EXPECT_EQ(exit->phase, uiControl::kPhaseBack);
}

TEST(PaintSceneE2E, APickWithTheBrushLeavesNoMarkAndLiftingTheFingersEndsTheGesture) {
  PaintSession s(/*mobile=*/true);
  ASSERT_TRUE(s.app.ok());
  AppDriver& app = s.app;
  s.ChooseTool(4);
  s.PressColour(84);
  app.Drag(s.OnPicture(0.2f, 0.3f), s.OnPicture(0.8f, 0.3f), 20);
  s.PressColour(0);
  const std::vector<Rgba32> before = s.Layer();
  // Hold on the stroke until the colour is picked, then release elsewhere on the picture.
  app.Move(s.OnPicture(0.5f, 0.3f));
  app.Press(s.OnPicture(0.5f, 0.3f));
  app.Seconds(1.1);
  ASSERT_NE(s.tools->ActiveColor(), Listed(0)) << "the hold picked the stroke's colour";
  for (int i = 1; i <= 5; ++i) {
    app.Move(s.OnPicture(0.5f, 0.3f + 0.08f * static_cast<float>(i)));
    app.Frames(1);
  }
  app.Release(s.OnPicture(0.5f, 0.7f));
  app.Frames(2);
  EXPECT_TRUE(s.Layer() == before) << "the release that ends a pick painted";

  app.Pinch(s.OnPicture(0.5f, 0.5f), 100, 300, 8);
  app.Frames(1);
  auto* zoom = app.Get<CameraZoom>("Main Camera");
  EXPECT_FALSE(s.tools->CanMove());
  EXPECT_EQ(zoom->lastTouchDistance, 0.0f) << "the gesture was not reset";
  EXPECT_FALSE(zoom->hasDefinedZoomPoint);
}

// On every screen shape the whole picture is in view at home, between the screen's sides: a
// 9:20 phone gets a larger home size instead of cutting the picture's edges. A share frames the
// picture for its capture and brings the camera back to that same home.
TEST(PaintSceneE2E, TheWholePictureIsInViewOnEveryScreenShapeAndAShareReturnsToIt) {
  struct Size {
    int w, h;
  };
  for (const Size& size : {Size{540, 960}, Size{540, 1200}, Size{1080, 2340}, Size{768, 1024}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    AppDriver::Options o = PaintSession::Start(/*mobile=*/true);
    o.width = size.w;
    o.height = size.h;
    AppDriver app(o);
    ASSERT_TRUE(app.ok());
    Camera* camera = Camera::main(app.engine());
    ASSERT_NE(camera, nullptr);
    const float home = CameraZoom::HomeSizeFor(size.w, size.h);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), home);
    const Vec2 left = app.ScreenPointOf("Picture/PointTopLeft");
    const Vec2 right = app.ScreenPointOf("Picture/PointRight");
    const Vec2 bottom = app.ScreenPointOf("Picture/PointBottom");
    EXPECT_GE(left.x, 0.0f);
    EXPECT_LE(right.x, static_cast<float>(size.w));
    // On 9:16 and narrower the width is what limits the picture: it fills most of it.
    if (size.w * 16 <= size.h * 9) {
      EXPECT_GT(right.x - left.x, 0.85f * static_cast<float>(size.w)) << "and not much smaller";
    }
    EXPECT_LT(left.y, static_cast<float>(size.h));
    EXPECT_GT(bottom.y, 0.0f);

    app.Get<SavePageScreenShoot>("uiControl")->TakeScreenShoot();
    app.Frames(3);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), home);
    EXPECT_EQ(camera->gameObject()->position(), CameraZoom::kHome);
  }
}

}  // namespace
}  // namespace vel
