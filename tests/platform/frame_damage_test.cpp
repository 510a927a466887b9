// What changed between two frames' draw lists: unchanged lists damage nothing; a moved,
// retinted, added or removed draw damages where it was and where it is; a draw whose texels
// changed by one upload since the last frame damages only where those texels show; and the
// rectangles come merged, inside the screen.
#include "platform/render/frame_damage.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

DamageDraw At(int x, int y, int w, int h, uint64_t version = 1) {
  DamageDraw d;
  d.texture = 0x1000;
  d.dest = RectF{float(x), float(y), float(w), float(h)};
  d.area = RectInt{x, y, w, h};
  d.version = version;
  return d;
}

int64_t Pixels(const std::vector<RectInt>& rs) {
  int64_t n = 0;
  for (const RectInt& r : rs) n += int64_t(r.w) * r.h;
  return n;
}

TEST(FrameDamage, OnlyWhatDiffersBetweenTheFramesIsRedrawn) {
  const DamageDraw a = At(0, 0, 100, 100), b = At(500, 500, 50, 50), c = At(300, 0, 10, 10);
  DamageDraw moved = b;
  moved.dest.x += 20;
  moved.area.x += 20;
  DamageDraw retinted = b;
  retinted.tint = 7;
  DamageDraw painted = a;  // one upload of texels 10..19 x 10..19 since version 1
  painted.version = 2;
  painted.since = 1;
  painted.changed = RectInt{10, 10, 10, 10};
  DamageDraw repainted = painted;  // two uploads since: all of it
  repainted.since = 5;
  struct Case {
    const char* what;
    std::vector<DamageDraw> before, now;
    int64_t pixels;
  };
  const Case cases[] = {
      {"nothing changed", {a, b}, {a, b}, 0},
      {"a draw moved", {a, b}, {a, moved}, 70 * 50},
      {"a draw's tint changed", {a, b}, {a, retinted}, 50 * 50},
      {"a draw was added in the middle", {a, b}, {a, c, b}, 10 * 10},
      {"a draw went", {a, c, b}, {a, b}, 10 * 10},
      {"texels changed by one upload", {a, b}, {painted, b}, 10 * 10},
      {"texels changed by more than one", {a, b}, {repainted, b}, 100 * 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Pixels(DamagedAreas(c.before, c.now, 1000, 1000)), c.pixels);
  }
}

TEST(FrameDamage, AreasAreMergedAndKeptInsideTheScreen) {
  // Overlapping ones become one; far ones stay apart; off-screen parts go.
  const std::vector<RectInt> merged =
      MergeAreas({{0, 0, 100, 100}, {50, 50, 100, 100}, {800, 800, 50, 50}, {-20, 900, 40, 40}},
                 1000, 1000, 6);
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[0], (RectInt{0, 0, 150, 150}));
  EXPECT_EQ(merged[1], (RectInt{800, 800, 50, 50}));
  EXPECT_EQ(merged[2], (RectInt{0, 900, 20, 40}));
  // Too many: the nearest are joined until few enough remain, none overlapping.
  std::vector<RectInt> many;
  for (int i = 0; i < 10; ++i) many.push_back({i * 100, i * 100, 10, 10});
  const std::vector<RectInt> few = MergeAreas(many, 1000, 1000, 3);
  EXPECT_LE(few.size(), 3u);
  for (const RectInt& r : many) {
    bool inside = false;
    for (const RectInt& f : few)
      inside |= r.x >= f.x && r.y >= f.y && r.x + r.w <= f.x + f.w && r.y + r.h <= f.y + f.h;
    EXPECT_TRUE(inside);
  }
}

TEST(FrameDamage, ChangedTexelsShowWhereTheStretchPutsThemAndBeside) {
  // Texels 10..19 of a 100-texel source drawn 3 times larger at x = 50: pixels 80..110, and a
  // stretch's reach either side.
  const RectInt r = ChangedOnScreen({10, 0, 10, 100}, {0, 0, 100, 100}, 50, 0, 300, 300);
  EXPECT_LE(r.x, 80 - 3);
  EXPECT_GE(r.x + r.w, 110 + 3);
  EXPECT_LE(r.x + r.w, 110 + 10);
  // Outside the drawn source: nothing.
  EXPECT_TRUE(ChangedOnScreen({0, 0, 10, 10}, {50, 50, 50, 50}, 0, 0, 50, 50).empty());
}

}  // namespace
}  // namespace vel
