// The app from launch: the intro hands over to the gallery after 10.5 s; the gallery asks the
// age once, lists the catalogue's pictures, and a tap on one opens it in the painting scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>
#include "gallery/choose_image.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/scene.h"
#include "platform/storage/png_codec.h"
#include "platform/storage/prefs_store.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "scenes/choose_image_scene.h"
#include "session/pref_keys.h"
#include "store/saved_pictures.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

// Only the scene is chosen here; size and data folder keep the driver's defaults, so a test that
// needs another screen sets width and height on the returned options before it builds the driver.
AppDriver::Options At(const char* scene) {
  AppDriver::Options o;
  o.scene = scene;
  return o;
}

// Gives an empty string while the engine has no scene, so the polling lambdas can call it on every
// frame of a scene change without a null dereference.
std::string SceneName(AppDriver& app) {
  return app.engine().scene() ? app.engine().scene()->name() : "";
}

TEST(GalleryE2E, TheAppOpensOnTheIntroAndReachesTheGalleryAfterTenAndAHalfSeconds) {
  AppDriver app(At(""));  // no --scene: the start scene
  ASSERT_TRUE(app.ok());
  EXPECT_EQ(SceneName(app), "Intro");
  // Taps and Back do not shorten it.
  for (int i = 0; i < 10; ++i) {
    app.Click({270, 480});
    app.PressKey(Key::kBack);
  }
  app.Seconds(10.3 - app.engine().time());
  EXPECT_EQ(SceneName(app), "Intro");
  ASSERT_TRUE(app.FramesUntil([&] { return SceneName(app) == "ChooseImage"; }, 40));
  EXPECT_NEAR(app.engine().time(), 10.5, 0.1);
}

TEST(GalleryE2E, FirstStartAsksTheAgeThenATapOpensThePicture) {
  AppDriver app(At("ChooseImage"));
  ASSERT_TRUE(app.ok());
  app.Frames(2);
  GameObject* ageMenu = app.Find("OverlayCanvas/SelectAgeMenu");
  ASSERT_NE(ageMenu, nullptr);
  EXPECT_TRUE(ageMenu->activeSelf());
  app.ClickObject("OverlayCanvas/SelectAgeMenu/Panel/PlusButton");
  app.ClickObject("OverlayCanvas/SelectAgeMenu/Panel/PlusButton");
  app.ClickObject("OverlayCanvas/SelectAgeMenu/Panel/PlusButton");  // 5
  app.ClickObject("OverlayCanvas/SelectAgeMenu/Panel/OkButton");
  EXPECT_FALSE(ageMenu->activeSelf());
  EXPECT_EQ(app.app().prefs().GetInt(prefkeys::kAgeSelected), 6);
  EXPECT_EQ(app.settings().currentInterfaceType, interfaceType::simple);

  // The free group opens with the pictures for the youngest; a thumbnail is named like its
  // picture.
  const char* entry = "Canvas/ArtsMenu/Packages/Free/Scroll View/Viewport/Content/first01ball";
  auto* thumb = app.Get<Image>(std::string(entry) + "/Frame/Thumb");
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->sprite->name, "first01ball");
  app.Frames(2);
  app.ClickObject(std::string(entry) + "/Frame");
  ASSERT_TRUE(app.FramesUntil([&] { return SceneName(app) == "Paint"; }, 10));
  EXPECT_EQ(app.context().paint.currentSelectedImage, "first01ball");
  EXPECT_FALSE(app.context().paint.isLoadingImage());
  EXPECT_EQ(app.app().prefs().GetInt(prefkeys::kInitializedApp), 1);
}

TEST(GalleryE2E, AVerticalDragScrollsTheListWithoutOpeningAPicture) {
  AppDriver::Options appOptions = At("ChooseImage");
  appOptions.settings.hasSettedAge = true;
  AppDriver app(appOptions);
  ASSERT_TRUE(app.ok());
  app.Frames(2);
  app.Find("OverlayCanvas/SelectAgeMenu")->SetActive(false);
  auto* gallery = app.Get<ChooseImage>("Gallery");
  ASSERT_NE(gallery, nullptr);
  const Vec2 start =
      app.ScreenPointOf("Canvas/ArtsMenu/Packages/Pack0/Scroll View/Viewport/Content/farm06duck");
  app.Drag(start, start + Vec2(0, -300), 12);  // finger up the screen: towards the list's end
  app.Frames(60);
  EXPECT_EQ(SceneName(app), "ChooseImage");
  EXPECT_GT(gallery->packagesContent->anchoredPosition.y, 100);
}

