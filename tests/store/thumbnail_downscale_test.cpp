// The thumbnail box filter: factors that fit the bounds, block means weighted by alpha, the
// short blocks at the right and top edges, and refusal of sizes that do not match.
#include "store/thumbnail_downscale.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel {
namespace {

TEST(ThumbnailDownscaleTest, TheFactorIsTheSmallestThatFitsBothBounds) {
  struct Case {
    int w, h, maxW, maxH, factor;
  };
  const Case cases[] = {
      {1024, 1285, 256, 322, 4},  // the saved picture: 256 x 322
      {1024, 1289, 256, 322, 5},  // one row more than 4 x 322 takes the next factor
      {100, 100, 256, 322, 1},    // already small: kept as it is
      {2000, 300, 256, 322, 8},   // the width decides
      {0, 10, 256, 322, 0},       // empty picture
      {10, 10, 0, 322, 0},        // no room
  };
  for (const Case& c : cases) {
    const int f = ThumbnailFactor(c.w, c.h, c.maxW, c.maxH);
    EXPECT_EQ(f, c.factor) << c.w << "x" << c.h;
    if (f > 0) {
      EXPECT_LE(ReducedSide(c.w, f), c.maxW);
      EXPECT_LE(ReducedSide(c.h, f), c.maxH);
    }
  }
}

TEST(ThumbnailDownscaleTest, BlocksAreAlphaWeightedMeansAndEdgeBlocksAreShort) {
  // 3 x 2, factor 2: output 2 x 1. The left block holds an opaque red, a transparent green
  // (its colour must not bleed in), an opaque red and a half-transparent blue; the right
  // block is the short last column, one opaque white and one transparent pixel.
  const std::vector<Rgba32> px = {
      {255, 0, 0, 255}, {0, 255, 0, 0},   {255, 255, 255, 255},  // row 0 (bottom)
      {255, 0, 0, 255}, {0, 0, 255, 128}, {9, 9, 9, 0},          // row 1
  };
  const std::vector<Rgba32> out = DownscaleBox(px, 3, 2, 2);
  ASSERT_EQ(out.size(), 2u);
  // Colour: (255*255*2 + 0) / (255*2 + 128) for red, 255*128 / 638 for blue; alpha the mean.
  EXPECT_EQ(out[0], (Rgba32{204, 0, 51, 160}));
  EXPECT_EQ(out[1], (Rgba32{255, 255, 255, 128}));

  // A fully transparent block is transparent black; one colour gives itself back.
  EXPECT_EQ(DownscaleBox(std::vector<Rgba32>(4, {7, 8, 9, 0}), 2, 2, 2)[0], (Rgba32{0, 0, 0, 0}));
  EXPECT_EQ(DownscaleBox(std::vector<Rgba32>(9, {7, 8, 9, 200}), 3, 3, 3)[0],
            (Rgba32{7, 8, 9, 200}));
}

TEST(ThumbnailDownscaleTest, RowsKeepTheirOrder) {
  // 1 x 4, factor 2: the bottom two rows make output row 0.
  const std::vector<Rgba32> px = {
      {10, 0, 0, 255}, {20, 0, 0, 255}, {200, 0, 0, 255}, {220, 0, 0, 255}};
  const std::vector<Rgba32> out = DownscaleBox(px, 1, 4, 2);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].r, 15);
  EXPECT_EQ(out[1].r, 210);
}

TEST(ThumbnailDownscaleTest, MismatchedOrEmptyInputGivesNothing) {
  const std::vector<Rgba32> px(6);
  EXPECT_TRUE(DownscaleBox(px, 2, 2, 1).empty());  // 6 pixels are not 2 x 2
  EXPECT_TRUE(DownscaleBox(px, 3, 2, 0).empty());
  EXPECT_TRUE(DownscaleBox(px, -3, -2, 1).empty());
  EXPECT_EQ(DownscaleBox(px, 3, 2, 1).size(), 6u);
}

}  // namespace
}  // namespace vel
