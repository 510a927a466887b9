// The Picture model on its own: the pointer mapping's corners, the changed rectangle's upload
// and the undo snapshot's count of changes, and a line art of another size.
#include "painting/picture.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

constexpr Rgba32 kWhite{255, 255, 255, 255};
constexpr Rgba32 kRed{238, 17, 34, 255};

std::shared_ptr<Texture> Layer(int w, int h) {
  auto t = Texture::Create(w, h);
  for (size_t i = 0; i < t->pixelCount(); ++i) t->data()[i] = kWhite;
  (void)t->TakePendingUpload();
  return t;
}

TEST(Picture, TheMappingPutsTheCornersOnZeroAndTheSize) {
  // A 64 x 48 picture drawn 128 x 96 screen pixels from (10, 20) (screen y up): top-left
  // corner (10, 116), right edge x 138, bottom edge y 20.
  const Vec3 p0(10, 116, 0), p1(138, 116, 0), p2(10, 20, 0);
  struct Case {
    Vec2 screen, picture;
  };
  for (const Case& k : {Case{{10, 116}, {0, 0}}, Case{{138, 20}, {64, 48}},
                        Case{{11, 115}, {1, 1}},  // ceiling: any part of a pixel counts
                        Case{{0, 126}, {-5, -5}}}) {
    const Vec2 got = ScreenToPicture(k.screen, p0, p1, p2, 64, 48);
    EXPECT_EQ(got.x, k.picture.x) << k.screen.x << "," << k.screen.y;
    EXPECT_EQ(got.y, k.picture.y) << k.screen.x << "," << k.screen.y;
  }
}

TEST(Picture, UploadHandsOnWhatWasWrittenOnceAndCountsIt) {
  Picture picture;
  auto layer = Layer(8, 6);
  picture.SetLayers(layer, layer.get());
  picture.TakeSnapshot();
  EXPECT_TRUE(picture.Upload().empty()) << "nothing written, nothing uploaded";
  EXPECT_EQ(picture.changeCount(), 0u);

  picture.pixels()[0] = kRed;
  picture.pixels()[8 * 5 + 7] = kRed;
  picture.Written({0, 0, 1, 1});
  picture.Written({7, 5, 1, 1});
  const RectInt up = picture.Upload();
  EXPECT_EQ(up.x, 0);
  EXPECT_EQ(up.y, 0);
  EXPECT_EQ(up.w, 8);
  EXPECT_EQ(up.h, 6);
  EXPECT_EQ(picture.changeCount(), 1u);
  auto pending = layer->TakePendingUpload();
  ASSERT_TRUE(pending.has_value());
  EXPECT_EQ(pending->rect.w, 8);
  EXPECT_TRUE(picture.Upload().empty()) << "an upload clears the changed rectangle";

  // Undo: the white layer comes back, uploaded, and counts as a change; a second restore of
  // the same snapshot changes nothing more.
  const RectInt restored = picture.RestoreSnapshot();
  EXPECT_FALSE(restored.empty());
  EXPECT_EQ(picture.pixels()[0], kWhite);
  EXPECT_EQ(picture.pixels()[8 * 5 + 7], kWhite);
  EXPECT_EQ(picture.changeCount(), 2u);
  EXPECT_TRUE(layer->hasPendingUpload());
  EXPECT_TRUE(picture.RestoreSnapshot().empty());
  EXPECT_EQ(picture.changeCount(), 2u);
}

TEST(Picture, ALineArtOfAnotherSizeLeavesTheMaskEmpty) {
  Picture picture;
  auto layer = Layer(8, 6);
  auto lines = Layer(10, 6);
  picture.SetLayers(layer, lines.get());
  EXPECT_TRUE(picture.has());
  EXPECT_TRUE(picture.mask().empty());
  picture.SetLayers(layer, layer.get());
  EXPECT_FALSE(picture.mask().empty());
  // Without layers nothing is there to write or restore.
  Picture none;
  EXPECT_FALSE(none.has());
  EXPECT_TRUE(none.pixels().empty());
  none.TakeSnapshot();
  EXPECT_TRUE(none.RestoreSnapshot().empty());
}

}  // namespace
}  // namespace vel
