// Brush kernels: stamp tint, stamp centres along a segment and the stamp blend, against fixed
// answers and against the plain reference brush.
#include "painting/stamp_blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "painting/stroke_path.h"
#include "reference/reference_brush.h"

namespace vel {
namespace {

using reference::ReferenceBrush;

TEST(TintStamp, ReplacesColoursAndScalesAlphaInSinglePrecision) {
  const std::vector<Rgba32> stamp = {
      {1, 2, 3, 0}, {9, 9, 9, 1}, {200, 0, 0, 85}, {0, 200, 0, 128}, {0, 0, 200, 255}};
  // tint.a is ignored; alpha 0 gives transparent black whatever the colour was.
  EXPECT_EQ(
      TintedStamp(stamp, Rgba32(10, 20, 30, 99), 255),
      (std::vector<Rgba32>{
          {0, 0, 0, 0}, {10, 20, 30, 1}, {10, 20, 30, 85}, {10, 20, 30, 128}, {10, 20, 30, 255}}));
  // ceil(currentAlpha / 255 * A) in floats: 9/255*85 is 3.0000002 there, so 4 (not 3).
  struct Case {
    uint8_t current, stampAlpha, expected;
  };
  for (Case c : {Case{9, 85, 4}, Case{17, 45, 4}, Case{128, 255, 128}, Case{128, 128, 65},
                 Case{100, 200, 79}, Case{0, 255, 0}, Case{1, 1, 1}, Case{255, 128, 128}}) {
    EXPECT_EQ(TintAlpha(c.current, c.stampAlpha), c.expected)
        << int(c.current) << " " << int(c.stampAlpha);
  }
  // Every pair agrees with the reference brush's tint.
  std::vector<Rgba32> all(256);
  for (int a = 0; a < 256; ++a) all[a] = Rgba32(5, 6, 7, uint8_t(a));
  ReferenceBrush ref;
  ref.SetStamp(all, 16, 16);
  for (int current = 0; current < 256; ++current) {
    ref.SetBrushColor(Rgba32(40, 50, 60, 0), uint8_t(current));
    ASSERT_EQ(TintedStamp(all, Rgba32(40, 50, 60, 0), uint8_t(current)), ref.allBrushColors)
        << current;
  }
}

TEST(StampPoints, SpacingCountAndEnds) {
  // Length 0: one stamp at the start (step = 1/0 = infinity).
  EXPECT_EQ(StampPoints({7.5f, 3}, {7.5f, 3}, 32), (std::vector<Vec2>{{7.5f, 3}}));
  // Length 32 with a 32-px stamp: step exactly 1/4, five stamps 8 px apart, both ends included.
  EXPECT_EQ(StampPoints({0, 0}, {32, 0}, 32),
            (std::vector<Vec2>{{0, 0}, {8, 0}, {16, 0}, {24, 0}, {32, 0}}));
  // 40 px (one fast frame): step 0.2, six stamps; the float sum reaches exactly 1.
  EXPECT_EQ(StampPoints({100, 50}, {100, 90}, 32).size(), 6u);
  // 100 px: step 0.08, 13 stamps, the last before the end.
  std::vector<Vec2> p = StampPoints({0, 0}, {60, 80}, 32);
  ASSERT_EQ(p.size(), 13u);
  EXPECT_EQ(p.front(), Vec2(0, 0));
  for (size_t i = 1; i < p.size(); ++i) EXPECT_NEAR(Vec2::Distance(p[i - 1], p[i]), 8.0f, 1e-3f);
  EXPECT_LT(Vec2::Distance(p.back(), {60, 80}), 8.0f);
  EXPECT_LE(p.back().x, 60.0f);
  // No stamp width, no stamps; a segment too long for the step to move t still ends.
  EXPECT_TRUE(StampPoints({0, 0}, {10, 0}, 0).empty());
  int n = ForEachStampPoint({0, 0}, {1e12f, 0}, 1, [](Vec2) {});
  EXPECT_GT(n, 1);
}

TEST(BlendStamp, PixelRule) {
  // The worked example: stamp alpha 128 tinted black at full alpha over opaque white.
  std::vector<Rgba32> stamp =
      TintedStamp(std::vector<Rgba32>(4, {9, 9, 9, 128}), {0, 0, 0, 255}, 255);
  EXPECT_EQ(BlendStampPixel({255, 255, 255, 255}, stamp[0]), Rgba32(127, 127, 127, 255));
  // A transparent picture pixel takes the stamp's alpha; any other ends opaque, also under a
  // stamp pixel of alpha 0, which keeps the colour.
  EXPECT_EQ(BlendStampPixel({50, 60, 70, 0}, {200, 100, 0, 77}), Rgba32(95, 72, 48, 77));
  EXPECT_EQ(BlendStampPixel({50, 60, 70, 100}, {0, 0, 0, 0}), Rgba32(50, 60, 70, 255));
  EXPECT_EQ(BlendStampPixel({50, 60, 70, 0}, {0, 0, 0, 0}), Rgba32(50, 60, 70, 0));
  // The divide by 255 is exact for every stamp alpha, stamp channel and picture channel.
  int bad = 0;
  for (int a = 0; a < 256; ++a) {
    for (int s = 0; s < 256; ++s) {
      for (int p = 0; p < 256; ++p) {
        Rgba32 out =
            BlendStampPixel(Rgba32(uint8_t(p), 0, 0, 1), Rgba32(uint8_t(s), 0, 0, uint8_t(a)));
        bad += out.r != (a * s + (255 - a) * p) / 255;
      }
    }
  }
  EXPECT_EQ(bad, 0);
}

TEST(BlendStamp, FootprintTruncatesTowardZeroAndOddSizesLoseALine) {
  // 5 x 3 at (10.7, 20.2): columns 8..11 (w - 1 = 4 of them), rows 19..20 (h - 1 = 2).
  EXPECT_EQ(StampFootprint({10.7f, 20.2f}, 5, 3), (RectInt{8, 19, 4, 2}));
  EXPECT_EQ(StampFootprint({10.7f, 20.2f}, 4, 4), (RectInt{8, 18, 4, 4}));
  // Toward zero, not down: -0.5 -> 0, -1.7 -> -1.
  EXPECT_EQ(StampFootprint({-0.5f, -1.7f}, 4, 4), (RectInt{-2, -3, 4, 4}));
  EXPECT_TRUE(StampFootprint({std::nanf(""), 0}, 4, 4).empty());
  EXPECT_TRUE(StampFootprint({1e20f, 0}, 4, 4).empty());
}

TEST(BlendStamp, ClippedStampPixelsLandAtTheirOwnPlace) {
  const int W = 12, H = 9, sw = 7, sh = 5;
  // Opaque stamp whose pixel (j, k) carries (j, k) in red and green: the blend copies it.
  std::vector<Rgba32> stamp(sw * sh);
  for (int k = 0; k < sh; ++k) {
    for (int j = 0; j < sw; ++j) stamp[k * sw + j] = Rgba32(uint8_t(j), uint8_t(k), 200, 255);
  }
  const Rgba32 blank(255, 255, 255, 255);
  for (Vec2 c : {Vec2(0, 0), Vec2(11.9f, 8.9f), Vec2(1, 8), Vec2(11, 0), Vec2(5, 4), Vec2(-3, 4),
                 Vec2(14, 4), Vec2(6, -2), Vec2(6, 11), Vec2(-20, -20)}) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    std::vector<Rgba32> pic(W * H, blank);
    RectInt r = BlendStamp({pic, W, H}, {stamp, sw, sh}, c);
    RectInt foot = StampFootprint(c, sw, sh);
    EXPECT_EQ(r, RectInt::Clip(foot, W, H));
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        bool inside = x >= foot.x && x < foot.x + foot.w && y >= foot.y && y < foot.y + foot.h;
        Rgba32 want = inside ? Rgba32(uint8_t(x - foot.x), uint8_t(y - foot.y), 200, 255) : blank;
        ASSERT_EQ(pic[y * W + x], want) << x << "," << y;
      }
    }
  }
}

