// The undo snapshot: a restore gives back exactly the picture from before, whether the
// snapshot was taken in full or kept up to date from the changed rectangles.
#include "painting/pixel_snapshot.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "painting/flood_fill.h"
#include "painting/stamp_blend.h"
#include "reference/line_art_fixtures.h"
#include "reference/reference_snapshot.h"

namespace vel {
namespace {

std::vector<Rgba32> RandomLayer(int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Rgba32> c(size_t(w) * h);
  for (Rgba32& p : c) p = Rgba32(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng()));
  return c;
}

TEST(PixelSnapshot, FloatFormEqualsTheReferenceReadAndRestoreIsExact) {
  const int W = 23, H = 17;
  std::vector<Rgba32> layer = RandomLayer(W, H, 1);
  PixelSnapshot snap;
  EXPECT_FALSE(snap.has());
  snap.Take(layer, W, H);
  reference::ReferenceSnapshot ref;
  ref.Save(layer);
  std::vector<Rgba> floats;
  snap.ToRgba(floats);
  EXPECT_EQ(floats, ref.prevImageColors);
  EXPECT_EQ(std::vector<Rgba32>(snap.pixels32().begin(), snap.pixels32().end()),
            ref.prevImageColors32);
  EXPECT_EQ(snap.pixel(4, 9), ref.prevImageColors[9 * W + 4]);

  const std::vector<Rgba32> before = layer;
  layer[5] = Rgba32(1, 2, 3, 4);
  snap.NoteChanged({5, 0, 1, 1});
  EXPECT_EQ(snap.Restore(layer), (RectInt{5, 0, 1, 1}));
  EXPECT_EQ(layer, before);
  // Nothing changed since: nothing to write or upload.
  EXPECT_TRUE(snap.Restore(layer).empty());
  // Unmeasured writes: the restore copies everything.
  layer = RandomLayer(W, H, 2);
  snap.NoteAllChanged();
  EXPECT_EQ(snap.Restore(layer), (RectInt{0, 0, W, H}));
  EXPECT_EQ(layer, before);
}

TEST(PixelSnapshot, IncrementalSnapshotsFollowFillsAndStrokes) {
  // A session of fills and strokes, each preceded by a snapshot as the tools take them; after
  // each change an undo must give back the picture from just before it.
  const int W = 64, H = 48;
  reference::Picture art = reference::CellGrid(W, H, 11, 2);
  FillMap mask(art.pixels, W, H);
  std::vector<Rgba32> layer(W * H, Rgba32(255, 255, 255, 255));
  std::vector<Rgba32> stamp =
      TintedStamp(std::vector<Rgba32>(36, {0, 0, 0, 128}), {9, 90, 200, 0}, 255);
  PixelSnapshot snap;
  std::mt19937 rng(4);
  for (int step = 0; step < 200; ++step) {
    SCOPED_TRACE(step);
    snap.Take(layer, W, H);
    const std::vector<Rgba32> before = layer;
    RectInt changed;
    if (step % 2 == 0) {
      Rgba32 paint{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 255};
      changed = FloodFill(mask, layer, int(rng() % W), int(rng() % H), paint).dirty;
    } else {
      Vec2 a(float(rng() % W), float(rng() % H)), b(float(rng() % W), float(rng() % H));
      changed = StampSegment({layer, W, H}, {stamp, 6, 6}, a, b);
    }
    snap.NoteChanged(changed);
    if (step % 3 == 0) {  // undo this change
      RectInt written = snap.Restore(layer);
      EXPECT_EQ(written, changed);
      ASSERT_EQ(layer, before);
    }
    // The snapshot always holds the picture from before the last change.
    ASSERT_TRUE(std::equal(before.begin(), before.end(), snap.pixels32().begin()));
  }
}

TEST(PixelSnapshot, SizeChangesTakeInFullAndRefuseToRestore) {
  PixelSnapshot snap;
  std::vector<Rgba32> small = RandomLayer(4, 4, 3), big = RandomLayer(8, 4, 5);
  snap.Take(small, 4, 4);
  EXPECT_TRUE(snap.Restore(big).empty());  // other size: untouched
  EXPECT_EQ(big, RandomLayer(8, 4, 5));
  snap.Take(big, 8, 4);
  EXPECT_EQ(snap.width(), 8);
  EXPECT_TRUE(std::equal(big.begin(), big.end(), snap.pixels32().begin()));
}

TEST(CopyPixelRect, CopiesTheClippedRectangleOnly) {
  const int W = 6, H = 5;
  std::vector<Rgba32> src = RandomLayer(W, H, 8), dst(W * H);
  CopyPixelRect(src, dst, W, H, {4, 3, 10, 10});  // clipped to columns 4..5, rows 3..4
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      bool in = x >= 4 && y >= 3;
      EXPECT_EQ(dst[y * W + x], in ? src[y * W + x] : Rgba32()) << x << "," << y;
    }
  }
  CopyPixelRect(src, dst, W, H, {0, 1, W, 2});  // whole rows
  for (int i = W; i < 3 * W; ++i) EXPECT_EQ(dst[i], src[i]);
}

}  // namespace
}  // namespace vel
