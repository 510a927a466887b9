// The small UI helpers every screen carries: the sinking button text and the canvas's choice
// between scaling with the width or the height.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/button_text_pressed.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/resize_canvas.h"
#include "tests/platform/ui_test_util.h"

namespace vel {
namespace {

class ButtonTextPressedTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    Build([&](Scene&, GameObject* c) {
      GameObject* b = Box(c, "Button", {100, 100, 100, 50});
      b->AddComponent<Button>();
      b->AddComponent<ButtonTextPressed>();
      text = Box(b, "Text", {10, 10, 80, 30}, false)->GetComponent<RectTransform>();
    });
  }
  static constexpr Vec2 kOn{150, 125}, kOff{20, 20};
  RectTransform* text = nullptr;
};

TEST_F(ButtonTextPressedTest, TheTextSinksWhileHeldAndComesBackWhereverTheReleaseIs) {
  const Vec2 rest = text->anchoredPosition;
  MoveTo(kOn);
  Down(kOn);
  EXPECT_EQ(text->anchoredPosition, rest + Vec2(0, -6));
  MoveTo(kOff);
  EXPECT_EQ(text->anchoredPosition, rest + Vec2(0, -6));
  Up(kOff);
  EXPECT_EQ(text->anchoredPosition, rest);
  // A press that began elsewhere moves nothing.
  MoveTo(kOff);
  Down(kOff);
  MoveTo(kOn);
  Up(kOn);
  EXPECT_EQ(text->anchoredPosition, rest);
}

TEST(ResizeCanvasTest, AnAspectAboveSevenTenthsScalesWithTheHeight) {
  struct Case {
    int w, h;
    float match;
  };
  // 70 x 100 is exactly 0.7f, which lies below the double 0.7: width.
  for (Case k : {Case{70, 100, 0}, Case{71, 100, 1}, Case{540, 960, 0}, Case{768, 1024, 1}}) {
    SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
    Engine engine;
    engine.input().SetScreenSize(k.w, k.h);
    CanvasScaler* scaler = nullptr;
    engine.RegisterScene("s", [&](Scene& s) {
      s.CreateRoot("Main Camera")->AddComponent<Camera>();
      GameObject* canvas = s.CreateRoot("Canvas");
      scaler = canvas->AddComponent<CanvasScaler>();
      scaler->matchWidthOrHeight = 0.5f;
      canvas->AddComponent<ResizeCanvas>();
    });
    engine.LoadScene("s");
    engine.Step();
    EXPECT_EQ(scaler->matchWidthOrHeight, k.match);
  }
  EXPECT_EQ(ResizeCanvas::MatchFor(0.7f), 0.0f);
  EXPECT_EQ(ResizeCanvas::MatchFor(std::nextafter(0.7f, 1.0f)), 1.0f);
}

}  // namespace
}  // namespace vel
