// The bucket's flood fill: the span kernel against the plain breadth-first reference, on
// hand-drawn line arts with known answers and on generated pictures, seeds and colours.
#include "painting/flood_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "reference/line_art_fixtures.h"
#include "reference/reference_fill.h"

namespace vel {
namespace {

using reference::LineArtFromRows;
using reference::Picture;
using reference::ReferenceBucket;

constexpr Rgba32 kRed{255, 0, 0, 255};

// The fill drawn as text (first string the top row): 'o' a painted pixel, otherwise the line
// art's own character.
std::vector<std::string> Render(const Picture& art, const std::vector<Rgba32>& colour,
                                const std::vector<std::string>& artRows) {
  std::vector<std::string> rows;
  for (int y = art.height - 1; y >= 0; --y) {
    std::string row = artRows[art.height - 1 - y];
    for (int x = 0; x < art.width; ++x) {
      if (colour[size_t(y) * art.width + x] == kRed) row[x] = 'o';
    }
    rows.push_back(row);
  }
  return rows;
}

struct FillCase {
  const char* name;
  std::vector<std::string> art;  // top row first
  PixelPos seed;                 // row counted from the bottom
  std::vector<std::string> expected;
};

TEST(FloodFill, HandDrawnCasesMatchTheBreadthFirstRules) {
  const std::vector<FillCase> cases = {
      {"bottom row and left column stay unfilled; top row and right column fill",
       {".....", ".....", ".....", "....."},
       {2, 2},
       {".oooo", ".oooo", ".oooo", "....."}},
      {"a diagonal line holds",
       {".....#", "....#.", "...#..", "..#...", ".#....", "#....."},
       {1, 3},
       {".oooo#", ".ooo#.", ".oo#..", ".o#...", ".#....", "#....."}},
      {"a one-pixel gap in a wall leaks",
       {"...#...", "...#...", ".......", "...#...", "...#..."},
       {1, 3},
       {".oo#ooo", ".oo#ooo", ".oooooo", ".oo#ooo", "...#..."}},
      {"a seed on a line fills the regions touching its neighbours, no further",
       {"...#.#.", "...#.#.", "...#.#.", "...#.#.", "...#.#."},
       {3, 2},
       {".oo#o#.", ".oo#o#.", ".oo#o#.", ".oo#o#.", "...#.#."}},
      {"an open seed walled in on all four sides paints nothing",
       {".....", "..#..", ".#.#.", "..#..", "....."},
       {2, 2},
       {".....", "..#..", ".#.#.", "..#..", "....."}},
      {"a seed in row 0 walks row 0 and climbs from it",
       {"......", "######", "..#...", "...#.."},
       {1, 0},
       {"......", "######", ".o#...", ".oo#.."}},
      {"an open seed in row 0 between two lines stays unpainted but climbs",
       {".....", ".....", ".#.#."},
       {2, 0},
       {".oooo", ".oooo", ".#.#."}},
      {"an open seed in column 0 between two lines stays unpainted but enters",
       {".....", "#....", ".....", "#....", "....."},
       {0, 2},
       {".oooo", "#oooo", ".oooo", "#oooo", "....."}},
      {"a seed on a line in row 0 walks both ways but stays unpainted",
       {"......", "......", "..#..."},
       {2, 0},
       {".ooooo", ".ooooo", ".o#ooo"}},
      {"a seed in column 0 walks column 0 and enters from it",
       {"#....", ".....", ".#...", ".....", "....."},
       {0, 3},
       {"#oooo", "ooooo", "o#ooo", "ooooo", "....."}},
      {"the corner seed walks row 0 and column 0 but is never painted",
       {"....", "....", "...."},
       {0, 0},
       {"oooo", "oooo", ".ooo"}},
      {"line-art alpha 2 is open, 3 is a line",
       {"..3..", "..2..", "..3..", "....."},
       {1, 2},
       {".o3oo", ".oooo", ".o3oo", "....."}},
      {"a one-pixel-wide picture walks its column only",
       {".", ".", "#", ".", "."},
       {0, 4},
       {"o", "o", "#", ".", "."}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    Picture art = LineArtFromRows(c.art);
    FillMap mask(art.pixels, art.width, art.height);
    std::vector<Rgba32> fast(art.pixels.size(), Rgba32(0, 0, 0, 0));
    FillResult r = FloodFill(mask, fast, c.seed.x, c.seed.y, kRed);
    EXPECT_EQ(Render(art, fast, c.art), c.expected);

    std::vector<Rgba> line, refPixels(art.pixels.size());
    for (const Rgba32& p : art.pixels) line.push_back(ToRgba(p));
    reference::ReferenceFillStats s = reference::ColorPixels(refPixels, line, art.width, art.height,
                                                             c.seed.x, c.seed.y, ToRgba(kRed));
    std::vector<Rgba32> refBytes;
    for (const Rgba& p : refPixels) refBytes.push_back(ToRgba32(p));
    EXPECT_EQ(Render(art, refBytes, c.art), c.expected);
    EXPECT_EQ(r.pixelsWritten, s.pixelsWritten);
    EXPECT_EQ(r.dirty, s.dirty);
  }
}

TEST(FloodFill, OpenThresholdIsExactInSinglePrecision) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(IsOpenAlpha(static_cast<uint8_t>(b)), b <= 2);
    // The byte mask and the float line art read from the same bytes agree.
    EXPECT_EQ(IsOpenAlpha(static_cast<uint8_t>(b)), IsOpenAlpha(b / 255.0f));
  }
  const float atThreshold = 0.01f;
  const float justAbove = std::nextafter(0.01f, 1.0f);
  EXPECT_TRUE(IsOpenAlpha(atThreshold));
  EXPECT_FALSE(IsOpenAlpha(justAbove));

