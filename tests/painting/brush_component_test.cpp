// The brush on a small painting screen: which segments a press, a drag and a release stamp,
// move mode, the eraser, the picture's edge, and what each frame uploads.
//
// The expected pictures are made with the stamp kernels (tested on their own) from the
// segments the brush is meant to stamp, so these tests are about which segments those are.
#include <gtest/gtest.h>

#include <utility>

#include "painting/stamp_blend.h"
#include "tests/painting/paint_fixture.h"

namespace vel::painttest {
namespace {

constexpr Rgba32 kRed{238, 17, 34, 255};  // colour 0, active after the start
constexpr int kBrushTool = 4;             // stamp 15 + size 2
constexpr int kBrushStamp = 17;

using Segment = std::pair<Vec2, Vec2>;

std::vector<Rgba32> Stamped(std::vector<Rgba32> layer, const std::vector<Segment>& segments,
                            int stamp = kBrushStamp, Rgba32 tint = kRed, uint8_t alpha = 255) {
  const std::vector<Rgba32> tinted = TintedStamp(FixtureStamp(stamp), tint, alpha);
  for (const Segment& s : segments)
    StampSegment({layer, kW, kH}, {tinted, 4, 4}, s.first, s.second);
  return layer;
}

// The stroke point of a pointer on the centre of pixel (c, r).
Vec2 StrokePoint(int c, int r) {
  return {static_cast<float>(c + 1), static_cast<float>(r)};
}

TEST(BrushComponent, ATapStampsOnceOnTheRelease) {
  PaintScreen s;
  s.tools->OnSelectTool(kBrushTool);
  s.Press(PaintScreen::At(20, 10));
  s.Frames(3);
  EXPECT_EQ(LayerDiff(s.Layer(), WhiteLayer()), "") << "a still press paints nothing yet";
  s.Release(PaintScreen::At(20, 10));
  EXPECT_EQ(
      LayerDiff(s.Layer(), Stamped(WhiteLayer(), {{StrokePoint(20, 10), StrokePoint(20, 10)}})),
      "");
}

TEST(BrushComponent, ADragStartsFivePixelsFromThePressAndRepeatsItsLastSegmentOnRelease) {
  PaintScreen s;
  s.tools->OnSelectTool(kBrushTool);
  s.Press(PaintScreen::At(10, 10));
  for (int i = 1; i <= 10; ++i) s.MoveTo(PaintScreen::At(10 + i, 10));
  // Held back until the pointer is 5 screen pixels from the press: the first segment is the
  // one that reaches 5, from the point at 4.
  std::vector<Segment> segments;
  for (int i = 5; i <= 10; ++i)
    segments.push_back({StrokePoint(9 + i, 10), StrokePoint(10 + i, 10)});
  EXPECT_EQ(LayerDiff(s.Layer(), Stamped(WhiteLayer(), segments)), "");
  EXPECT_EQ(s.Pixel(12, 10), kWhite32) << "the stretch before the 5 pixels is not painted";
  // The release stamps the last held frame's segment once more.
  s.Release(PaintScreen::At(20, 10));
  segments.push_back(segments.back());
  EXPECT_EQ(LayerDiff(s.Layer(), Stamped(WhiteLayer(), segments)), "");
}

TEST(BrushComponent, TwoFingersRemoveTheStrokeInProgressForGood) {
  PaintScreen s({.mobile = true});
  s.tools->OnSelectTool(kBrushTool);
  auto finger = [&](int i) { return PaintScreen::At(10 + i, 10); };
  s.TouchDown(0, finger(0));
  s.Press(finger(0));
  for (int i = 1; i <= 10; ++i) {
    s.TouchMove(0, finger(i));
    s.MoveTo(finger(i));
  }
  ASSERT_NE(LayerDiff(s.Layer(), WhiteLayer()), "") << "the stroke is painted";
  s.TouchDown(1, PaintScreen::At(50, 40));
  s.Frames(2);  // the tools enter move mode; the brush then puts the committed copy back
  EXPECT_TRUE(s.tools->CanMove());
  EXPECT_EQ(LayerDiff(s.Layer(), WhiteLayer()), "");
  EXPECT_TRUE(s.layer().hasPendingUpload());
  s.TouchUp(0, finger(10));
  s.Release(finger(10));
  s.TouchUp(1, PaintScreen::At(50, 40));
  s.Frames(2);
  EXPECT_FALSE(s.tools->CanMove());
  EXPECT_EQ(LayerDiff(s.Layer(), WhiteLayer()), "") << "the release committed nothing";
  // A later stroke and move mode do not bring it back either.
  s.Tap(PaintScreen::At(40, 30));
  const std::vector<Rgba32> tap =
      Stamped(WhiteLayer(), {{StrokePoint(40, 30), StrokePoint(40, 30)}});
  EXPECT_EQ(LayerDiff(s.Layer(), tap), "");
  s.tools->OnPressMove();
  s.Frames(1);
  EXPECT_EQ(LayerDiff(s.Layer(), tap), "");
}

TEST(BrushComponent, TheEraserBlendsItsOwnStampUntintedAndUnscaled) {
  PaintScreen s;
  s.Tap(PaintScreen::At(50, 40));  // the bucket fills the top-right room red
  s.tools->ControlColorAlpha(100);
  s.tools->OnSelectTool(0);  // eraser: stamp 0 + size 2, opaque white
  s.Tap(PaintScreen::At(50, 40));
  std::vector<Rgba32> want = WithRoom(WhiteLayer(), kTopRight, kRed);
  want = WithRoom(want, {49, 38, 4, 4}, kWhite32);  // the footprint around (51, 40)
  EXPECT_EQ(LayerDiff(s.Layer(), want), "");
}

TEST(BrushComponent, AStampOverTheEdgeIsClippedAndKeepsItsPlace) {
  PaintScreen s;
  s.tools->OnSelectTool(kBrushTool);
  // Beside the bottom-left corner: stroke point (0, -1), footprint columns -2..1, rows -3..0.
  s.Tap(PaintScreen::At(-1, -1));
  const std::vector<Rgba32> tinted = TintedStamp(FixtureStamp(kBrushStamp), kRed, 255);
  std::vector<Rgba32> want = WhiteLayer();
  for (int x = 0; x <= 1; ++x)  // stamp column x + 2, stamp row 0 + 3
    want[static_cast<size_t>(x)] =
        BlendStampPixel(kWhite32, tinted[static_cast<size_t>(3 * 4 + x + 2)]);
  EXPECT_EQ(LayerDiff(s.Layer(), want), "");
}

TEST(BrushComponent, EachFrameUploadsWhatItChangedAndAnIdleFrameNothing) {
  PaintScreen s;
  s.tools->OnSelectTool(kBrushTool);
  s.TakeUpload();
  s.Frames(2);
  EXPECT_FALSE(s.layer().hasPendingUpload());
  s.Tap(PaintScreen::At(20, 10));
  std::optional<Texture::Upload> upload = s.layer().TakePendingUpload();
  ASSERT_TRUE(upload.has_value());
  EXPECT_FALSE(upload->full);
  EXPECT_EQ(upload->rect, (RectInt{19, 8, 4, 4}));  // the one stamp around (21, 10)
  s.Frames(2);
  EXPECT_FALSE(s.layer().hasPendingUpload());
}

// A press that painting did not see (it came down on a bar, where painting is off) starts its
// stroke where the pointer first may paint, not at the end of the stroke before.
TEST(BrushComponent, AStrokeWhosePressWasNotSeenStartsWhereThePointerIs) {
  PaintScreen s;
  s.tools->OnSelectTool(kBrushTool);
  s.Press(PaintScreen::At(10, 10));
  for (int i = 1; i <= 10; ++i) s.MoveTo(PaintScreen::At(10 + i, 10));
  s.Release(PaintScreen::At(20, 10));
  const std::vector<Rgba32> first = s.Layer();

  s.brush->SetCanPaint(false);  // the pointer is over a bar
  s.Press(PaintScreen::At(40, 32));
  s.MoveTo(PaintScreen::At(40, 30));
  s.brush->SetCanPaint(true);  // and leaves it, held
  for (int r = 29; r >= 16; --r) s.MoveTo(PaintScreen::At(40, r));
  s.Release(PaintScreen::At(40, 16));
  EXPECT_NE(s.Pixel(41, 20), kWhite32) << "the held stroke painted nothing";
  for (int c = 24; c <= 36; c += 4) {
    // The straight line from the first stroke's end (21, 10) to (41, 29).
    const int r = 10 + (c - 21) * 19 / 20;
    EXPECT_EQ(s.Pixel(c, r), first[static_cast<size_t>(r * kW + c)])
        << "a line joined the strokes at (" << c << ", " << r << ")";
  }
}

}  // namespace
}  // namespace vel::painttest
