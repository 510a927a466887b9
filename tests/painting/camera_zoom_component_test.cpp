// The camera zoom on a small painting screen: the scroll wheel, two-finger zoom and pan (by the
// ratio of the finger distances, whatever the frame rate), resting fingers, and paint mode
// keeping the camera still.
#include <gtest/gtest.h>

#include <string>

#include "tests/painting/paint_fixture.h"

namespace vel::painttest {
namespace {

Vec3 CameraPosition(PaintScreen& s) {
  return s.camera->gameObject()->position();
}

// Two fingers `distance` apart about `centre`, horizontally.
void Fingers(PaintScreen& s, Vec2 centre, float distance, bool down = false) {
  const Vec2 a = centre - Vec2(distance / 2, 0), b = centre + Vec2(distance / 2, 0);
  if (down) {
    s.TouchDown(0, a);
    s.TouchDown(1, b);
  } else {
    s.TouchMove(0, a);
    s.TouchMove(1, b);
  }
  s.Frames(1);
}

void Lift(PaintScreen& s, Vec2 centre, float distance) {
  s.TouchUp(0, centre - Vec2(distance / 2, 0));
  s.TouchUp(1, centre + Vec2(distance / 2, 0));
  s.Frames(2);
}

TEST(CameraZoomComponent, AWheelStepInAtOneAndAHalfEndsAtOneAndMovesTwoThirdsOfTheWay) {
  PaintScreen s;
  s.tools->OnPressMove();
  s.camera->SetOrthographicSize(1.5f);
  const Vec2 pointer(120, 90);
  const Vec3 target = s.camera->ScreenToWorldPoint(Vec3(pointer.x, pointer.y, 0));
  const Vec3 before = CameraPosition(s);
  s.engine.input().PushPointerMove(pointer);
  s.engine.input().PushScroll(1);
  s.Frames(1);
  EXPECT_FLOAT_EQ(s.camera->orthographicSize(), 1.0f);
  const Vec3 after = CameraPosition(s);
  EXPECT_NEAR(after.x, before.x + (target.x - before.x) / 1.5f, 1e-5);
  EXPECT_NEAR(after.y, before.y + (target.y - before.y) / 1.5f, 1e-5);
  EXPECT_EQ(after.z, -10.0f);
  // A step out at size 1 moves the whole way back home.
  s.engine.input().PushScroll(-1);
  s.Frames(1);
  EXPECT_FLOAT_EQ(s.camera->orthographicSize(), 2.0f);
  EXPECT_NEAR(CameraPosition(s).x, 0.0f, 1e-5);
  EXPECT_NEAR(CameraPosition(s).y, 0.0f, 1e-5);
}

Vec3 WorldAt(PaintScreen& s, Vec2 screen) {
  return s.camera->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0));
}

// The zoom follows the ratio of the finger distances, so the same spread in 10, 20 or 40 frames
// (a pinch at 30, 60 or 120 frames a second) ends at the same size, and the picture point under
// the fingers' starting midpoint stays under their midpoint while it moves.
TEST(CameraZoomComponent, ThePinchFollowsTheDistanceRatioAtEveryFrameRate) {
  for (int steps : {10, 20, 40}) {
    SCOPED_TRACE(steps);
    PaintScreen s({.mobile = true});
    s.camera->SetOrthographicSize(5.25f);
    const Vec2 from(80, 60), to(90, 66);
    Fingers(s, from, 40, true);  // the tools enter move mode; the gesture's first frame
    ASSERT_TRUE(s.tools->CanMove());
    const Vec3 under = WorldAt(s, from);
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      Fingers(s, from + (to - from) * t, 40 + 40 * t);
    }
    EXPECT_NEAR(s.camera->orthographicSize(), 5.25f * 40 / 80, 1e-4);
    const Vec3 now = WorldAt(s, to);
    EXPECT_NEAR(now.x, under.x, 1e-4);
    EXPECT_NEAR(now.y, under.y, 1e-4);
    EXPECT_EQ(CameraPosition(s).z, -10.0f);
    Lift(s, to, 80);
    // On the first frame without fingers the gesture ends before paint mode returns.
    EXPECT_FALSE(s.tools->CanMove());
    EXPECT_FALSE(s.zoom->hasDefinedZoomPoint);
  }
}

TEST(CameraZoomComponent, ThePinchStopsAtTheLimitsAndTheWholePictureIsAtHome) {
  PaintScreen s({.mobile = true});
  s.camera->SetOrthographicSize(2.0f);
  s.camera->gameObject()->SetPosition({0.3f, 0.2f, -10});
  const Vec2 centre(80, 60);
  Fingers(s, centre, 20, true);
  Fingers(s, centre, 200);  // 10x: clamped to minZoom
  EXPECT_FLOAT_EQ(s.camera->orthographicSize(), 1.0f);
  Fingers(s, centre, 2);  // closing far: clamped to the home size, the camera at home
  EXPECT_FLOAT_EQ(s.camera->orthographicSize(), 5.25f);
  EXPECT_EQ(CameraPosition(s), CameraZoom::kHome);
  Lift(s, centre, 2);
}

