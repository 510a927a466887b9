// Geometry of UI elements: anchors and pivots, the canvas scaler, layout groups and fitters.
#include <gtest/gtest.h>

#include "platform/ui/canvas_scaler.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/vertical_layout_group.h"
#include "tests/platform/ui_test_util.h"

namespace vel {
namespace {

using uitest::UiTest;

// Compares with a tolerance of a few float steps, as scaled positions may round. A failure is
// reported at these lines, not at the caller's, so loops add a SCOPED_TRACE to name the case.
void ExpectRect(const RectF& got, const RectF& want) {
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.w, want.w);
  EXPECT_FLOAT_EQ(got.h, want.h);
}

// The scale is the width ratio to the power 1 - match times the height ratio to the power match.
// With ratios 1 and 0.5625 and a match of 0.5 this gives 0.75, where a plain average would give
// 0.78.
TEST(CanvasScalerTest, LogarithmicBlendOfWidthAndHeight) {
  struct Case {
    Vec2 screen, reference;
    float match, scale;
  };
  const Case cases[] = {
      {{540, 960}, {1080, 1920}, 0, 0.5f},  // same shape: any weight
      {{540, 960}, {1080, 1920}, 1, 0.5f},
      {{1080, 1080}, {1080, 1920}, 0, 1.0f},      // width ratio 1
      {{1080, 1080}, {1080, 1920}, 1, 0.5625f},   // height ratio 1080 / 1920
      {{1080, 1080}, {1080, 1920}, 0.5f, 0.75f},  // sqrt(1 * 0.5625)
      {{1080, 1080}, {1080, 1920}, 7, 0.5625f},   // weight clamped to 1
      {{0, 960}, {1080, 1920}, 0, 1.0f},          // degenerate screen
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CanvasScaler::Scale(c.screen, c.reference, c.match), c.scale, 1e-6)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

class GeometryTest : public UiTest {};

TEST_F(GeometryTest, AnchorsPivotAndSizeGiveScreenRects) {
  // A 400 x 300 screen with a scaler of 0.5: the canvas is 800 x 600 units.
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    // Expected result in screen pixels from the bottom-left corner; the fields above are in canvas
    // units, two to a pixel here.
    RectF screen;
  };
  // Size is the anchor span times the parent's size plus sizeDelta, and the pivot point sits at
  // the anchor plus the position. For "top-right corner" the pivot is at (800 - 20, 600 - 10) =
  // (780, 590), so the left bottom corner is (680, 540) units, or (340, 270) pixels. For
  // "stretched with inset" the width is 800 - 40 = 760 units, or 380 pixels.
  const Case cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 50},
       {0, 0},
       {175, 137.5f, 50, 25}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-20, -10}, {340, 270, 50, 25}},
      {"stretched with inset",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-40, -40},
       {0, 0},
       {10, 10, 380, 280}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 30}, {0, 15, 400, 60}},
      {"pivot left, moved",
       {0, 0.5f},
       {0, 0.5f},
       {0, 0.5f},
       {200, 100},
       {50, 40},
       {25, 145, 100, 50}},
  };
  std::vector<RectTransform*> rts;
  Build([&](Scene&, GameObject* c) {
    auto* scaler = c->AddComponent<CanvasScaler>();
    // Both ratios are 0.5 on this screen, so the scale is 0.5 whatever the scaler's match weight
    // is.
    scaler->referenceResolution = {800, 600};
    for (const Case& k : cases) {
      auto* rt = c->AddChild(k.name)->AddComponent<RectTransform>();
      rt->anchorMin = k.anchorMin;
      rt->anchorMax = k.anchorMax;
      rt->pivot = k.pivot;
      rt->sizeDelta = k.sizeDelta;
      rt->anchoredPosition = k.position;
      rts.push_back(rt);
    }
  });
  // Checked before the rectangles, since every expected value below rests on this scale.
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 0.5f);
  for (size_t i = 0; i < rts.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    ExpectRect(rts[i]->ScreenRect(), cases[i].screen);
  }
}

TEST_F(GeometryTest, NestingScaleOffsetAndObjectsWithoutRectTransform) {
  RectTransform* inner = nullptr;
  RectTransform* panel = nullptr;
  GameObject* plain = nullptr;
  Build([&](Scene&, GameObject* c) {
    GameObject* p = Box(c, "Panel", {100, 50, 200, 100});
    panel = p->GetComponent<RectTransform>();
    plain = p->AddChild("Plain");  // no RectTransform: fills the panel
    inner = plain->AddChild("Inner")->AddComponent<RectTransform>();
    // Anchored and pivoted at the bottom-right corner: the right edge is 10 left of the panel's
    // edge at 300, so x runs from 250 to 290, and the bottom is at 50 + 10 = 60. This holds only
    // if the plain object in between passes the panel's area on.
    inner->Place({1, 0}, {40, 20}, {-10, 10}, {1, 0});
  });
  ExpectRect(GeometryOf(*plain).ScreenRect(), {100, 50, 200, 100});
  ExpectRect(inner->ScreenRect(), {250, 60, 40, 20});
  // localScale scales about the pivot (the panel's bottom-left), children included.
  panel->gameObject()->SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(panel->ScreenRect(), {100, 50, 100, 50});
  // The panel now ends at x = 200. The inset of 10 shrinks to 5 and the width to 20, so the left
  // edge is 200 - 5 - 20 = 175.
  ExpectRect(inner->ScreenRect(), {175, 55, 20, 10});
  // localPosition is an extra offset in the parent's units: relative moves work as on
  // anchoredPosition.
  inner->gameObject()->SetLocalPosition({0, -6, 0});
  // The offset of -6 is in the panel's units and is halved with it, so the element moves from 55
  // to 52.
  ExpectRect(inner->ScreenRect(), {175, 52, 20, 10});
  EXPECT_FLOAT_EQ(inner->rect().x, -40);  // rect() is local, relative to the pivot
  // Still 40, although the element shows 20 wide: the parent's scale does not enter rect().
  EXPECT_FLOAT_EQ(inner->rect().w, 40);
}