// A page turns, and is heard, where the gallery changes tab (a tab button, the Back key back to
// the pictures) and where a pack's row is flicked to its end; not for the tab the gallery opens
// on, a tap on the tab already shown, or a row let go before its end.
TEST(GalleryE2E, APageTurnIsHeardWhereAPageTurns) {
  AppDriver::Options appOptions = At("ChooseImage");
  appOptions.settings.hasSettedAge = true;
  AppDriver app(appOptions);
  ASSERT_TRUE(app.ok());
  app.Frames(2);
  app.Find("OverlayCanvas/SelectAgeMenu")->SetActive(false);
  auto* turn = app.Get<AudioSource>("Sounds/PageTurn");
  ASSERT_NE(turn, nullptr);
  EXPECT_EQ(turn->playCount(), 0) << "the first tab turns no page";
  app.ClickObject("Canvas/TabBar/ArtsButton");  // already shown
  EXPECT_EQ(turn->playCount(), 0);
  app.ClickObject("Canvas/TabBar/StudioButton");
  EXPECT_EQ(turn->playCount(), 1);
  app.ClickObject("Canvas/TabBar/ConfigButton");
  EXPECT_EQ(turn->playCount(), 2);
  app.PressKey(Key::kBack);  // back to the pictures
  EXPECT_EQ(app.Get<ChooseImage>("Gallery")->currentSelectedCategory, 0);
  EXPECT_EQ(turn->playCount(), 3);

  const std::string row = "Canvas/ArtsMenu/Packages/Pack0/Scroll View";
  const Vec2 middle = app.ScreenPointOf(row);
  app.Drag(middle, middle + Vec2(-60, 0), 6);  // a slow drag: let go well before the end
  app.Seconds(1.5);
  EXPECT_EQ(turn->playCount(), 3) << "a row that comes to rest short of its end turns no page";
  // Flicks towards the end until the row gets there (a long row takes more than one); only the
  // flick that reaches the end turns a page.
  auto flickUntilTurned = [&](float dx, int before) {
    for (int i = 0; i < 6 && turn->playCount() == before; ++i) {
      app.Drag(middle - Vec2(dx, 0), middle + Vec2(dx, 0), 4);
      app.Seconds(3);
    }
  };
  auto* scroll = app.Get<ScrollRect>(row);
  ASSERT_NE(scroll, nullptr);
  flickUntilTurned(-150, 3);
  EXPECT_EQ(turn->playCount(), 4) << "the row flicked to its end";
  EXPECT_NEAR(scroll->content->ScreenRect().xMax(), scroll->viewport->ScreenRect().xMax(), 2)
      << "the page turned where the row stopped at its end";
  flickUntilTurned(150, 4);  // and back to its start
  EXPECT_EQ(turn->playCount(), 5);
  EXPECT_NEAR(scroll->content->ScreenRect().x, scroll->viewport->ScreenRect().x, 2);
}

TEST(GalleryE2E, SwitchingAPackOffInSettingsTakesItOutOfTheList) {
  AppDriver::Options appOptions = At("ChooseImage");
  appOptions.settings.hasSettedAge = true;
  AppDriver app(appOptions);
  ASSERT_TRUE(app.ok());
  app.Frames(2);
  app.Find("OverlayCanvas/SelectAgeMenu")->SetActive(false);
  auto* gallery = app.Get<ChooseImage>("Gallery");
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(gallery->allActivePackeges.size(), 8u);
  app.ClickObject("Canvas/TabBar/ConfigButton");
  app.ClickObject("Canvas/ConfigArea/ConfigMenu/PackagesButton");
  app.ClickObject("Canvas/ConfigArea/PackageScreen/2/Toggle");
  EXPECT_EQ(app.app().prefs().GetInt(prefkeys::PackageKey(2)), 0);
  EXPECT_EQ(gallery->allActivePackeges.size(), 7u);
  EXPECT_FALSE(app.Find("Canvas/ArtsMenu/Packages/Pack2")->activeSelf());
  app.PressKey(Key::kBack);  // the pack screen back to the settings menu
  app.PressKey(Key::kBack);  // and on to the arts tab
  EXPECT_EQ(gallery->currentSelectedCategory, 0);
}

