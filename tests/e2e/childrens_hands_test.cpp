// Children's hands on a touch screen, end to end through the app's own input path (touches
// only, as the event pump and a replay feed them; Input makes the pointer of them): a resting
// hand does not stop another finger painting, a pinch zooms by the fingers' distance at any
// frame rate, a tap that slides a little is still a tap, a double tap does not act on the next
// screen, a phone held sideways shows the turn picture and takes nothing, and the intro can be
// skipped once the child has been here before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "painting/brush.h"
#include "painting/camera_zoom.h"
#include "painting/tools_control.h"
#include "platform/engine/scene.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/storage/prefs_store.h"
#include "platform/ui/rect_transform.h"
#include "session/pref_keys.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

std::string SceneName(AppDriver& app) {
  return app.engine().scene() ? app.engine().scene()->name() : "";
}

// The painting screen on trelvo00 at `level`, on a 540 x 960 touch screen.
struct Paint {
  explicit Paint(interfaceType level) : app(Start(level)) {
    colour = app.Get<SpriteRenderer>("Picture/ColourLayer");
    tools = app.Get<ToolsControl>("Control");
  }
  static AppDriver::Options Start(interfaceType level) {
    AppDriver::Options o;
    o.settings.currentInterfaceType = level;
    o.paint.currentSelectedImage = "trelvo00";
    o.settings.hasSeenZoomTutorial = true;
    o.scene = "Paint";
    o.mobile = true;
    return o;
  }
  Vec2 OnPicture(float u, float v) {
    const Vec2 a = app.ScreenPointOf("Picture/PointTopLeft");
    const Vec2 b = app.ScreenPointOf("Picture/PointRight");
    const Vec2 c = app.ScreenPointOf("Picture/PointBottom");
    return {a.x + (b.x - a.x) * u, a.y + (c.y - a.y) * v};
  }
  std::vector<Rgba32> Layer() { return colour->sprite()->texture->GetPixels32(); }
  int Changed(const std::vector<Rgba32>& before) {
    const std::vector<Rgba32> now = Layer();
    int n = 0;
    for (size_t i = 0; i < now.size(); ++i) n += (now[i] == before[i]) ? 0 : 1;
    return n;
  }
  void Tap(int finger, Vec2 p) {
    app.TouchDown(finger, p);
    app.Frames(2);
    app.TouchUp(finger, p);
    app.Frames(2);
  }
  AppDriver app;
  SpriteRenderer* colour = nullptr;
  ToolsControl* tools = nullptr;
};

// A hand resting on the margin (a finger held still on the bottom bar, or off the picture)
// does not stop another finger: its taps fill and its strokes paint, at every level.
TEST(ChildrensHandsE2E, ARestingFingerOnTheMarginLeavesTheOtherFingerPainting) {
  struct Case {
    const char* name;
    interfaceType level;
    bool stroke;
    Vec2 rest;  // screen point of the resting finger
  };
  const Vec2 bar(270, 940), side(8, 480);
  for (const Case& c : {Case{"simplest, tap, bar", interfaceType::simplest, false, bar},
                        Case{"simplest, tap, side", interfaceType::simplest, false, side},
                        Case{"medium, tap, bar", interfaceType::medium, false, bar},
                        Case{"complex, stroke, side", interfaceType::complex, true, side},
                        Case{"simple, stroke, bar", interfaceType::simple, true, bar}}) {
    SCOPED_TRACE(c.name);
    Paint s(c.level);
    ASSERT_TRUE(s.app.ok());
    s.tools->OnSelectTool(c.stroke ? 4 : 1);  // the brush or the bucket
    s.app.Frames(1);
    s.app.TouchDown(0, c.rest);
    s.app.Seconds(0.5);
    const std::vector<Rgba32> before = s.Layer();
    if (c.stroke) {
      s.app.TouchDown(1, s.OnPicture(0.3f, 0.5f));
      s.app.Frames(1);
      for (int i = 1; i <= 10; ++i) {
        s.app.TouchMove(1, s.OnPicture(0.3f + 0.03f * static_cast<float>(i), 0.5f));
        s.app.Frames(1);
      }
      s.app.TouchUp(1, s.OnPicture(0.6f, 0.5f));
      s.app.Frames(2);
    } else {
      s.Tap(1, s.OnPicture(0.1f, 0.08f));
    }
    EXPECT_FALSE(s.tools->CanMove()) << "a resting finger is not one of two";
    EXPECT_GT(s.Changed(before), 100) << "the other finger painted";
    s.app.TouchUp(0, c.rest);
    s.app.Frames(2);
  }
}

