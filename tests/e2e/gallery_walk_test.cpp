// The gallery as a whole app run meets it: the screen-shape flag at the 7:10 boundary and its
// one-way life, a sideways drag on a picture card, a pack switched off that stays off across a
// restart of the app, and every scene change of the app in one run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gallery/choose_image.h"
#include "platform/engine/scene.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "session/link_sites.h"
#include "session/pref_keys.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

AppDriver::Options Phone(int width, int height, std::string dataDir = "") {
  AppDriver::Options o;
  o.scene = "ChooseImage";
  o.width = width;
  o.height = height;
  o.dataDir = std::move(dataDir);
  return o;
}

std::string SceneName(AppDriver& app) {
  return app.engine().scene() ? app.engine().scene()->name() : "";
}

// 700 x 1000 is exactly 0.7 in single precision: the gallery counts it as a 3:4 screen, the
// canvases still scale with the width (only above 0.7 do they follow the height), and the flag
// stays set for the rest of the process, even on a narrower screen.
TEST(GalleryWalk, SevenTenthsIsAThreeFourScreenThatStillScalesWithTheWidth) {
  // One process over three windows: each driver starts from the settings the last one left.
  Settings process;
  process.hasSettedAge = true;
  auto in = [&process](AppDriver::Options o) {
    o.settings = process;
    return o;
  };
  {
    AppDriver app(in(Phone(700, 1000)));
    ASSERT_TRUE(app.ok());
    app.Frames(2);
    EXPECT_TRUE(app.settings().is3_4);
    EXPECT_EQ(app.Get<CanvasScaler>("Canvas")->matchWidthOrHeight, 0);
    EXPECT_EQ(app.Get<CanvasScaler>("AlertCanvas")->matchWidthOrHeight, 0);
    process = app.settings();
  }
  {
    AppDriver app(in(Phone(768, 1024)));
    ASSERT_TRUE(app.ok());
    app.Frames(2);
    EXPECT_EQ(app.Get<CanvasScaler>("Canvas")->matchWidthOrHeight, 1);
    process = app.settings();
  }
  {
    AppDriver app(in(Phone(540, 960)));  // 0.5625, same process
    ASSERT_TRUE(app.ok());
    app.Frames(2);
    EXPECT_TRUE(app.settings().is3_4) << "never set back";
    auto* gallery = app.Get<ChooseImage>("Gallery");
    ASSERT_NE(gallery, nullptr);
    EXPECT_FLOAT_EQ(gallery->packagesContent->sizeDelta.y, 215.0f * 9 + 65) << "the 3:4 tail";
  }
  AppDriver::Options fresh = Phone(540, 960);
  fresh.settings.hasSettedAge = true;
  AppDriver app(fresh);
  ASSERT_TRUE(app.ok());
  app.Frames(2);
  EXPECT_FALSE(app.settings().is3_4) << "a new process starts from the default";
}

// A sideways drag that starts on a card (which also lights up under the pointer) scrolls that
// pack's row, leaves the list where it is and opens no picture.
TEST(GalleryWalk, ASidewaysDragOnACardScrollsItsRowOnly) {
  AppDriver::Options appOptions = Phone(540, 960);
  appOptions.settings.hasSettedAge = true;
  AppDriver app(appOptions);
  ASSERT_TRUE(app.ok());
  app.Frames(2);
  auto* gallery = app.Get<ChooseImage>("Gallery");
  ASSERT_NE(gallery, nullptr);
  const std::string row = "Canvas/ArtsMenu/Packages/Free/Scroll View/Viewport/Content";
  auto* content = app.Get<RectTransform>(row);
  const float x0 = content->anchoredPosition.x;
  const float y0 = gallery->packagesContent->anchoredPosition.y;
  const Vec2 start = app.ScreenPointOf(row + "/first02fish");
  app.Drag(start, start + Vec2(-260, 6), 12);
  app.Frames(30);
  EXPECT_EQ(SceneName(app), "ChooseImage");
  EXPECT_LT(content->anchoredPosition.x, x0 - 60) << "the row followed the finger";
  EXPECT_NEAR(gallery->packagesContent->anchoredPosition.y, y0, 1) << "the list stayed";
}

// The pack switches write their preference without a flush; the app's save on quitting carries
// it into the next run, where the pack stays out of the list and its switch shows off.
TEST(GalleryWalk, APackSwitchedOffStaysOffAfterARestart) {
  // Its own folder: other checkouts may run the same test on this machine at the same time.
  const std::string dir = (std::filesystem::temp_directory_path() /
                           ("velurim_gallery_walk_" + std::to_string(::getpid())))
                              .string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    AppDriver app(Phone(540, 960, dir));
    ASSERT_TRUE(app.ok());
    app.Frames(2);
    app.ClickObject("OverlayCanvas/SelectAgeMenu/Panel/OkButton");
    app.ClickObject("Canvas/TabBar/ConfigButton");
    app.ClickObject("Canvas/ConfigArea/ConfigMenu/PackagesButton");
    app.ClickObject("Canvas/ConfigArea/PackageScreen/5/Toggle");
    ASSERT_EQ(app.app().prefs().GetInt(prefkeys::PackageKey(5)), 0);
  }
  {
    AppDriver app(Phone(540, 960, dir));
    ASSERT_TRUE(app.ok());
    app.Frames(2);
    auto* gallery = app.Get<ChooseImage>("Gallery");
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->allActivePackeges.size(), 7u);
    EXPECT_FALSE(app.Find("Canvas/ArtsMenu/Packages/Pack5")->activeSelf());
    EXPECT_EQ(app.Get<Image>("Canvas/ConfigArea/PackageScreen/5/Toggle")->sprite->name,
              "toggleOff");
    EXPECT_FALSE(app.Find("OverlayCanvas/SelectAgeMenu")->activeSelf())
        << "the age chosen in the first run is known";
  }
  std::filesystem::remove_all(dir);
}