TEST(GalleryE2E, AfterASaveTheGalleryOpensOnMyStudioWithThePictureListed) {
  AppDriver::Options appOptions = At("UiTest");
  appOptions.settings.hasSettedAge = true;
  appOptions.settings.isReloadingGallery = true;
  AppDriver app(appOptions);
  ASSERT_TRUE(app.ok());
  // A small red picture saved for the farm's cow.
  std::vector<Rgba32> red(64 * 80, Rgba32{230, 40, 40, 255});
  ASSERT_TRUE(app.context().services.pictures->SaveNew(EncodePngRgba(red, 64, 80), "farm01cow"));
  ASSERT_TRUE(app.LoadScene("ChooseImage"));
  app.Frames(2);
  auto* gallery = app.Get<ChooseImage>("Gallery");
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(gallery->currentSelectedCategory, 1);
  EXPECT_FALSE(app.settings().isReloadingGallery);
  EXPECT_FALSE(app.Find("Canvas/StudioMenu/NoImagesWarning")->activeSelf());
  GameObject* content = app.Find("Canvas/StudioMenu/Scroll View/Viewport/Content");
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->childCount(), 1u);
  EXPECT_EQ(content->GetChild(0)->GetComponentInChildren<Text>()->text[0], ' ');
  // Its delete button asks first, in the scene's dialog, with Yes and No.
  app.ClickObject(
      "Canvas/StudioMenu/Scroll View/Viewport/Content/MonthRow/Scroll View/Viewport/Content/"
      "SavedImage/DeleteBtn");
  GameObject* dialog = app.Find("AlertCanvas/AlertModal");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_TRUE(app.Find("AlertCanvas/AlertModal/Panel/YesButton")->activeSelf());
  EXPECT_FALSE(app.Find("AlertCanvas/AlertModal/Panel/OkButton")->activeSelf());
  if (const char* shot = std::getenv("VELURIM_SHOT")) app.SaveScreenshot(shot);
  app.ClickObject("AlertCanvas/AlertModal/Panel/NoButton");
  app.Seconds(0.5);
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_EQ(SceneName(app), "ChooseImage");
}

// At the end of the pack list the last group is wholly above the tab bar, on phones, on 3:4
// tablets and on the shortest canvas (an aspect of exactly 0.7, still scaled by width).
TEST(GalleryE2E, TheEndOfThePackListClearsTheTabBarAtEveryAspect) {
  const struct {
    int width, height;
  } sizes[] = {{540, 960}, {1080, 1920}, {768, 1024}, {1536, 2048}, {700, 1000}, {1080, 2400}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    AppDriver::Options o = At("ChooseImage");
    o.settings.hasSettedAge = true;
    o.width = size.width;
    o.height = size.height;
    AppDriver app(o);
    ASSERT_TRUE(app.ok());
    app.Frames(2);
    app.Find("OverlayCanvas/SelectAgeMenu")->SetActive(false);
    auto* gallery = app.Get<ChooseImage>("Gallery");
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(gallery->allActivePackeges.size(), 8u);
    gallery->packagesContent->anchoredPosition.y = 1e5f;  // past the end: the step clamps it
    app.Frames(2);
    EXPECT_FLOAT_EQ(gallery->packagesContent->anchoredPosition.y, gallery->maxMenuY);
    const RectF last =
        gallery->allActivePackeges.back()->GetComponent<RectTransform>()->ScreenRect();
    const RectF bar = app.Get<RectTransform>("Canvas/TabBar")->ScreenRect();
    EXPECT_GE(last.y, bar.yMax()) << "screen y grows upwards: the group's bottom above the bar";
    const RectF top = app.Get<RectTransform>("Canvas/TopBar")->ScreenRect();
    EXPECT_LE(last.yMax(), top.y) << "and its top below the top bar";
  }
}

// At the end of the pack list the last group sits just above the tab bar on every screen, a
// tall phone (9:19.5) included, as on a 9:16 one: the list never scrolls on past its last row
// into empty screen.
TEST(GalleryE2E, ThePackListEndsAtItsLastRowOnTallPhones) {
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2340}, std::pair{720, 1600}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    AppDriver::Options o = At("ChooseImage");
    o.settings.hasSettedAge = true;
    o.width = w;
    o.height = h;
    AppDriver app(o);
    ASSERT_TRUE(app.ok());
    app.Frames(2);
    app.Find("OverlayCanvas/SelectAgeMenu")->SetActive(false);
    auto* gallery = app.Get<ChooseImage>("Gallery");
    ASSERT_NE(gallery, nullptr);
    gallery->packagesContent->anchoredPosition.y = 1e5f;  // past the end: the step clamps it
    app.Frames(2);
    const RectF last =
        gallery->allActivePackeges.back()->GetComponent<RectTransform>()->ScreenRect();
    const RectF bar = app.Get<RectTransform>("Canvas/TabBar")->ScreenRect();
    const float unit = bar.h / 84;  // screen pixels per canvas unit
    const float gap = (last.y - bar.yMax()) / unit;
    EXPECT_GE(gap, 0) << "the last group is under the tab bar";
    EXPECT_LE(gap, 40) << "the list scrolled on past its last row";
    if (const char* shot = std::getenv("VELURIM_SHOT"))
      app.SaveScreenshot(std::string(shot) + "-" + std::to_string(w) + "x" + std::to_string(h) +
                         ".png");
  }
}

}  // namespace
}  // namespace vel
