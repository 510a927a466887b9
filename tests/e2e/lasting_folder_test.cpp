// A data folder that cannot be used, across two runs of the whole app: the app keeps its data
// in the user's own fallback folder, the same in both runs, so the picture saved and the age
// chosen in the first are there in the second. Where no fallback can be had either, the child
// is told once a run that pictures cannot be kept, and no save is reported as done.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "gallery/choose_image.h"
#include "painting/ui_control.h"
#include "platform/engine/scene.h"
#include "platform/ui/text.h"
#include "session/pref_keys.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGalleryDialog = "AlertCanvas/AlertModal";
constexpr const char* kPaintDialog = "DialogCanvas/AlertModal";
constexpr const char* kStudioList = "Canvas/StudioMenu/Scroll View/Viewport/Content";

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class LastingFolderE2E : public ::testing::Test {
 protected:
  LastingFolderE2E() {
    std::string templ = (fs::temp_directory_path() / "velurim-lasting-XXXXXX").string();
    root_ = mkdtemp(templ.data()) ? templ : std::string();
    std::ofstream(root_ + "/a-file") << "x";  // the data folder asked for: a file
  }
  ~LastingFolderE2E() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string At(const std::string& rel) const { return root_ + "/" + rel; }

  // One run of the app from the gallery, over the unusable folder.
  std::unique_ptr<AppDriver> Run() {
    AppDriver::Options o;
    o.scene = "ChooseImage";
    o.dataDir = At("a-file");
    auto app = std::make_unique<AppDriver>(o);
    EXPECT_TRUE(app->ok());
    app->Frames(2);
    return app;
  }
  static std::string SceneName(AppDriver& app) {
    return app.engine().scene() ? app.engine().scene()->name() : "";
  }
  static bool Shown(AppDriver& app, const std::string& path) {
    return app.Find(path)->activeInHierarchy();
  }
  // Age 6 in the age menu, which must be open.
  static void ChooseAge(AppDriver& app) {
    ASSERT_TRUE(Shown(app, "OverlayCanvas/SelectAgeMenu"));
    for (int i = 0; i < 4; ++i) app.ClickObject("OverlayCanvas/SelectAgeMenu/Panel/PlusButton");
    app.ClickObject("OverlayCanvas/SelectAgeMenu/Panel/OkButton");
    ASSERT_FALSE(Shown(app, "OverlayCanvas/SelectAgeMenu"));
  }
  // Opens the first free picture (the beach ball), fills its sky, and answers Yes to the Back
  // question.
  static void PaintAndSave(AppDriver& app) {
    app.ClickObject("Canvas/ArtsMenu/Packages/Free/Scroll View/Viewport/Content/first01ball/Frame");
    ASSERT_TRUE(app.FramesUntil([&] { return SceneName(app) == "Paint"; }, 30));
    app.Frames(2);
    if (app.Find("Canvas/ZoomTutorial")->activeSelf())
      app.ClickObject("Canvas/ZoomTutorial/OkButton");
    app.Seconds(0.6);
    const Vec2 a = app.ScreenPointOf("Picture/PointTopLeft");
    const Vec2 b = app.ScreenPointOf("Picture/PointRight");
    const Vec2 c = app.ScreenPointOf("Picture/PointBottom");
    app.Click({a.x + (b.x - a.x) * 0.1f, a.y + (c.y - a.y) * 0.08f});
    app.Frames(2);
    app.PressKey(Key::kBack);
    ASSERT_TRUE(Shown(app, kPaintDialog));
    app.ClickObject(std::string(kPaintDialog) + "/Panel/YesButton");
    app.Seconds(1);
  }

  std::string root_;
};

TEST_F(LastingFolderE2E, AnUnusableFolderKeepsPicturesAndTheAgeInOneFolderAcrossRuns) {
  ScopedEnv state("XDG_STATE_HOME", At("state"));
  ScopedEnv cache("XDG_CACHE_HOME", At("cache"));
  {
    SCOPED_TRACE("run 1");
    std::unique_ptr<AppDriver> app = Run();
    EXPECT_EQ(app->app().dataFolder().dir(), At("state/velurim"));
    EXPECT_FALSE(Shown(*app, kGalleryDialog)) << "pictures are kept: nothing to tell";
    ChooseAge(*app);
    PaintAndSave(*app);
    ASSERT_EQ(SceneName(*app), "ChooseImage") << "the save was reported and the gallery opened";
    app->Frames(2);
    EXPECT_EQ(app->Find(kStudioList)->childCount(), 1u);
  }
  {
    SCOPED_TRACE("run 2");
    std::unique_ptr<AppDriver> app = Run();
    EXPECT_EQ(app->app().dataFolder().dir(), At("state/velurim"));
    EXPECT_FALSE(Shown(*app, "OverlayCanvas/SelectAgeMenu")) << "the age chosen is kept";
    EXPECT_EQ(app->app().prefs().GetInt(prefkeys::kAgeSelected), 6);
    app->ClickObject("Canvas/TabBar/StudioButton");
    app->Frames(2);
    EXPECT_EQ(app->Find(kStudioList)->childCount(), 1u) << "the picture saved in run 1 is listed";
    EXPECT_TRUE(fs::exists(At("state/velurim/1.png")));
  }
}

TEST_F(LastingFolderE2E, WithNoFolderThatLastsTheChildIsToldOnceAndNoSaveIsReported) {
  std::ofstream(At("state")) << "x";
  std::ofstream(At("cache")) << "x";
  ScopedEnv state("XDG_STATE_HOME", At("state"));
  ScopedEnv cache("XDG_CACHE_HOME", At("cache"));
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    std::unique_ptr<AppDriver> app = Run();
    EXPECT_FALSE(app->settings().picturesAreKept);
    ASSERT_TRUE(Shown(*app, kGalleryDialog)) << "the child is told at the gallery";
    EXPECT_EQ(app->Get<Text>(std::string(kGalleryDialog) + "/Panel/Text")->text,
              ChooseImage::kPicturesNotKeptText);
    EXPECT_TRUE(Shown(*app, std::string(kGalleryDialog) + "/Panel/OkButton"));
    EXPECT_FALSE(Shown(*app, std::string(kGalleryDialog) + "/Panel/YesButton"));
    if (const char* shot = std::getenv("VELURIM_SHOT")) app->SaveScreenshot(shot);
    app->ClickObject(std::string(kGalleryDialog) + "/Panel/OkButton");
    app->Seconds(0.5);
    EXPECT_FALSE(Shown(*app, kGalleryDialog));
    ChooseAge(*app);  // asked again in every run: nothing of the last one was kept
    PaintAndSave(*app);
    // The save failed and says so; the painting screen stays.
    EXPECT_EQ(SceneName(*app), "Paint");
    ASSERT_TRUE(Shown(*app, kPaintDialog));
    EXPECT_EQ(app->Get<Text>(std::string(kPaintDialog) + "/Panel/Text")->text,
              uiControl::kSaveFailedText);
    app->ClickObject(std::string(kPaintDialog) + "/Panel/OkButton");
    app->Seconds(0.6);
    // Out to the gallery without saving: it is not told again in this run.
    app->PressKey(Key::kBack);
    app->ClickObject(std::string(kPaintDialog) + "/Panel/NoButton");
    ASSERT_TRUE(app->FramesUntil([&] { return SceneName(*app) == "ChooseImage"; }, 60));
    app->Frames(2);
    EXPECT_FALSE(Shown(*app, kGalleryDialog)) << "told once a run";
    EXPECT_FALSE(fs::exists(At("a-file/1.png")));
  }
}

}  // namespace
}  // namespace vel