  // A wall of alpha just above 0.01 with a gap of alpha exactly 0.01: the fill leaks through
  // the gap, in the float reference and in the mask built from floats.
  for (float gap : {atThreshold, justAbove}) {
    SCOPED_TRACE(gap);
    const int w = 5, h = 4;
    std::vector<Rgba> art(w * h, Rgba(0, 0, 0, 0));
    for (int y = 0; y < h; ++y) art[y * w + 2] = Rgba(0, 0, 0, justAbove);
    art[2 * w + 2].a = gap;
    FillMap mask = FillMap::FromFloat(art, w, h);
    std::vector<Rgba32> fast(w * h);
    FillResult r = FloodFill(mask, fast, 1, 2, kRed);
    std::vector<Rgba> ref(w * h);
    auto s = reference::ColorPixels(ref, art, w, h, 1, 2, ToRgba(kRed));
    bool leaked = fast[2 * w + 4] == kRed;
    EXPECT_EQ(leaked, gap == atThreshold);
    EXPECT_EQ(ToRgba32(ref[2 * w + 4]) == kRed, leaked);
    EXPECT_EQ(r.pixelsWritten, s.pixelsWritten);
  }
}

TEST(BucketSeed, FourRowsBelowThePointerColumnsClampedRowsNot) {
  const int W = 10, H = 20;
  // Row: ceil(H - y) - 4.
  EXPECT_EQ(BucketSeed({3, H - 6.0f}, W, H), (PixelPos{3, 2}));
  EXPECT_EQ(BucketSeed({3, H - 4.0f}, W, H), (PixelPos{3, 0}));
  EXPECT_EQ(BucketSeed({3, 0}, W, H), (PixelPos{3, H - 4}));
  // A release in the bottom four pixel rows (y in H-3..H) or below the picture: no seed.
  for (float y : {H - 3.0f, H - 1.0f, float(H), H + 7.0f}) {
    EXPECT_FALSE(BucketSeed({3, y}, W, H).has_value()) << y;
  }
  // Above the picture far enough that the row passes the top: no seed.
  EXPECT_FALSE(BucketSeed({3, -4.0f}, W, H).has_value());
  EXPECT_EQ(BucketSeed({3, -3.0f}, W, H), (PixelPos{3, H - 1}));
  // Columns: W (a release in the rightmost pixel column) and beyond -> W-1; below 0 -> 0.
  EXPECT_EQ(BucketSeed({float(W), 10}, W, H), (PixelPos{W - 1, 6}));
  EXPECT_EQ(BucketSeed({W + 40.0f, 10}, W, H), (PixelPos{W - 1, 6}));
  EXPECT_EQ(BucketSeed({0, 10}, W, H), (PixelPos{0, 6}));
  EXPECT_EQ(BucketSeed({-5, 10}, W, H), (PixelPos{0, 6}));
  EXPECT_EQ(BucketSeed({1e30f, 10}, W, H), (PixelPos{W - 1, 6}));
  EXPECT_FALSE(BucketSeed({std::nanf(""), 10}, W, H).has_value());
  EXPECT_FALSE(BucketSeed({3, std::nanf("")}, W, H).has_value());
}

TEST(BucketTap, ReleaseInTheRightmostColumnFillsThereAndReadsNoOtherRow) {
  // Two regions split by a wall at x=3; the seed column from a release on the right edge is W,
  // which must be read as (W-1, row), never as (0, row+1), the next pixel in memory.
  Picture art = LineArtFromRows({"...#..", "...#..", "...#..", "...#..", "...#..", "...#.."});
  const int W = art.width, H = art.height;
  FillMap mask(art.pixels, W, H);
  std::vector<Rgba32> colour(W * H, Rgba32(0, 0, 0, 0));
  const Rgba paint = ToRgba(kRed);

  // y = 0 gives seed row H - 4 = 2; y = -3 gives the top row H - 1, where the unclamped
  // index (H - 1) * W + W would lie past the end of the array.
  for (float y : {0.0f, -3.0f}) {
    std::fill(colour.begin(), colour.end(), Rgba32(0, 0, 0, 0));
    BucketTapResult r = BucketTap(mask, colour, {float(W), y}, paint);
    ASSERT_TRUE(r.seeded);
    EXPECT_EQ(r.seed.x, W - 1);
    EXPECT_FALSE(r.alreadyPainted);
    EXPECT_EQ(colour[2 * W + 5], kRed);                // right region filled
    EXPECT_EQ(colour[2 * W + 1], Rgba32(0, 0, 0, 0));  // left region not
  }

  // The pixel under the clamped seed already has the paint colour; the next pixel in memory
  // (column 0 of the row above) does not. The tap must see "already painted".
  std::fill(colour.begin(), colour.end(), Rgba32(0, 0, 0, 0));
  colour[2 * W + (W - 1)] = kRed;
  BucketTapResult r = BucketTap(mask, colour, {float(W), float(H - 6)}, paint);
  ASSERT_TRUE(r.seeded);
  EXPECT_EQ(r.seed, (PixelPos{W - 1, 2}));
  EXPECT_TRUE(r.alreadyPainted);
  EXPECT_EQ(r.fill.pixelsWritten, 0);
  EXPECT_TRUE(r.fill.dirty.empty());
}

TEST(BucketTap, AlreadyPaintedRegionIsLeftAloneAndThreeColoursBecomeOne) {
  Picture art = LineArtFromRows({"#######", "#.....#", "#.....#", "#.....#", "#######"});
  const int W = art.width, H = art.height;
  FillMap mask(art.pixels, W, H);
  // Inside: three brush colours (one translucent).
  std::vector<Rgba32> colour(W * H, Rgba32(255, 255, 255, 255));
  colour[1 * W + 1] = Rgba32(10, 200, 30, 255);
  colour[2 * W + 3] = Rgba32(0, 0, 255, 255);
  colour[3 * W + 5] = Rgba32(250, 250, 0, 77);
  const Rgba32 paint32(30, 60, 90, 140);
  const Rgba paint = ToRgba(paint32);
  // y = H - 6 gives the seed row ceil(H - y) - 4 = 2.
  Vec2 pos(3, float(H - 6));
  BucketTapResult r = BucketTap(mask, colour, pos, paint);
  ASSERT_TRUE(r.seeded);
  EXPECT_FALSE(r.alreadyPainted);
  EXPECT_EQ(r.clickedColor, ToRgba(Rgba32(0, 0, 255, 255)));
  EXPECT_EQ(r.fill.pixelsWritten, 15);
  EXPECT_EQ(r.fill.dirty, (RectInt{1, 1, 5, 3}));
  for (int y = 1; y <= 3; ++y) {
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(colour[y * W + x], paint32) << x << "," << y;
  }
  EXPECT_EQ(colour[0], Rgba32(255, 255, 255, 255));  // under the line: untouched

  // The same tap again: the seed has the paint colour, alpha included -> nothing written.
  std::vector<Rgba32> before = colour;
  r = BucketTap(mask, colour, pos, paint);
  EXPECT_TRUE(r.alreadyPainted);
  EXPECT_TRUE(r.fill.dirty.empty());
  EXPECT_EQ(colour, before);
  // Same colour with another alpha is a different colour.
  r = BucketTap(mask, colour, pos, ToRgba(Rgba32(30, 60, 90, 255)));
  EXPECT_FALSE(r.alreadyPainted);
  EXPECT_EQ(r.fill.pixelsWritten, 15);
}

// --- fast against reference on generated pictures ---

struct Scene {
  const char* name;
  Picture art;
};

std::vector<Rgba32> PaintedStart(int w, int h, uint32_t seed) {
  // A colour layer with three colours in patches and some translucent pixels, as brushes leave.
  std::mt19937 rng(seed);
  const Rgba32 colours[] = {{255, 255, 255, 255},
                            {200, 30, 30, 255},
                            {20, 90, 250, 255},
                            {10, 220, 40, 120},
                            {0, 0, 0, 0}};
  std::vector<Rgba32> c(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) c[size_t(y) * w + x] = colours[((x / 5) + (y / 4) + rng() % 2) % 5];
  }
  return c;
}