TEST(CameraZoomComponent, FingersMovingTogetherPanBelowTheLargestSize) {
  for (float size : {3.0f, 5.25f}) {
    SCOPED_TRACE(size);
    PaintScreen s({.mobile = true});
    s.camera->SetOrthographicSize(size);
    Vec2 centre(60, 60);
    Fingers(s, centre, 40, true);
    const Vec3 under = WorldAt(s, centre);
    for (int i = 0; i < 4; ++i) {
      centre = centre + Vec2(10, 4);
      Fingers(s, centre, 40);
    }
    EXPECT_FLOAT_EQ(s.camera->orthographicSize(), size);
    if (size < 5.25f) {
      const Vec3 now = WorldAt(s, centre);
      EXPECT_NEAR(now.x, under.x, 1e-4) << "the picture follows the fingers";
      EXPECT_NEAR(now.y, under.y, 1e-4);
    } else {
      EXPECT_EQ(CameraPosition(s), CameraZoom::kHome) << "no panning at the home view";
    }
  }
}

// A finger resting (still for 0.3 s) takes no part: a second finger alone neither zooms nor
// enters move mode, and two moving fingers beside it pinch as usual.
TEST(CameraZoomComponent, ARestingFingerIsNotOneOfTheTwo) {
  PaintScreen s({.mobile = true});
  s.camera->SetOrthographicSize(5.25f);
  s.TouchDown(0, {10, 10});
  s.Hold(0.4);
  s.TouchDown(1, {80, 60});
  s.Frames(1);
  s.TouchMove(1, {100, 70});
  s.Frames(1);
  EXPECT_FALSE(s.tools->CanMove()) << "one resting finger and one moving one are no gesture";
  s.TouchDown(2, {60, 70});
  s.Frames(1);
  ASSERT_TRUE(s.tools->CanMove());
  s.TouchMove(1, {120, 70});
  s.TouchMove(2, {40, 70});
  s.Frames(1);
  EXPECT_NEAR(s.camera->orthographicSize(), 5.25f * 40 / 80, 1e-4);
}

TEST(CameraZoomComponent, PaintModeKeepsTheCameraStill) {
  {
    SCOPED_TRACE("wheel in paint mode");
    PaintScreen s;
    s.camera->SetOrthographicSize(3);
    s.engine.input().PushScroll(1);
    s.Frames(1);
    s.engine.input().PushScroll(-1);
    s.Frames(1);
    EXPECT_EQ(s.camera->orthographicSize(), 3.0f);
    EXPECT_EQ(CameraPosition(s), CameraZoom::kHome);
  }
  {
    SCOPED_TRACE("two fingers at a level without zoom");
    PaintScreen s({.level = interfaceType::simple, .mobile = true});
    s.camera->SetOrthographicSize(3);
    Fingers(s, {80, 60}, 20, true);
    for (float d : {40.0f, 60.0f, 80.0f}) Fingers(s, {80, 60}, d);
    EXPECT_FALSE(s.tools->CanMove());
    EXPECT_EQ(s.camera->orthographicSize(), 3.0f);
    EXPECT_EQ(CameraPosition(s), CameraZoom::kHome);
  }
}

// The most zoomed-out view keeps the width of a 9:16 screen: screens as wide or wider get the
// home size 5.25, narrower phones a larger one, so the picture is never cut at its sides.
TEST(CameraZoomComponent, TheHomeViewOfANarrowScreenIsAsWideAsOnNineBySixteen) {
  struct Case {
    int w, h;
    float home;
  };
  for (const Case& c :
       {Case{1080, 1920, 5.25f}, Case{768, 1024, 5.25f}, Case{1920, 1080, 5.25f},
        Case{1080, 2400, 5.25f * 2400 / 1920}, Case{1170, 2532, 0}, Case{0, 0, 5.25f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const float home = CameraZoom::HomeSizeFor(c.w, c.h);
    if (c.home > 0) {
      EXPECT_NEAR(home, c.home, 1e-4);
    }
    if (c.w > 0) {
      EXPECT_GE(home * c.w / c.h, CameraZoom::kHomeHalfWidth - 1e-4) << "as wide as on 9:16";
    }
  }

  // It follows the screen: a camera at home moves to the new home, a zoomed-in one stays.
  PaintScreen s;
  s.camera->SetOrthographicSize(5.25f);
  s.camera->gameObject()->SetPosition({0.3f, 0.2f, -10});
  s.engine.input().SetScreenSize(1080, 2400);
  s.Frames(1);
  EXPECT_NEAR(s.camera->orthographicSize(), 6.5625f, 1e-4);
  EXPECT_NEAR(s.zoom->maxZoom, 6.5625f, 1e-4);
  EXPECT_EQ(CameraPosition(s), CameraZoom::kHome);
  s.camera->SetOrthographicSize(2);
  s.engine.input().SetScreenSize(1080, 1920);
  s.Frames(1);
  EXPECT_FLOAT_EQ(s.camera->orthographicSize(), 2.0f);
  EXPECT_FLOAT_EQ(s.zoom->maxZoom, 5.25f);
}

}  // namespace
}  // namespace vel::painttest