// A two-finger tap where there is no zoom fills once, at the first finger's place.
TEST(ChildrensHandsE2E, ATwoFingerTapWithoutZoomFillsOnceAtTheFirstFinger) {
  Paint s(interfaceType::simplest);
  ASSERT_TRUE(s.app.ok());
  const Vec2 a = s.OnPicture(0.1f, 0.08f), b = s.OnPicture(0.5f, 0.5f);
  const std::vector<Rgba32> before = s.Layer();
  s.app.TouchDown(0, a);
  s.app.TouchDown(1, b);
  s.app.Frames(2);
  s.app.TouchUp(0, a);
  s.app.TouchUp(1, b);
  s.app.Frames(3);
  const int first = s.Changed(before);
  EXPECT_GT(first, 100);
  // The second finger filled nothing: filling at b alone changes the layer further.
  const std::vector<Rgba32> after = s.Layer();
  s.Tap(0, b);
  EXPECT_GT(s.Changed(after), 100) << "the region under the second finger was not filled yet";
}

// The same 0.6 s pinch stepped at 30, 60 and 120 frames a second (18, 36, 72 frames on the
// test's clock: only the number of steps differs) ends at the same size.
TEST(ChildrensHandsE2E, APinchZoomsTheSameAtEveryFrameRate) {
  std::vector<float> sizes;
  for (int frames : {18, 36, 72}) {
    SCOPED_TRACE(frames);
    Paint s(interfaceType::complex);
    ASSERT_TRUE(s.app.ok());
    const Vec2 centre = s.OnPicture(0.5f, 0.5f);
    s.app.Pinch(centre, 100, 300, frames);
    sizes.push_back(Camera::main(s.app.engine())->orthographicSize());
  }
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_LT(sizes[0], CameraZoom::kHomeSize * 0.5f) << "a slow pinch zooms";
  EXPECT_NEAR(sizes[1], sizes[0], sizes[0] * 0.03f);
  EXPECT_NEAR(sizes[2], sizes[0], sizes[0] * 0.03f);
}

// The gallery, its first start over: the age question's OK, then the free group's first card.
struct Gallery {
  Gallery() : app(Start()) {}
  static AppDriver::Options Start() {
    AppDriver::Options o;
    o.scene = "ChooseImage";
    o.mobile = true;
    return o;
  }
  static constexpr const char* kCard =
      "Canvas/ArtsMenu/Packages/Free/Scroll View/Viewport/Content/first01ball/Frame";
  static constexpr const char* kOk = "OverlayCanvas/SelectAgeMenu/Panel/OkButton";
  AppDriver app;
};

// A press that slides less than the slop (3.5 mm) before it lifts opens the card; a drag of
// 8 mm does not (it scrolls). 1 mm is 160 / 25.4 window pixels on this headless screen.
TEST(ChildrensHandsE2E, ATapThatSlidesAFewMillimetresStillOpensTheCard) {
  const float mm = 160.0f / 25.4f;
  struct Case {
    float mm;
    bool opens;
  };
  for (const Case& c :
       {Case{0, true}, Case{1, true}, Case{2, true}, Case{3, true}, Case{8, false}}) {
    SCOPED_TRACE(std::to_string(c.mm) + " mm");
    Gallery g;
    ASSERT_TRUE(g.app.ok());
    g.app.ClickObject(Gallery::kOk);
    g.app.Frames(2);
    const Vec2 at = g.app.ScreenPointOf(Gallery::kCard);
    const Vec2 to = at + Vec2(0.6f, 0.8f) * (c.mm * mm);  // diagonally, as fingers roll
    g.app.TouchDown(0, at);
    g.app.Frames(1);
    for (int i = 1; i <= 6; ++i) {
      g.app.TouchMove(0, at + (to - at) * (static_cast<float>(i) / 6));
      g.app.Frames(1);
    }
    g.app.TouchUp(0, to);
    EXPECT_EQ(g.app.FramesUntil([&] { return SceneName(g.app) == "Paint"; }, 10), c.opens);
  }
}

// A double tap on the age question's OK closes it and presses nothing beneath; a double tap on
// a card opens the picture and its second tap fills nothing there.
TEST(ChildrensHandsE2E, ADoubleTapActsOnlyOnTheScreenItBeganOn) {
  Gallery g;
  ASSERT_TRUE(g.app.ok());
  g.app.Seconds(0.5);
  g.app.SetSettle(false);  // a child's quick second tap
  const Vec2 ok = g.app.ScreenPointOf(Gallery::kOk);
  for (int tap = 0; tap < 2; ++tap) {
    g.app.TouchDown(0, ok);
    g.app.Frames(2);
    g.app.TouchUp(0, ok);
    g.app.Frames(4);
  }
  EXPECT_FALSE(g.app.Find("OverlayCanvas/SelectAgeMenu")->activeSelf());
  g.app.Frames(20);
  EXPECT_EQ(SceneName(g.app), "ChooseImage") << "the second tap opened nothing";
  EXPECT_FALSE(g.app.app().prefs().HasKey(prefkeys::kInitializedApp)) << "no picture was tapped";

  g.app.Seconds(0.5);
  const Vec2 card = g.app.ScreenPointOf(Gallery::kCard);
  g.app.TouchDown(0, card);
  g.app.Frames(2);
  g.app.TouchUp(0, card);
  ASSERT_TRUE(g.app.FramesUntil([&] { return SceneName(g.app) == "Paint"; }, 30));
  auto* layer = g.app.Get<SpriteRenderer>("Picture/ColourLayer");
  const std::vector<Rgba32> before = layer->sprite()->texture->GetPixels32();
  for (double wait : {0.1, 0.3}) {
    g.app.Seconds(wait);
    g.app.TouchDown(0, card);
    g.app.Frames(2);
    g.app.TouchUp(0, card);
    g.app.Frames(2);
  }
  EXPECT_TRUE(layer->sprite()->texture->GetPixels32() == before)
      << "a tap within the screen's opening filled";
}