TEST(StampSegment, MatchesTheReferenceBrush) {
  std::mt19937 rng(21);
  auto below = [&](int n) { return int(rng() % uint32_t(n)); };
  const int W = 41, H = 29;
  int segments = 0;
  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE(trial);
    // A picture with transparent, translucent and opaque pixels.
    std::vector<Rgba32> pic(W * H);
    for (Rgba32& p : pic) {
      const uint8_t alphas[] = {0, 0, 40, 255, 255};
      p = Rgba32(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), alphas[below(5)]);
    }
    int sw = 1 + below(12), sh = 1 + below(12);
    std::vector<Rgba32> raw(sw * sh);
    for (Rgba32& s : raw) {
      const uint8_t alphas[] = {0, 1, 128, 200, 255};
      s = Rgba32(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), alphas[below(5)]);
    }
    ReferenceBrush ref;
    ref.Activate(pic, W, H);
    ref.SetStamp(raw, sw, sh);
    // Tinted, or the eraser's untinted stamp.
    bool eraser = trial % 4 == 0;
    Rgba32 tint{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 255};
    uint8_t alpha = trial % 3 == 0 ? 255 : uint8_t(rng());
    std::vector<Rgba32> stamp = eraser ? raw : TintedStamp(raw, tint, alpha);
    if (eraser) {
      ref.UseStampUntinted();
    } else {
      ref.SetBrushColor(tint, alpha);
    }
    ASSERT_EQ(stamp, ref.allBrushColors);

    std::vector<Rgba32> fast = pic;
    for (int s = 0; s < 4; ++s) {
      Vec2 a(float(below(W + 20) - 10) + 0.25f * below(4), float(below(H + 20) - 10));
      Vec2 b = s == 3 ? a : Vec2(float(below(W + 20) - 10), float(below(H + 20) - 10) + 0.5f);
      int before = ref.stampsPlaced;
      ref.ColourBetween(a, b);
      std::vector<Rgba32> prev = fast;
      RectInt dirty = StampSegment({fast, W, H}, {stamp, sw, sh}, a, b);
      EXPECT_EQ(int(StampPoints(a, b, sw).size()), ref.stampsPlaced - before);
      // The rectangle is the union of the clipped footprints and holds every change.
      RectInt want;
      for (Vec2 p : StampPoints(a, b, sw)) {
        want = RectInt::Union(want, RectInt::Clip(StampFootprint(p, sw, sh), W, H));
      }
      EXPECT_EQ(dirty, want);
      for (int i = 0; i < W * H; ++i) {
        if (fast[i] != prev[i]) {
          int x = i % W, y = i / W;
          EXPECT_TRUE(x >= dirty.x && x < dirty.x + dirty.w && y >= dirty.y &&
                      y < dirty.y + dirty.h);
        }
      }
      ++segments;
    }
    ASSERT_EQ(fast, ref.allImageColors);
  }
  EXPECT_EQ(segments, 240);
}

TEST(StampSegment, OffThePictureWritesNothing) {
  std::vector<Rgba32> pic(16, Rgba32(1, 2, 3, 4));
  std::vector<Rgba32> stamp(9, Rgba32(200, 0, 0, 255));
  RectInt r = StampSegment({pic, 4, 4}, {stamp, 3, 3}, {-10, -10}, {-10, 30});
  EXPECT_TRUE(r.empty());
  EXPECT_EQ(pic, std::vector<Rgba32>(16, Rgba32(1, 2, 3, 4)));
}

}  // namespace
}  // namespace vel