TEST_F(GeometryTest, SetWidthAndHeightKeepTheAnchors) {
  RectTransform* strip = nullptr;
  Build([&](Scene&, GameObject* c) {
    strip = Box(c, "Strip", {0, 0, 0, 0})->GetComponent<RectTransform>();
    // The anchors span half of the 400-wide canvas, so the width has an anchor part of 200.
    // Vertically they coincide, so the height is sizeDelta.y alone.
    strip->anchorMin = {0.25f, 0};
    strip->anchorMax = {0.75f, 0};
  });
  strip->SetWidth(300);  // anchor box 200 wide: sizeDelta 100
  strip->SetHeight(40);
  EXPECT_FLOAT_EQ(strip->sizeDelta.x, 100);
  EXPECT_FLOAT_EQ(strip->sizeDelta.y, 40);
  EXPECT_FLOAT_EQ(strip->rect().w, 300);
  EXPECT_EQ(strip->anchorMin, Vec2(0.25f, 0));
}

TEST_F(GeometryTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
  GameObject* row = nullptr;
  HorizontalLayoutGroup* group = nullptr;
  Build([&](Scene&, GameObject* c) {
    row = Box(c, "Row", {0, 0, 300, 100}, false);
    group = row->AddComponent<HorizontalLayoutGroup>();
    // The first number is the left padding and the third the top one, which leaves an inner area
    // of 290 x 95.
    group->padding = {10, 0, 5, 0};
    group->spacing = 20;
    Box(row, "a", {0, 0, 50, 40});
    Box(row, "hidden", {0, 0, 70, 70})->SetActive(false);  // inactive children take no room
    Box(row, "b", {0, 0, 30, 60});
  });
  auto rect_of = [&](const char* n) {
    return row->Find(n)->GetComponent<RectTransform>()->ScreenRect();
  };
  // Upper left: from x 10 and 5 below the top (y = 100 - 5 - height).
  ExpectRect(rect_of("a"), {10, 55, 50, 40});
  // b starts at 10 + 50 + 20 = 80. Had the hidden child counted, its width and one more gap would
  // have pushed b 90 further right.
  ExpectRect(rect_of("b"), {80, 35, 30, 60});
  // Width is padding, both visible children and a single gap; height is the top padding plus the
  // taller child.
  EXPECT_EQ(group->PreferredSize(), Vec2(10 + 50 + 20 + 30, 5 + 60));

  group->childAlignment = UiAlignment::kMiddleCenter;
  // Applied by hand, because no frame runs between the change and the checks.
  group->Apply();
  // Row of 100 centred in the inner 290 (from x 10): starts at 10 + 95; heights centred in 95.
  ExpectRect(rect_of("a"), {105, 27.5f, 50, 40});
  // b follows at 105 + 50 + 20 = 175, and its bottom is at (95 - 60) / 2 = 17.5.
  ExpectRect(rect_of("b"), {175, 17.5f, 30, 60});

  // From here the group also sets the children's sizes. They fill the inner area, so the centring
  // set above no longer shows.
  group->controlChildHeight = true;
  group->controlChildWidth = true;
  group->Apply();
  ExpectRect(rect_of("a"), {10, 0, 135, 95});  // (290 - 20) / 2 each
  ExpectRect(rect_of("b"), {165, 0, 135, 95});
}

TEST_F(GeometryTest, RowsSizedToTheirChildrenStackInAColumn) {
  GameObject* list = nullptr;
  Build([&](Scene&, GameObject* c) {
    list = Box(c, "List", {0, 0, 400, 300}, false);
    // Anchor and pivot at the top-left keep the top edge at 300 when the fitter changes the
    // height.
    list->GetComponent<RectTransform>()->Place({0, 1}, {400, 300}, {0, 0}, {0, 1});  // grows down
    auto* column = list->AddComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    for (int r = 0; r < 2; ++r) {
      // The row starts with width 0, so the width measured later can only come from its fitter.
      // The top-left pivot set below makes it grow to the right.
      GameObject* row = Box(list, "row" + std::to_string(r), {0, 0, 0, 50}, false);
      row->GetComponent<RectTransform>()->pivot = {0, 1};
      auto* h = row->AddComponent<HorizontalLayoutGroup>();
      h->spacing = 5;
      row->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::kPreferredSize;
      // Three cells need 3 * 20 + 2 * 5 = 70 and four need 4 * 20 + 3 * 5 = 95; the unequal rows
      // show that each is fitted on its own.
      for (int i = 0; i < 3 + r; ++i) Box(row, "cell" + std::to_string(i), {0, 0, 20, 50});
    }
    list->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::kPreferredSize;
  });
  // The layout pass ran in the frame (before input): rows sized to 3 and 4 cells.
  auto rect_of = [&](const char* n) {
    return list->Find(n)->GetComponent<RectTransform>()->ScreenRect();
  };
  ExpectRect(rect_of("row0"), {0, 250, 70, 50});
  // One row and one gap below the top: 300 - 50 - 10 - 50 = 190.
  ExpectRect(rect_of("row1"), {0, 190, 95, 50});
  // The fourth cell comes after three cells and three gaps: 3 * (20 + 5) = 75.
  ExpectRect(list->Find("row1/cell3")->GetComponent<RectTransform>()->ScreenRect(),
             {75, 190, 20, 50});
  // Two rows and one gap, 50 + 10 + 50, replace the height of 300 given at the start.
  EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->rect().h, 110);
}

}  // namespace
}  // namespace vel
