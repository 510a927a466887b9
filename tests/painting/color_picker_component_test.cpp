// The colour picker on a small painting screen: the one-second hold, the ring, what cannot be
// picked, the levels without it, movement, and the release that ends a pick.
#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"
#include "tests/painting/paint_fixture.h"

namespace vel::painttest {
namespace {

// Each test builds its own PaintScreen, so no pick, ring or paint carries over. Most put a known
// colour under the pointer with PaintRoom, then drive press, hold, move and release, and read the
// active colour, the ring or the layer. Since kRed is active at the start, finding it afterwards
// means that nothing was picked.
constexpr Rgba32 kRed{238, 17, 34, 255};   // colour 0, active after the start
constexpr Rgba32 kSky{51, 204, 255, 255};  // colour 66 of the 120
constexpr int kSkyId = 66;

// Writes straight into the layer's pixels, with no tool involved. There is no clipping, so the
// room must lie wholly inside the layer.
void PaintRoom(PaintScreen& s, RectInt room, Rgba32 c) {
  for (int y = room.y; y < room.y + room.h; ++y)
    for (int x = room.x; x < room.x + room.w; ++x) s.layer().data()[y * kW + x] = c;
}

Vec2 RingCentre(PaintScreen& s) {
  RectF r = s.ring->GetComponent<RectTransform>()->ScreenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

TEST(ColorPickerComponent, AOneSecondHoldPicksAndShowsTheRingAboveThePointerForASecond) {
  PaintScreen s;
  PaintRoom(s, kTopRight, kSky);
  const Vec2 p = PaintScreen::At(50, 40);
  s.Press(p);
  s.Hold(0.9);
  EXPECT_EQ(s.tools->ActiveColor(), kRed);
  s.Hold(0.1);
  EXPECT_EQ(s.tools->ActiveColor(), kSky);
  EXPECT_TRUE(s.ring->activeSelf());
  EXPECT_EQ(RingCentre(s), p + Vec2(0, 150)) << "150 screen pixels above, at canvas scale 2";
  EXPECT_TRUE(s.Check(kSkyId)->activeSelf()) << "a listed colour gets its check mark";
  EXPECT_FALSE(s.Check(0)->activeSelf());
  // Counted from the pick: 0.9 s keeps the ring up, and the further 0.15 s makes 1.05 s, just past
  // its second.
  s.Hold(0.9);
  EXPECT_TRUE(s.ring->activeSelf());
  s.Hold(0.15);
  EXPECT_FALSE(s.ring->activeSelf());
  EXPECT_EQ(s.tools->ActiveColor(), kSky) << "one pick per press";
}

TEST(ColorPickerComponent, WhiteAndTransparentPickNothingAndTranslucentIsPickedOpaque) {
  struct Case {
    Rgba32 pixel;
    Rgba32 active;  // after the hold
  };
  // Alpha 0 picks nothing even when the pixel has a colour, as in {200, 30, 30, 0}. Alpha 128 is
  // picked, but becomes 255.
  const Case cases[] = {
      {kWhite32, kRed},
      {{0, 0, 0, 0}, kRed},
      {{200, 30, 30, 0}, kRed},
      {{200, 30, 30, 128}, {200, 30, 30, 255}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::PrintToString(k.pixel));
    PaintScreen s;
    PaintRoom(s, kTopRight, k.pixel);
    s.Press(PaintScreen::At(50, 40));
    s.Hold(1.5);
    EXPECT_EQ(s.tools->ActiveColor(), k.active);
    // The ring must agree with the pick: kRed still active means no pick, so no ring.
    EXPECT_EQ(s.ring->activeSelf(), !(k.active == kRed));
  }
}

TEST(ColorPickerComponent, NothingIsPickedAtTheTwoSimplestLevels) {
  for (interfaceType level : {interfaceType::simplest, interfaceType::simple}) {
    SCOPED_TRACE(static_cast<int>(level));
    PaintScreen s({.level = level});
    PaintRoom(s, kTopRight, kSky);
    s.Press(PaintScreen::At(50, 40));
    // Half a second longer than a pick needs, so only the level can be what prevents it.
    s.Hold(1.5);
    EXPECT_EQ(s.tools->ActiveColor(), kRed);
    EXPECT_FALSE(s.ring->activeSelf());
  }
}

TEST(ColorPickerComponent, AMoveOfMoreThanFivePixelsInOneFrameEndsTheWait) {
  for (float step : {5.0f, 6.0f}) {
    SCOPED_TRACE(step);
    PaintScreen s;
    PaintRoom(s, kTopRight, kSky);
    s.Press(PaintScreen::At(40, 40));
    s.Hold(0.5);
    // A step of exactly 5 still counts as holding still, and 0.5 + 0.6 = 1.1 s completes the pick.
    // After a step of 6, even a wait restarted at the move would have only 0.6 s.
    s.MoveTo(PaintScreen::At(40, 40) + Vec2(step, 0));
    s.Hold(0.6);
    EXPECT_EQ(s.tools->ActiveColor(), step > 5 ? kRed : kSky);
  }
}

TEST(ColorPickerComponent, TheBucketSkipsTheReleaseWithinASecondOfAPickAndFillsAfter) {
  for (double wait : {0.2, 1.2}) {
    SCOPED_TRACE(wait);
    PaintScreen s;
    PaintRoom(s, kTopRight, kSky);
    s.Press(PaintScreen::At(50, 40));
    s.Hold(1.0);
    ASSERT_EQ(s.tools->ActiveColor(), kSky);
    s.MoveTo(PaintScreen::At(15, 10));  // over the bottom-left room
    s.Hold(wait);
    s.Release(PaintScreen::At(15, 10));
    std::vector<Rgba32> want = WithRoom(WhiteLayer(), kTopRight, kSky);
    // Released 0.2 s after the pick, the bottom-left room stays white; after 1.2 s it fills with
    // the picked kSky.
    if (wait > 1) want = WithRoom(want, kBottomLeft, kSky);
    EXPECT_EQ(LayerDiff(s.Layer(), want), "");
    // Either way the next release fills.
    s.Tap(PaintScreen::At(15, 10));
    EXPECT_EQ(LayerDiff(s.Layer(), WithRoom(want, kBottomLeft, kSky)), "");
  }
}

TEST(ColorPickerComponent, APickWithABrushLeavesNoMark) {
  PaintScreen s;
  PaintRoom(s, kTopRight, kSky);
  s.tools->OnSelectTool(4);
  // Taken after the room is painted, so any difference at the end comes from the press, the drag
  // or the release.
  const std::vector<Rgba32> before = s.Layer();
  s.Press(PaintScreen::At(50, 40));
  s.Hold(1.0);
  ASSERT_EQ(s.tools->ActiveColor(), kSky);
  // Released over white, where a stamp of the picked colour would show.
  for (int i = 1; i <= 5; ++i) s.MoveTo(PaintScreen::At(50 - 7 * i, 40 - 6 * i));
  // The last step, i = 5, already reached 50 - 35 = 15 and 40 - 30 = 10, so the release adds no
  // movement.
  s.Release(PaintScreen::At(15, 10));
  s.Frames(1);
  EXPECT_EQ(LayerDiff(s.Layer(), before), "");
}

}  // namespace
}  // namespace vel::painttest
