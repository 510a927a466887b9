// Which draws of a frame can show: off-screen and clipped-away draws are left out, the last
// opaque full-screen draw hides everything before it (a solid one becomes the clear).
#include "platform/render/frame_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vel {
namespace {

// Unequal on purpose of the checks: with a square screen, swapping width and height would go
// unnoticed.
constexpr int kW = 100, kH = 200;

// By default neither opaque nor solid and without a clip, so a case that passes only a rectangle
// tests geometry alone.
PlannedDraw Quad(RectF dest, bool opaque = false, bool solid = false,
                 std::optional<RectF> clip = std::nullopt) {
  return PlannedDraw{dest, clip, opaque, solid};
}

TEST(FramePlan, ADrawShowsOnlyWhereItMeetsTheScreenAndItsClip) {
  struct Case {
    const char* what;
    PlannedDraw draw;
    bool shows;
  };
  // Y grows upwards: a bottom edge at 201 is above the 200-high screen. In the last case the draw
  // spans x -50 to 10 and meets both the screen and its clip, but the clip ends at -20, so no
  // pixel lies in all three.
  const Case cases[] = {
      {"inside", Quad({10, 10, 20, 20}), true},
      {"half off the left edge", Quad({-10, 10, 20, 20}), true},
      {"wholly left of the screen", Quad({-30, 10, 20, 20}), false},
      {"wholly above the screen", Quad({10, 201, 20, 20}), false},
      {"wholly below the screen", Quad({10, -50, 20, 20}), false},
      {"empty", Quad({10, 10, 0, 20}), false},
      {"inside its clip", Quad({10, 10, 20, 20}, false, false, RectF{0, 0, 50, 50}), true},
      {"crossing its clip", Quad({40, 40, 20, 20}, false, false, RectF{0, 0, 50, 50}), true},
      {"outside its clip", Quad({10, 100, 20, 20}, false, false, RectF{0, 0, 50, 50}), false},
      {"an empty clip", Quad({10, 10, 20, 20}, false, false, RectF{10, 10, 0, 5}), false},
      {"a clip off the screen", Quad({-50, 10, 60, 20}, false, false, RectF{-40, 0, 20, 50}),
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(DrawShows(c.draw, kW, kH), c.shows) << c.what;
}

TEST(FramePlan, TheLastOpaqueFullScreenDrawHidesWhatCameBefore) {
  const PlannedDraw background = Quad({0, 0, kW, kH}, true, true);
  const PlannedDraw card = Quad({10, 10, 30, 30}, true, true);
  const PlannedDraw veil = Quad({0, 0, kW, kH}, false, true);  // translucent
  // Reaches half a pixel past each edge, so it still covers the screen. Being opaque but not
  // solid, it cannot become the clear and has to be drawn itself.
  const PlannedDraw photo = Quad({-0.5f, -0.5f, kW + 1.0f, kH + 1.0f}, true, false);
  // The clip equals the whole screen, yet having a clip at all rules the draw out as a cover.
  const PlannedDraw clipped = Quad({0, 0, kW, kH}, true, true, RectF{0, 0, kW, kH});
  // Ends at x = 99.75, so a strip at the right edge still shows what lies beneath.
  const PlannedDraw short_by_a_bit = Quad({0, 0, kW - 0.25f, kH}, true, true);
  struct Case {
    const char* what;
    std::vector<PlannedDraw> draws;
    size_t first;
    bool clearWithFirst;
  };
  // The index is that of the first draw still to be made. With backgrounds at 0 and 2, the later
  // one becomes the clear and drawing starts at 3; the photo at 1 is itself drawn, so there it
  // stays 1.
  const Case cases[] = {
      {"nothing", {}, 0, false},
      {"no full-screen draw", {card, card}, 0, false},
      {"a solid background first becomes the clear", {background, card}, 1, true},
      {"the last of two backgrounds", {background, card, background, card}, 3, true},
      {"a translucent veil hides nothing", {background, card, veil}, 1, true},
      {"an opaque full-screen texture is drawn, what is under it is not",
       {card, photo, card},
       1,
       false},
      {"a clipped draw never hides", {card, clipped}, 0, false},
      {"a draw short of the edge hides nothing", {card, short_by_a_bit}, 0, false},
  };
  for (const Case& c : cases) {
    const FramePlan plan = PlanFrame(c.draws, kW, kH);
    EXPECT_EQ(plan.first, c.first) << c.what;
    EXPECT_EQ(plan.clearWithFirst, c.clearWithFirst) << c.what;
  }
}

// What the clear still paints: every pixel of the screen that no cover paints, once.
TEST(FramePlan, TheClearPaintsExactlyWhatNoOpaqueDrawCovers) {
  // Includes overlapping covers, one running off both sides of the screen, and an exact duplicate.
  const std::vector<std::vector<RectInt>> cases = {
      {},
      {{0, 0, kW, kH}},
      {{10, 20, 30, 40}},
      {{10, 20, 30, 40}, {25, 30, 50, 100}, {-5, 150, 200, 10}},
      {{0, 0, kW, 50}, {0, 50, kW, 50}, {40, 120, 20, 20}, {40, 120, 20, 20}},
  };
  for (const std::vector<RectInt>& covers : cases) {
    std::vector<int> painted(size_t(kW) * kH, 0);
    // Covered pixels are set to -1, not decremented, so overlapping covers count once. Each bare
    // rectangle then adds 1: a correct bare pixel ends at 1, a missed one stays 0, and a single
    // paint over a cover lifts -1 to 0, which is also counted as wrong.
    for (const RectInt& r : covers)
      for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kH); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, kW); ++x) painted[y * kW + x] = -1;
    const std::vector<RectInt> bare = Uncovered(covers, kW, kH);
    for (const RectInt& r : bare) {
      // Stops the test here if a rectangle leaves the screen, since the loops below use its
      // coordinates as indices into painted.
      ASSERT_EQ(RectInt::Clip(r, kW, kH), r);
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) ++painted[y * kW + x];
    }
    size_t wrong = 0;
    for (int v : painted) wrong += v == 0 || v > 1;  // missed, or painted twice or over a cover
    EXPECT_EQ(wrong, 0u) << covers.size() << " covers, " << bare.size() << " rectangles";
    // With nothing covered, the whole screen must come back as one rectangle, not in pieces.
    if (covers.empty()) {
      EXPECT_EQ(bare.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace vel
