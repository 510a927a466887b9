// The UiTest scene driven in-process: every platform piece working together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/parental_control.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/sdl/sdl_url_opener.h"
#include "platform/services/system_services.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "scenes/ui_test_controller.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

// Drives a whole app instance per test through an AppDriver: objects are looked up by hierarchy
// path, turned into screen points, and then clicked, dragged, scrolled or touched there. Input
// takes effect as frames run, so the tests step frames or seconds before they read component state
// or a rendered pixel. The colour helper here compares red, green and blue within a tolerance per
// channel and leaves alpha out, so (89, 192, 77) still matches (95, 186, 77) but not (96, 192,
// 77).
bool Near(Rgba32 a, Rgba32 b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

TEST(UiTestSceneE2E, ClickingTheButtonChangesTheSwatchOnTheScreen) {
  AppDriver app;
  ASSERT_TRUE(app.ok());
  EXPECT_EQ(app.Get<Text>("Canvas/Question")->text, "Deseja salvar as alterações?");
  const Vec2 swatch = app.ScreenPointOf("Canvas/Swatch");
  const Rgba32 before = app.ScreenPixel(swatch);
  EXPECT_TRUE(Near(before, {191, 191, 191, 255})) << int(before.r) << "," << int(before.g);

  app.ClickObject("Canvas/PlayButton");
  app.Frames(1);
  EXPECT_EQ(app.Get<UiTestController>("Picture")->presses(), 1);
  EXPECT_EQ(app.Get<Text>("Canvas/Count")->text, "Toques: 1");
  EXPECT_EQ(app.Get<AudioSource>("Picture")->playCount(), 1) << "the press sound played";
  const Rgba32 after = app.ScreenPixel(swatch);
  EXPECT_TRUE(Near(after, {89, 192, 77, 255}))
      << int(after.r) << "," << int(after.g) << "," << int(after.b);
  // A press that leaves the button before the release is no click.
  app.Drag(app.ScreenPointOf("Canvas/PlayButton"), {20, 20});
  EXPECT_EQ(app.Get<UiTestController>("Picture")->presses(), 1);
}

TEST(UiTestSceneE2E, WheelZoomsAboutThePointerAndHoverTintsThePicture) {
  AppDriver app;
  ASSERT_TRUE(app.ok());
  auto* camera = app.Get<Camera>("Main Camera");
  auto* controller = app.Get<UiTestController>("Picture");
  // Off the picture's own point on purpose: a zoom about that point would shift this one, so the
  // world-point checks below can tell the two apart.
  const Vec2 flower = app.ScreenPointOf("Picture") + Vec2(40, 0);
  app.Move(flower);
  app.Frames(1);
  EXPECT_TRUE(controller->pointerOverPicture());
  // The pointer's y runs down from the top and the camera's runs up from the bottom, hence height
  // - 1 - y: y = 0 becomes height - 1.
  const Vec3 under_before = camera->ScreenToWorldPoint({flower.x, app.height() - 1 - flower.y, 0});
  app.Scroll(2);
  EXPECT_LT(camera->orthographicSize(), 4.0f);
  const Vec3 under_after = camera->ScreenToWorldPoint({flower.x, app.height() - 1 - flower.y, 0});
  // The world point under the pointer must stay put while the view shrinks around it.
  EXPECT_NEAR(under_after.x, under_before.x, 1e-3);
  EXPECT_NEAR(under_after.y, under_before.y, 1e-3);
  app.Move({5, 5});
  app.Frames(1);
  EXPECT_FALSE(controller->pointerOverPicture());
}

TEST(UiTestSceneE2E, SliderAndScrollingRowFollowTheFinger) {
  AppDriver::Options options;
  options.mobile = true;
  AppDriver app(options);
  ASSERT_TRUE(app.ok());
  EXPECT_TRUE(app.engine().isMobile());
  auto* slider = app.Get<Slider>("Canvas/Slider");
  const Vec2 track = app.ScreenPointOf("Canvas/Slider");
  app.TouchDown(0, track);
  app.Frames(1);
  app.TouchMove(0, track - Vec2(100, 0));
  app.Frames(1);
  app.TouchUp(0, track - Vec2(100, 0));
  app.Frames(1);
  // The value may be off by 0.02, but the label below must read exactly 25%, which is the tighter
  // check.
  EXPECT_NEAR(slider->value(), 0.25f, 0.02f);
  EXPECT_EQ(app.Get<Text>("Canvas/SliderValue")->text, "Brilho: 25%");

  auto* content = app.Get<RectTransform>("Canvas/Row/Viewport/Content");
  const float x0 = content->anchoredPosition.x;
  app.Drag(app.ScreenPointOf("Canvas/Row"), app.ScreenPointOf("Canvas/Row") - Vec2(200, 0), 10);
  // The finger travels 200 px left; half of that is enough to show that the row followed it.
  EXPECT_LT(content->anchoredPosition.x, x0 - 100);
}

TEST(UiTestSceneE2E, DesktopWebViewOffersThePageInTheBrowser) {
  AppDriver app;
  ASSERT_TRUE(app.ok());
  // The cast gives null for another kind of opener, and the assertion then stops the test before
  // the opener is used.
  auto* opener = dynamic_cast<LoggingUrlOpener*>(app.engine().services().urls);
  ASSERT_NE(opener, nullptr) << "headless runs log addresses instead of opening them";
  GameObject* panel = app.Find("Canvas/WebView/WebViewPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeInHierarchy());
  app.ClickObject("Canvas/WebButton");
  app.Seconds(0.5);
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_EQ(app.Get<Text>("Canvas/WebView/WebViewPanel/Address")->text,
            "https://example.org/velurim/mais-apps");
  // The way out passes the parental gate first.
  const int before = opener->count();
  app.ClickObject("Canvas/WebView/WebViewPanel/OpenButton");
  EXPECT_EQ(opener->count(), before) << "opened without the gate";
  auto* gate = app.Get<ParentalControl>("GateCanvas/ParentalControl");
  ASSERT_TRUE(gate->gameObject()->activeInHierarchy());
  // Loops over a copy of the password, so nothing the clicks do to the gate's own list can disturb
  // the loop.
  for (int d : std::vector<int>(gate->password))
    app.ClickObject("GateCanvas/ParentalControl/Panel/Box/ButtonNumber" + std::to_string(d + 1));
  EXPECT_FALSE(gate->gameObject()->activeInHierarchy());
  // Compared with the count taken before the click, so that exactly one opening is proved, and it
  // comes after the last digit.
  EXPECT_EQ(opener->count(), before + 1);
  EXPECT_EQ(opener->last(), "https://example.org/velurim/mais-apps");
  // The same button that opened the panel also closes it.
  app.ClickObject("Canvas/WebButton");
  app.Seconds(0.5);
  EXPECT_FALSE(panel->activeInHierarchy());
}

}  // namespace
}  // namespace vel