// A phone turned sideways: the app is held (nothing runs, time stands still) and touches
// reach nothing.
TEST(ChildrensHandsE2E, APhoneHeldSidewaysIsHeldAndTakesNoInput) {
  AppDriver::Options o;
  o.scene = "ChooseImage";
  o.mobile = true;
  o.width = 915;
  o.height = 412;
  AppDriver app(o);
  ASSERT_TRUE(app.ok());
  app.Frames(10);
  EXPECT_TRUE(app.engine().held());
  const double t = app.engine().time();
  app.TouchDown(0, {450, 200});
  app.Frames(3);
  app.TouchUp(0, {450, 200});
  app.Frames(3);
  EXPECT_EQ(app.engine().time(), t) << "time stands still";
  EXPECT_EQ(app.engine().input().touchCount(), 0);
  // The turn picture is drawn, centred, on the app's background.
  EXPECT_EQ(app.ScreenPixel({10, 10}), (Rgba32{255, 245, 224, 255}));
}

// From the second start on (the age has been asked once) a tap on the intro skips to the
// gallery; the first start plays it whole (GalleryE2E checks that).
TEST(ChildrensHandsE2E, ATapSkipsTheIntroFromTheSecondStartOn) {
  AppDriver::Options o;
  o.scene = "";
  o.mobile = true;
  AppDriver app(o);
  ASSERT_TRUE(app.ok());
  app.app().prefs().SetInt(prefkeys::kAgeSelected, 6);
  // The intro read the store as it started: start it again.
  app.engine().LoadScene("Intro");
  app.Frames(3);
  ASSERT_EQ(SceneName(app), "Intro");
  app.Seconds(1);
  app.TouchDown(0, {270, 480});
  app.Frames(2);
  app.TouchUp(0, {270, 480});
  ASSERT_TRUE(app.FramesUntil([&] { return SceneName(app) == "ChooseImage"; }, 10));
  EXPECT_LT(app.engine().time(), 3.0);
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

// A tablet in landscape keeps the portrait layout whole, centred, the world's background at
// its sides, and its controls at least 9 mm (160 / 25.4 pixels a millimetre on this screen).
TEST(ChildrensHandsE2E, ALandscapeTabletKeepsThePortraitLayoutCentredWithNineMillimetreTargets) {
  const float mm = 160.0f / 25.4f;
  struct Case {
    const char* scene;
    std::vector<std::string> targets;
  };
  const std::vector<Case> cases = {
      {"ChooseImage",
       {"Canvas/TabBar/ArtsButton", "Canvas/TabBar/StudioButton", "Canvas/TabBar/ConfigButton",
        "OverlayCanvas/SelectAgeMenu/Panel/OkButton",
        "OverlayCanvas/SelectAgeMenu/Panel/PlusButton"}},
      {"Paint",
       {"Canvas/TopBar/ExitButton", "Canvas/TopBar/LockButton",
        "Canvas/BottomBar/ChooseColorButton", "Canvas/BottomBar/CloseMenuButton"}},
  };
  for (Vec2 size : {Vec2(1024, 768), Vec2(1366, 1024)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(static_cast<int>(size.x)));
      AppDriver::Options o;
      o.settings.currentInterfaceType = interfaceType::complex;
      o.paint.currentSelectedImage = "trelvo00";
      o.settings.hasSeenZoomTutorial = true;
      o.scene = c.scene;
      o.mobile = true;
      o.width = static_cast<int>(size.x);
      o.height = static_cast<int>(size.y);
      AppDriver app(o);
      ASSERT_TRUE(app.ok());
      app.Frames(3);
      EXPECT_FALSE(app.engine().held()) << "a tablet in landscape is not held";
      const RectF canvas = app.Get<RectTransform>("Canvas")->ScreenRect();
      EXPECT_NEAR(canvas.w, size.y * 0.75f, 1.0f) << "the portrait column";
      EXPECT_NEAR(canvas.x + canvas.w / 2, size.x / 2, 1.0f) << "centred";
      for (const std::string& path : c.targets) {
        auto* rt = app.Get<RectTransform>(path);
        ASSERT_NE(rt, nullptr) << path;
        const RectF r = rt->ScreenRect();
        EXPECT_GE(r.w / mm, 9.0f) << path;
        EXPECT_GE(r.h / mm, 9.0f) << path;
        EXPECT_GE(r.x, canvas.x - 0.5f) << path << " inside the column";
        EXPECT_LE(r.xMax(), canvas.xMax() + 0.5f) << path << " inside the column";
      }
    }
  }
}

}  // namespace
}  // namespace vel