// Every scene change of the app, in one run as a child walks it: the intro hands over to the
// gallery; a picture opens the painting scene; No in the Back question returns without the My
// Studio request (so the first tab follows the pictures opened before: more apps); Yes saves
// and returns on My Studio; a saved picture reopens with its bytes and number; a new picture
// after it starts blank; deleting reloads the gallery on My Studio without it.
TEST(GalleryWalk, TheSceneMapInOneRun) {
  AppDriver::Options o;
  o.scene = "";  // the start scene: the intro
  AppDriver app(o);
  ASSERT_TRUE(app.ok());
  auto now = [&] { return SceneName(app); };
  auto until = [&](const char* scene) {
    return app.FramesUntil([&] { return now() == scene; }, 120);
  };
  ASSERT_EQ(now(), "Intro");
  ASSERT_TRUE(app.FramesUntil([&] { return now() == "ChooseImage"; }, 700));
  app.Frames(2);
  ASSERT_TRUE(app.Find("OverlayCanvas/SelectAgeMenu")->activeSelf());
  app.ClickObject("OverlayCanvas/SelectAgeMenu/Panel/OkButton");
  EXPECT_EQ(app.Get<ChooseImage>("Gallery")->currentSelectedCategory, 0);

  const std::string card = "Canvas/ArtsMenu/Packages/Free/Scroll View/Viewport/Content/";
  app.ClickObject(card + "first01ball/Frame");
  ASSERT_TRUE(until("Paint"));
  EXPECT_FALSE(app.context().paint.isLoadingImage());
  app.Frames(2);
  app.PressKey(Key::kBack);
  ASSERT_TRUE(app.Find("DialogCanvas/AlertModal")->activeSelf());
  app.ClickObject("DialogCanvas/AlertModal/Panel/NoButton");
  ASSERT_TRUE(until("ChooseImage"));
  app.Frames(2);
  // A later start opens on more apps, where the build has a site for it; without one the tab
  // is not there and it opens on the pictures.
  const int later = app.context().links.MoreAppsUrl().empty() ? 0 : 3;
  EXPECT_EQ(app.Get<ChooseImage>("Gallery")->currentSelectedCategory, later) << "after No";
  app.PressKey(Key::kBack);
  EXPECT_EQ(app.Get<ChooseImage>("Gallery")->currentSelectedCategory, 0);
  EXPECT_FALSE(app.Find("Canvas/WebViewMenu")->activeSelf());

  app.ClickObject(card + "first02fish/Frame");
  ASSERT_TRUE(until("Paint"));
  app.Frames(2);
  app.PressKey(Key::kBack);
  app.ClickObject("DialogCanvas/AlertModal/Panel/YesButton");
  ASSERT_TRUE(until("ChooseImage"));
  app.Frames(2);
  EXPECT_EQ(app.Get<ChooseImage>("Gallery")->currentSelectedCategory, 1) << "after a save";
  EXPECT_FALSE(app.settings().isReloadingGallery);
  const std::string saved =
      "Canvas/StudioMenu/Scroll View/Viewport/Content/MonthRow/Scroll View/Viewport/Content/"
      "SavedImage";
  ASSERT_NE(app.Find(saved), nullptr);

  app.ClickObject(saved + "/Card/Picture/lineArt");
  ASSERT_TRUE(until("Paint"));
  EXPECT_TRUE(app.context().paint.isLoadingImage());
  EXPECT_EQ(app.context().paint.currentImageLoaded, 1);
  EXPECT_EQ(app.context().paint.currentSelectedImage, "first02fish");
  ASSERT_NE(app.context().paint.bitesImageLoaded, nullptr);
  app.Frames(2);
  app.PressKey(Key::kBack);
  app.ClickObject("DialogCanvas/AlertModal/Panel/NoButton");
  ASSERT_TRUE(until("ChooseImage"));
  app.Frames(2);
  app.Get<ChooseImage>("Gallery")->SelectCategory(0);
  app.Frames(1);
  app.ClickObject(card + "first01ball/Frame");
  ASSERT_TRUE(until("Paint"));
  EXPECT_FALSE(app.context().paint.isLoadingImage())
      << "a new picture after a saved one starts blank";
  app.Frames(2);
  app.PressKey(Key::kBack);
  app.ClickObject("DialogCanvas/AlertModal/Panel/NoButton");
  ASSERT_TRUE(until("ChooseImage"));
  app.Frames(2);

  app.Get<ChooseImage>("Gallery")->SelectCategory(1);
  app.Frames(1);
  // A mark on this scene's gallery object: a newly loaded scene has none.
  app.Find("Gallery")->AddChild("SeenBeforeTheDelete");
  app.ClickObject(saved + "/DeleteBtn");
  app.ClickObject("AlertCanvas/AlertModal/Panel/YesButton");
  auto reloaded = [&] {
    Scene* scene = app.engine().scene();
    return scene && scene->Find("Gallery") && !scene->Find("Gallery/SeenBeforeTheDelete");
  };
  ASSERT_TRUE(app.FramesUntil(reloaded, 120)) << "the gallery scene is loaded again";
  app.Frames(2);
  EXPECT_EQ(app.Find("Canvas/StudioMenu/Scroll View/Viewport/Content")->childCount(), 0u)
      << "without the deleted picture";
  EXPECT_EQ(now(), "ChooseImage");
  EXPECT_EQ(app.Get<ChooseImage>("Gallery")->currentSelectedCategory, 1) << "after a delete";
}

}  // namespace
}  // namespace vel