// The tap at seed pixel `seed` through the whole bucket path on both sides, compared.
void CompareTap(const char* what, ReferenceBucket& ref, std::vector<Rgba32>& refTexture,
                FillMap& mask, std::vector<Rgba32>& fast, PixelPos seed, Rgba32 paint32) {
  SCOPED_TRACE(::testing::Message() << what << " seed " << seed.x << "," << seed.y << " paint "
                                    << int(paint32.r) << "," << int(paint32.a));
  const int H = mask.height();
  // A pointer whose seed is `seed`: column ceil(x) = x, row ceil(H - y) - 4 = seed.y.
  Vec2 pos(float(seed.x), float(H - seed.y - 4));
  Rgba paint = ToRgba(paint32);
  ref.SetBucketColor(paint);
  bool refFilled = ref.Paint(pos, refTexture);
  BucketTapResult r = BucketTap(mask, fast, pos, paint);
  ASSERT_TRUE(r.seeded);
  EXPECT_EQ(r.seed, seed);
  EXPECT_EQ(!r.alreadyPainted, refFilled);
  EXPECT_EQ(r.clickedColor, ref.clickedColor);
  EXPECT_EQ(r.fill.pixelsWritten, ref.lastFill.pixelsWritten);
  EXPECT_EQ(r.fill.dirty, ref.lastFill.dirty);
  // The float result converted to bytes is the byte result, and the byte result read as floats
  // is exactly the float result.
  size_t mismatches = 0;
  for (size_t i = 0; i < fast.size(); ++i) {
    if (ToRgba32(ref.allImagesPixels[i]) != fast[i] || ToRgba(fast[i]) != ref.allImagesPixels[i]) {
      ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0u);
  if (refFilled) {
    EXPECT_EQ(refTexture, fast);
  }
}

TEST(FloodFill, MatchesTheReferenceOnGeneratedPictures) {
  const int W = 67, H = 53;
  std::vector<Scene> scenes = {
      {"random blobs", reference::RandomBlobs(W, H, 7)},
      {"random blobs 2", reference::RandomBlobs(W, H, 99)},
      {"concentric rings", reference::ConcentricRings(W, H, 6, 2)},
      {"maze", reference::Maze(W, H, 3)},
      {"cell grid", reference::CellGrid(W, H, 9, 2)},
      {"colouring page", reference::ColouringPage(W, H, 2)},
      {"open", Picture(W, H)},
  };
  const Rgba32 paints[] = {{255, 0, 0, 255},  {0, 128, 255, 255}, {30, 60, 90, 128},
                           {250, 250, 0, 1},  {0, 0, 0, 0},       {255, 255, 255, 255},
                           {200, 30, 30, 255}};
  for (const Scene& s : scenes) {
    SCOPED_TRACE(s.name);
    FillMap mask(s.art.pixels, W, H);
    std::vector<Rgba32> fast = PaintedStart(W, H, 5);
    ReferenceBucket ref;
    ref.Start(s.art.pixels, W, H);
    ref.Activate(fast);
    std::vector<Rgba32> refTexture = fast;

    std::vector<PixelPos> seeds = {
        {0, 0},  {5, 0},      {W - 1, 0},  {0, 7},         {0, H - 1},     {1, 1},         {9, 1},
        {1, 11}, {W - 1, 20}, {30, H - 1}, {W - 1, H - 1}, {W / 2, H / 2}, {W - 2, H - 2}, {2, 2}};
    // A seed on a line pixel, and one on an open pixel, wherever the picture has them.
    for (int i = 0; i < W * H; ++i) {
      if (!mask.IsOpen(i % W, i / W) && i % W > 0 && i / W > 0) {
        seeds.push_back({i % W, i / W});
        break;
      }
    }
    std::mt19937 rng(11);
    for (int k = 0; k < 40; ++k) seeds.push_back({int(rng() % W), int(rng() % H)});
    int n = 0;
    for (PixelPos seed : seeds) {
      CompareTap(s.name, ref, refTexture, mask, fast, seed, paints[n++ % 7]);
      // The same tap twice in a row: the second finds the colour already there.
      if (n % 5 == 0) {
        CompareTap(s.name, ref, refTexture, mask, fast, seed, paints[(n - 1) % 7]);
      }
    }
  }
}

TEST(FloodFill, GenerationCounterWrapsWithoutLosingTrack) {
  // Three regions. A is filled once, B for the rest of the fill numbers, then A right after the
  // numbers start again, and C, which was never filled: marks from before the reset must not
  // pass for marks of the current fill.
  Picture art = LineArtFromRows({"...#...#...", "...#...#...", "...#...#...", "..........."});
  const int W = art.width, H = art.height;
  FillMap mask(art.pixels, W, H);
  std::vector<Rgba32> fast(W * H);
  std::vector<Rgba> ref(W * H), line(W * H);
  for (int i = 0; i < W * H; ++i) line[i] = ToRgba(art.pixels[i]);
  const PixelPos a{1, 2}, b{5, 2}, c{9, 2};
  std::vector<PixelPos> order = {a};
  for (int k = 1; k < FillMap::kFillsPerReset; ++k) order.push_back(b);
  for (PixelPos p : {a, c, b, a, c}) order.push_back(p);
  int bad = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    Rgba32 paint(uint8_t(k), uint8_t(k >> 8), 7, 255);
    FillResult r = FloodFill(mask, fast, order[k].x, order[k].y, paint);
    auto s = reference::ColorPixels(ref, line, W, H, order[k].x, order[k].y, ToRgba(paint));
    bad += r.pixelsWritten != s.pixelsWritten || r.dirty != s.dirty;
  }
  for (int i = 0; i < W * H; ++i) bad += ToRgba32(ref[i]) != fast[i];
  EXPECT_EQ(bad, 0);
}

TEST(FloodFill, SeedsOutsideThePictureWriteNothing) {
  Picture art(4, 4);
  FillMap mask(art.pixels, 4, 4);
  std::vector<Rgba32> colour(16);
  EXPECT_EQ(FloodFill(mask, colour, -1, 2, kRed).pixelsWritten, 0);
  EXPECT_EQ(FloodFill(mask, colour, 4, 2, kRed).pixelsWritten, 0);
  EXPECT_EQ(FloodFill(mask, colour, 2, 4, kRed).pixelsWritten, 0);
  EXPECT_EQ(colour, std::vector<Rgba32>(16));
}

}  // namespace
}  // namespace vel
