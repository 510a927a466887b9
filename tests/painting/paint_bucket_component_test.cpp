// The paint bucket on a small painting screen: where a release fills, when it does not, and
// what it leaves for the undo and the upload.
#include <gtest/gtest.h>

#include "tests/painting/paint_fixture.h"

namespace vel::painttest {
namespace {

constexpr Rgba32 kRed{238, 17, 34, 255};  // colour 0 of every list, active after the start

TEST(PaintBucketComponent, AReleaseFillsTheRoomAroundTheSeedFourRowsBelowThePointer) {
  struct Case {
    const char* what;
    int c, r;  // the pixel under the pointer
    std::vector<RectInt> filled;
  };
  const Case cases[] = {
      // Seed (16, 23): the room below the line the pointer is just above.
      {"four rows below", 15, 27, {kBottomLeft}},
      {"in the room", 50, 40, {kTopRight}},
      // The rightmost pixel column converts to column W: the seed takes the nearest column.
      {"rightmost column", kW - 1, 40, {kTopRight}},
      // A seed row below the picture fills nothing.
      {"bottom four rows", 15, 3, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    PaintScreen s;
    s.TakeUpload();
    s.Press(PaintScreen::At(k.c, k.r));
    EXPECT_EQ(LayerDiff(s.Layer(), WhiteLayer()), "") << "nothing is filled on the press";
    s.Release(PaintScreen::At(k.c, k.r));
    std::vector<Rgba32> want = WhiteLayer();
    for (RectInt room : k.filled) want = WithRoom(want, room, kRed);
    EXPECT_EQ(LayerDiff(s.Layer(), want), "");
    // Only the filled room is uploaded.
    std::optional<Texture::Upload> upload = s.layer().TakePendingUpload();
    if (k.filled.empty()) {
      EXPECT_FALSE(upload.has_value());
    } else {
      ASSERT_TRUE(upload.has_value());
      EXPECT_FALSE(upload->full);
      EXPECT_EQ(upload->rect, k.filled[0]);
    }
    // Every release takes the undo snapshot, also one that fills nothing.
    EXPECT_TRUE(s.tools->topBar.undoBtn->interactable());
  }
}

TEST(PaintBucketComponent, TheFillFollowsTheReleaseNotThePress) {
  PaintScreen s;
  s.Press(PaintScreen::At(15, 10));
  s.MoveTo(PaintScreen::At(50, 40));
  s.Release(PaintScreen::At(50, 40));
  EXPECT_EQ(LayerDiff(s.Layer(), WithRoom(WhiteLayer(), kTopRight, kRed)), "");
}

TEST(PaintBucketComponent, NoFillWithTwoFingersInMoveModeWhilePaintingIsOffOrBesideThePicture) {
  struct Case {
    const char* what;
    interfaceType level;
    bool mobile;
    void (*before)(PaintScreen&);
    bool twoFingers;
    Vec2 at = PaintScreen::At(50, 40);
  };
  const Case cases[] = {
      // Two fingers at a level with zoom, before move mode has taken them.
      {"two fingers", interfaceType::complex, true, [](PaintScreen&) {}, true},
      {"move mode", interfaceType::complex, false, [](PaintScreen& s) { s.tools->OnPressMove(); },
       false},
      {"tool menu open (canPaint false)", interfaceType::complex, false,
       [](PaintScreen& s) { s.tools->OnPressChooseBrush(); }, false},
      {"beside the picture", interfaceType::complex, false, [](PaintScreen&) {}, false,
       PaintScreen::At(kW + 3, 40)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    PaintScreen s({.level = k.level, .mobile = k.mobile});
    k.before(s);
    const Vec2 p = k.at;
    if (k.twoFingers) {
      s.TouchDown(0, p);
      s.TouchDown(1, p + Vec2(20, 0));
      s.Press(p);
      s.TouchUp(0, p);
      s.Release(p);
      s.TouchUp(1, p + Vec2(20, 0));
      s.Frames(2);
    } else {
      s.Tap(p);
    }
    EXPECT_EQ(LayerDiff(s.Layer(), WhiteLayer()), "");
    EXPECT_FALSE(s.tools->topBar.undoBtn->interactable()) << "no snapshot without a fill attempt";
  }
}

// Without zoom two fingers are no gesture: a two-finger tap fills once, at the pointer's place.
TEST(PaintBucketComponent, ATwoFingerTapWithoutZoomFillsOnce) {
  PaintScreen s({.level = interfaceType::simple, .mobile = true});
  const Vec2 p = PaintScreen::At(50, 40);
  s.TouchDown(0, p);
  s.TouchDown(1, p + Vec2(20, 0));
  s.Press(p);
  s.TouchUp(0, p);
  s.Release(p);
  s.TouchUp(1, p + Vec2(20, 0));
  s.Frames(2);
  EXPECT_EQ(LayerDiff(s.Layer(), WithRoom(WhiteLayer(), kTopRight, kRed)), "");
}

TEST(PaintBucketComponent, AnAlreadyPaintedRoomChangesNothingButTakesTheSnapshot) {
  PaintScreen s;
  s.Tap(PaintScreen::At(50, 40));
  const std::vector<Rgba32> red = WithRoom(WhiteLayer(), kTopRight, kRed);
  ASSERT_EQ(LayerDiff(s.Layer(), red), "");
  s.tools->topBar.undoBtn->Click();
  ASSERT_FALSE(s.tools->topBar.undoBtn->interactable());
  s.Tap(PaintScreen::At(50, 40));  // red again
  s.TakeUpload();
  s.Tap(PaintScreen::At(50, 40));  // already red
  EXPECT_FALSE(s.layer().hasPendingUpload()) << "nothing changed, nothing to upload";
  EXPECT_TRUE(s.tools->topBar.undoBtn->interactable());
  // The snapshot is the red room, so undo keeps it.
  s.tools->topBar.undoBtn->Click();
  EXPECT_EQ(LayerDiff(s.Layer(), red), "");
}

}  // namespace
}  // namespace vel::painttest
