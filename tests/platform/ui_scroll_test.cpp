// Sliders and scroll views driven by pointer drags.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "tests/platform/ui_test_util.h"

namespace vel {
namespace {

using uitest::PointerProbe;
using uitest::Receiver;
using uitest::UiTest;

class SliderTest : public UiTest {
 protected:
  // A slider 0..10 in whole numbers whose track runs from x 100 to x 300 (y 140..160), with a
  // fill area of the same size and a handle.
  void BuildSlider() {
    Build([&](Scene&, GameObject* c) {
      receiver = c->AddComponent<Receiver>();
      GameObject* s = Box(c, "Slider", {100, 140, 200, 20});
      GameObject* fill_area = s->AddChild("Fill Area");
      fill = fill_area->AddChild("Fill")->AddComponent<RectTransform>();
      fill->Stretch();
      GameObject* slide_area = s->AddChild("Handle Slide Area");
      handle = slide_area->AddChild("Handle")->AddComponent<RectTransform>();
      handle->sizeDelta = {10, 0};
      handle->anchorMin = {0, 0};
      handle->anchorMax = {0, 1};
      handle->gameObject()->AddComponent<Image>();
      slider = s->AddComponent<Slider>();
      slider->maxValue = 10;
      slider->wholeNumbers = true;
      slider->fillRect = fill;
      slider->handleRect = handle;
      slider->onValueChanged.AddPersistentCall(receiver, VEL_NAME(Receiver, Value), {}, true);
    });
  }
  Receiver* receiver = nullptr;
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
};

TEST_F(SliderTest, DragAcrossTheTrackRunsFromMinToMaxInWholeNumbers) {
  BuildSlider();
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  slider->SetValue(5);
  receiver->values.clear();
  heard.clear();
  // Press at the left end (not on the handle, which sits in the middle) and drag past the
  // right end.
  Down({100, 150});
  EXPECT_EQ(slider->value(), 0);
  for (int x = 100; x <= 340; x += 20) MoveTo({static_cast<float>(x), 150});
  Up({340, 150});
  EXPECT_EQ(slider->value(), 10);
  EXPECT_EQ(receiver->values, (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(heard, receiver->values);
  // The parts follow the value.
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);
  EXPECT_FLOAT_EQ(handle->anchorMin.x, 1);
  EXPECT_FLOAT_EQ(handle->ScreenRect().x, 295);

  // Between whole numbers the value rounds (3.4 of 10 is at x 168).
  Tap({168, 150});
  EXPECT_EQ(slider->value(), 3);
  slider->SetValueWithoutNotify(7);
  slider->SetValue(7);  // no change: no event
  EXPECT_EQ(receiver->values.back(), 3);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.7f);
}

TEST_F(SliderTest, GrabbingTheHandleKeepsItsOffsetAndDisabledSlidersIgnoreThePointer) {
  BuildSlider();
  slider->SetValue(5);  // handle centred at x 200
  Down({204, 150});     // 4 px right of the handle's centre: no jump
  EXPECT_EQ(slider->value(), 5);
  MoveTo({244, 150});  // 40 px = 2 steps
  Up({244, 150});
  EXPECT_EQ(slider->value(), 7);
  slider->SetInteractable(false);
  Drag({110, 150}, {290, 150});
  EXPECT_EQ(slider->value(), 7);
}

class ScrollTest : public UiTest {
 protected:
  // A horizontal scroll view at (50, 100) 200 x 100 over a 600-unit content row holding a
  // button at its left; the canvas scale is 2 (800 x 600 reference on 400 x 300 is 0.5; here
  // reference 200 x 150 gives 2), so one canvas unit is two pixels.
  void BuildScroll() {
    Build([&](Scene&, GameObject* c) {
      c->AddComponent<CanvasScaler>()->referenceResolution = {200, 150};
      GameObject* view = Box(c, "Scroll View", {25, 50, 100, 50});
      GameObject* viewport = view->AddChild("Viewport");
      viewport->AddComponent<RectTransform>()->Stretch();
      content = viewport->AddChild("Content")->AddComponent<RectTransform>();
      content->Place({0, 0}, {300, 50}, {0, 0}, {0, 0});
      GameObject* b = Box(content->gameObject(), "Button", {10, 10, 30, 30});
      button = b->AddComponent<Button>();
      button->onClick.AddListener([this] { ++clicks; });
      b->AddComponent<PointerProbe>()->log = &log;
      far_button = Box(content->gameObject(), "Far", {250, 10, 30, 30})->AddComponent<Button>();
      far_button->onClick.AddListener([this] { ++far_clicks; });
      scroll = view->AddComponent<ScrollRect>();
      scroll->content = content;
      scroll->viewport = viewport->GetComponent<RectTransform>();
      scroll->vertical = false;
    });
  }
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  Button* button = nullptr;
  Button* far_button = nullptr;
  int clicks = 0, far_clicks = 0;
  std::vector<std::string> log;
};

TEST_F(ScrollTest, HorizontalSwitchedOffKeepsTheContentStill) {
  BuildScroll();
  scroll->horizontal = false;
  Drag({200, 150}, {100, 120});
  Frames(30);
  EXPECT_EQ(content->anchoredPosition, Vec2(0, 0));
}

TEST_F(ScrollTest, ContentFollowsTheDragThenGlidesAndStaysInBounds) {
  BuildScroll();
  // 100 px to the left in 10 frames: 50 canvas units (the scale is 2). The drag begins 10 px
  // from the press, so the content trails the finger by those first pixels.
  Down({200, 150});
  for (int i = 1; i <= 10; ++i) MoveTo({200.0f - 10 * i, 150});
  const float at_release = content->anchoredPosition.x;
  EXPECT_NEAR(at_release, -45, 1e-3);
  EXPECT_LT(scroll->velocity().x, -100);  // about 5 units per frame at 60 Hz
  Up({100, 150});
  const float p0 = content->anchoredPosition.x;
  Frames(1);
  const float p1 = content->anchoredPosition.x;
  Frames(1);
  const float p2 = content->anchoredPosition.x;
  EXPECT_LT(p0, at_release);  // the release frame already glides
  EXPECT_LT(p1, p0);
  EXPECT_LT(p2, p1);
  EXPECT_GT(p2 - p1, p1 - p0);  // slowing down
  Frames(600);
  EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
  EXPECT_LT(content->anchoredPosition.x, p2);
  EXPECT_GT(content->anchoredPosition.x, -200);
  EXPECT_EQ(content->anchoredPosition.y, 0);  // vertical is off

  // Flings stop at the ends: the content's right edge on the viewport's (x -200), then its
  // left edge on the viewport's (x 0).
  Drag({240, 150}, {60, 150}, 4);
  Frames(300);
  EXPECT_NEAR(content->anchoredPosition.x, -200, 1e-3);
  for (int i = 0; i < 2; ++i) Drag({60, 150}, {240, 150}, 4);
  Frames(300);
  EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-3);
}

TEST_F(ScrollTest, ADragStartingOnAButtonScrollsInsteadOfClicking) {
  BuildScroll();
  Tap({100, 150});  // on the button (canvas 35..65 x 60..90 is pixels 70..130 x 120..180)
  EXPECT_EQ(clicks, 1);
  log.clear();
  Down({100, 150});
  MoveTo({95, 150});  // within the threshold: still a press
  EXPECT_EQ(log, (std::vector<std::string>{"down:Button"}));
  MoveTo({80, 150});  // past it: the scroll view takes over, the button's press ends
  EXPECT_EQ(log, (std::vector<std::string>{"down:Button", "up:Button"}));
  EXPECT_TRUE(scroll->isDragging());
  MoveTo({100, 150});  // back over the button
  Up({100, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log.size(), 2u);  // no second up
}

TEST_F(ScrollTest, ContentOutsideTheViewportIsNeitherHitNorDrawnThere) {
  BuildScroll();
  // "Far" lies at canvas x 275..305, pixels 550..610: beyond the viewport (pixels 50..250)
  // and beyond the screen; scrolled into view it can be pressed.
  content->anchoredPosition = {-200, 0};  // Far now at pixels 150..210
  Frames(1);
  Tap({180, 150});
  EXPECT_EQ(far_clicks, 1);
  content->anchoredPosition = {-100, 0};  // Far at pixels 350..410: clipped away
  Frames(1);
  Tap({360, 150});
  EXPECT_EQ(far_clicks, 1);
  EXPECT_FALSE(events.IsPointerOverUi());
}

// A vertical list (pixels 50..250 x 20..280, canvas scale 1) whose 600-unit content holds,
// at its top, a horizontal row (the list's full width, 100 high) over a 600-unit strip with a
// button at its left: a month row in a list of months.
class NestedScrollTest : public UiTest {
 protected:
  void SetUp() override {
    Build([&](Scene&, GameObject* c) {
      GameObject* list = Box(c, "List", {50, 20, 200, 260});
      GameObject* viewport = list->AddChild("Viewport");
      viewport->AddComponent<RectTransform>()->Stretch();
      listContent = viewport->AddChild("Content")->AddComponent<RectTransform>();
      listContent->Place({0, 1}, {200, 600}, {0, 0}, {0, 1});
      listContent->gameObject()->AddComponent<Image>();
      outer = list->AddComponent<ScrollRect>();
      outer->content = listContent;
      outer->viewport = viewport->GetComponent<RectTransform>();
      outer->horizontal = false;
      outer->inertia = false;

      GameObject* row = Box(listContent->gameObject(), "Row", {0, 500, 200, 100});
      GameObject* rowViewport = row->AddChild("Viewport");
      rowViewport->AddComponent<RectTransform>()->Stretch();
      strip = rowViewport->AddChild("Content")->AddComponent<RectTransform>();
      strip->Place({0, 0}, {600, 100}, {0, 0}, {0, 0});
      strip->gameObject()->AddComponent<Image>();
      button = Box(strip->gameObject(), "Picture", {10, 10, 80, 80})->AddComponent<Button>();
      button->onClick.AddListener([this] { ++clicks; });
      inner = row->AddComponent<ScrollRect>();
      inner->content = strip;
      inner->viewport = rowViewport->GetComponent<RectTransform>();
      inner->vertical = false;
      inner->inertia = false;
    });
  }
  RectTransform* listContent = nullptr;
  RectTransform* strip = nullptr;
  ScrollRect* outer = nullptr;
  ScrollRect* inner = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(NestedScrollTest, TheFirstClearDirectionOfADragDecidesWhichViewMoves) {
  // The picture sits at pixels 60..140 x 190..270.
  Tap({100, 230});
  EXPECT_EQ(clicks, 1);

  // Sideways, then down: the row keeps the drag (its first direction) to the release.
  Down({100, 230});
  MoveTo({80, 230});
  MoveTo({40, 200});
  Up({40, 170});
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(strip->anchoredPosition.x, -40, 1e-3);  // from where the drag began
  EXPECT_EQ(listContent->anchoredPosition, Vec2(0, 0));
  EXPECT_FALSE(inner->isDragging());

  // Up the screen, slightly sideways, starting on the row: the list moves, the row does not.
  Drag({100, 195}, {110, 295});
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(listContent->anchoredPosition.y, 90, 1e-3);  // 100 moved less the threshold
  EXPECT_NEAR(strip->anchoredPosition.x, -40, 1e-3);
  EXPECT_FALSE(outer->isDragging());
}

TEST_F(NestedScrollTest, WithNoEnclosingViewOnThatAxisTheDragStaysWhereItBegan) {
  outer->SetEnabled(false);
  Drag({100, 195}, {110, 295});
  EXPECT_EQ(listContent->anchoredPosition, Vec2(0, 0));
  EXPECT_EQ(strip->anchoredPosition, Vec2(0, 0));
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace vel
