// The picture in progress in the whole app, in-process: the painting screen keeps a draft of
// it (never during a stroke, within the promised time after a change, removed by Yes and No),
// and a start after the intro returns to it as it was, the age question of a first start
// first; a draft that cannot be used is set aside and the app starts as usual.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "painting/tools_control.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/png_codec.h"
#include "platform/storage/prefs_store.h"
#include "session/pref_keys.h"
#include "store/draft_keeper.h"
#include "store/picture_draft.h"
#include "store/saved_pictures.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPicture = "trelvo00";
constexpr const char* kDialog = "DialogCanvas/AlertModal";
constexpr int kW = 1024, kH = 1285;

// A data folder of its own for a test, removed afterwards.
class Folder {
 public:
  Folder() {
    std::string templ = (fs::temp_directory_path() / "velurim-draft-XXXXXX").string();
    EXPECT_NE(mkdtemp(templ.data()), nullptr);
    path_ = templ;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string path() const { return path_.string(); }
  bool Has(const char* name) const { return fs::exists(path_ / name); }

 private:
  fs::path path_;
};

std::vector<Rgba32> Layer(uint8_t shade) {
  std::vector<Rgba32> layer(size_t(kW) * kH, Rgba32{255, 255, 255, 0});
  for (size_t i = 0; i < layer.size(); i += 13) layer[i] = Rgba32{shade, 30, 150, 255};
  return layer;
}

// The folder as a earlier run left it: an age (unless `age` is false), `saved` pictures, and a
// draft of `draftOf` (0: a new picture) whose layer is Layer(99).
void Prepare(const Folder& f, bool age, int saved, std::optional<int32_t> draftOf,
             const std::string& draftLineArt = kPicture) {
  DataFolder folder(f.path());
  PrefsStore prefs(folder);
  if (age) prefs.SetInt(prefkeys::kAgeSelected, 6);
  ASSERT_TRUE(prefs.Save());
  SavedPictures store(prefs, folder);
  for (int n = 1; n <= saved; ++n)
    ASSERT_EQ(
        store.Save(EncodePngRgba(Layer(uint8_t(n)), kW, kH), kPicture, SaveTarget::NewPicture()),
        n);
  if (draftOf) {
    ASSERT_TRUE(PictureDraft(folder).Write(
        PictureDraft::Encode(Layer(99), kW, kH, draftLineArt, *draftOf)));
  }
}

AppDriver::Options StartAt(const Folder& f, const char* scene = "Intro") {
  AppDriver::Options o;
  o.scene = scene;
  o.width = 360;
  o.height = 640;
  o.dataDir = f.path();
  return o;
}

std::string SceneName(AppDriver& app) {
  return app.engine().scene() ? app.engine().scene()->name() : "";
}

std::vector<Rgba32> ColourLayer(AppDriver& app) {
  return app.Get<SpriteRenderer>("Picture/ColourLayer")->sprite()->texture->GetPixels32();
}

std::vector<Rgba32> SavedLayer(const Folder& f, int32_t n) {
  DataFolder folder(f.path());
  std::optional<std::vector<uint8_t>> bytes = folder.Read(SavedPictures::FileName(n));
  if (!bytes) return {};
  std::optional<DecodedImage> image = DecodePng(*bytes);
  return image ? image->pixels : std::vector<Rgba32>{};
}

// The intro runs 10.5 s; the next scene is live a frame later.
void PastTheIntro(AppDriver& app) {
  app.Seconds(11);
}

TEST(DraftReturnE2E, AStartReturnsToTheDraftOfASavedPictureAndYesSavesOverIt) {
  Folder f;
  Prepare(f, /*age=*/true, /*saved=*/2, /*draftOf=*/1);
  const std::vector<Rgba32> second = SavedLayer(f, 2);
  {
    AppDriver app(StartAt(f));
    ASSERT_TRUE(app.ok());
    PastTheIntro(app);
    ASSERT_EQ(SceneName(app), "Paint") << "the start did not return to the picture in progress";
    EXPECT_TRUE(ColourLayer(app) == Layer(99)) << "the colours are not the draft's";
    EXPECT_TRUE(app.context().paint.isLoadingImage());
    EXPECT_EQ(app.context().paint.currentImageLoaded, 1);
    EXPECT_EQ(app.settings().currentInterfaceType, interfaceType::simple)
        << "the stored age's level";
    // The saved picture itself is untouched until Yes.
    EXPECT_TRUE(SavedLayer(f, 1) == Layer(1));
    app.PressKey(Key::kBack);
    app.Frames(30);
    app.ClickObject(std::string(kDialog) + "/Panel/YesButton");
    app.Seconds(1);
    EXPECT_EQ(SceneName(app), "ChooseImage");
  }
  EXPECT_TRUE(SavedLayer(f, 1) == Layer(99)) << "Yes did not save over the picture it came from";
  EXPECT_TRUE(SavedLayer(f, 2) == second) << "another saved picture changed";
  EXPECT_FALSE(f.Has(SavedPictures::FileName(3).c_str())) << "Yes saved a new picture";
  EXPECT_FALSE(f.Has(PictureDraft::kFileName)) << "the draft stays after Yes";
}

TEST(DraftReturnE2E, AFirstStartAsksTheAgeFirstThenReturnsToTheDraft) {
  Folder f;
  Prepare(f, /*age=*/false, /*saved=*/0, /*draftOf=*/0);
  AppDriver app(StartAt(f));
  ASSERT_TRUE(app.ok());
  PastTheIntro(app);
  ASSERT_EQ(SceneName(app), "ChooseImage");
  ASSERT_TRUE(app.Find("OverlayCanvas/SelectAgeMenu")->activeInHierarchy());
  app.ClickObject("OverlayCanvas/SelectAgeMenu/Panel/OkButton");
  app.Frames(3);
  ASSERT_EQ(SceneName(app), "Paint");
  EXPECT_TRUE(ColourLayer(app) == Layer(99));
  EXPECT_FALSE(app.context().paint.isLoadingImage())
      << "a new picture's draft opens as a new picture";
}

TEST(DraftReturnE2E, ADraftOfAPictureNoLongerSavedOpensAsANewPicture) {
  Folder f;
  Prepare(f, /*age=*/true, /*saved=*/1, /*draftOf=*/5);
  AppDriver app(StartAt(f));
  PastTheIntro(app);
  ASSERT_EQ(SceneName(app), "Paint");
  EXPECT_FALSE(app.context().paint.isLoadingImage());
  EXPECT_TRUE(ColourLayer(app) == Layer(99));
}

TEST(DraftReturnE2E, AnUnusableDraftIsSetAsideAndTheAppStartsAsUsual) {
  struct Case {
    const char* what;
    std::string lineArt;
    bool damage;
  };
  for (const Case& c : {Case{"a line art that no longer exists", "nosuchpicture00", false},
                        Case{"damaged pixels", kPicture, true}}) {
    SCOPED_TRACE(c.what);
    Folder f;
    Prepare(f, /*age=*/true, /*saved=*/1, /*draftOf=*/0, c.lineArt);
    if (c.damage) {
      DataFolder folder(f.path());
      std::vector<uint8_t> bytes = *folder.Read(PictureDraft::kFileName);
      bytes.resize(bytes.size() / 2);
      ASSERT_TRUE(folder.WriteAtomic(PictureDraft::kFileName, bytes));
    }
    const std::vector<Rgba32> saved = SavedLayer(f, 1);
    AppDriver app(StartAt(f));
    ASSERT_TRUE(app.ok());
    PastTheIntro(app);
    EXPECT_EQ(SceneName(app), "ChooseImage");
    EXPECT_FALSE(f.Has(PictureDraft::kFileName));
    EXPECT_TRUE(f.Has(PictureDraft::kAsideName)) << "the draft was not kept aside";
    EXPECT_TRUE(SavedLayer(f, 1) == saved);
  }
}

// The painting screen on a new picture at the simple level (no zoom tutorial), the brush chosen.
struct PaintScreen {
  explicit PaintScreen(const Folder& f) : app(Start(f)) {
    tools = app.Get<ToolsControl>("Control");
    keeper = app.Get<DraftKeeper>("uiControl");
    // The brush, whose strokes last as long as the finger is down.
    app.ClickObject("Canvas/BottomBar/ChooseToolsButton");
    app.ClickObject("Canvas/BottomBar/ToolsMenu/Scroll View/Viewport/Content/4");
    app.Seconds(0.6);
    EXPECT_EQ(tools->SelectedTools(), Tools::Brush);
  }
  static AppDriver::Options Start(const Folder& f) {
    AppDriver::Options o = StartAt(f, "Paint");
    o.settings.currentInterfaceType = interfaceType::simple;
    o.paint.currentSelectedImage = kPicture;
    return o;
  }
  Vec2 OnPicture(float u, float v) {
    const Vec2 a = app.ScreenPointOf("Picture/PointTopLeft");
    const Vec2 b = app.ScreenPointOf("Picture/PointRight");
    const Vec2 c = app.ScreenPointOf("Picture/PointBottom");
    return {a.x + (b.x - a.x) * u, a.y + (c.y - a.y) * v};
  }
  std::optional<std::vector<Rgba32>> Draft(const Folder& f) {
    DataFolder folder(f.path());
    std::string why;
    std::optional<DraftContents> d = PictureDraft(folder).Read(&why);
    if (!d) return std::nullopt;
    return d->image.pixels;
  }
  AppDriver app;
  ToolsControl* tools = nullptr;
  DraftKeeper* keeper = nullptr;
};

TEST(DraftKeeperE2E, ADraftIsWrittenSoonAfterAChangeEndsAndNeverDuringAStroke) {
  Folder f;
  Prepare(f, /*age=*/true, /*saved=*/0, std::nullopt);
  PaintScreen s(f);
  ASSERT_TRUE(s.app.ok());
  s.app.Seconds(1);
  EXPECT_FALSE(f.Has(PictureDraft::kFileName)) << "a draft of an untouched picture";

  // A stroke held for 3 s: no draft while it lasts.
  s.app.Press(s.OnPicture(0.3f, 0.3f));
  for (int i = 0; i < 180; ++i) {
    s.app.Move(s.OnPicture(0.3f + 0.002f * float(i % 100), 0.3f + 0.001f * float(i)));
    s.app.Frames(1);
  }
  EXPECT_FALSE(f.Has(PictureDraft::kFileName)) << "a draft was written during the stroke";
  s.app.Release(s.OnPicture(0.5f, 0.5f));
  s.app.Frames(1);
  // Then the draft holds the stroke, and it is what the screen shows. (The write runs on its own
  // thread: a disk busy with other work may hold its flush up; the kill test checks the time.)
  ASSERT_TRUE(s.app.FramesUntil([&] { return s.keeper->draftsWritten > 0; }, 900));
  s.app.Frames(2);
  const std::optional<std::vector<Rgba32>> draft = s.Draft(f);
  ASSERT_TRUE(draft);
  EXPECT_TRUE(*draft == ColourLayer(s.app));
  EXPECT_FALSE(*draft == Layer(0)) << "the stroke is not in the draft";
  // Quiet: nothing more is written.
  const uint64_t written = s.keeper->draftsWritten;
  s.app.Seconds(3);
  EXPECT_EQ(s.keeper->draftsWritten, written);
}

TEST(DraftKeeperE2E, NoRemovesTheDraftAndTheNextStartOpensTheGallery) {
  Folder f;
  Prepare(f, /*age=*/true, /*saved=*/0, std::nullopt);
  {
    PaintScreen s(f);
    s.app.Drag(s.OnPicture(0.2f, 0.2f), s.OnPicture(0.6f, 0.6f), 10);
    ASSERT_TRUE(s.app.FramesUntil([&] { return f.Has(PictureDraft::kFileName); }, 900));
    s.app.PressKey(Key::kBack);
    s.app.Frames(30);
    s.app.ClickObject(std::string(kDialog) + "/Panel/NoButton");
    s.app.Seconds(1);
    EXPECT_EQ(SceneName(s.app), "ChooseImage");
    EXPECT_FALSE(f.Has(PictureDraft::kFileName)) << "No kept the draft";
  }
  AppDriver app(StartAt(f));
  PastTheIntro(app);
  EXPECT_EQ(SceneName(app), "ChooseImage");
}

TEST(DraftKeeperE2E, QuittingDuringAStrokeKeepsThePictureAsItWasBeforeIt) {
  Folder f;
  Prepare(f, /*age=*/true, /*saved=*/0, std::nullopt);
  std::vector<Rgba32> beforeStroke;
  {
    PaintScreen s(f);
    s.app.Drag(s.OnPicture(0.2f, 0.2f), s.OnPicture(0.6f, 0.3f), 10);
    s.app.Frames(2);
    beforeStroke = ColourLayer(s.app);
    s.app.Press(s.OnPicture(0.3f, 0.6f));
    for (int i = 0; i < 10; ++i) {
      s.app.Move(s.OnPicture(0.3f + 0.03f * float(i), 0.6f));
      s.app.Frames(1);
    }
    ASSERT_FALSE(ColourLayer(s.app) == beforeStroke) << "the stroke painted nothing";
    // The app quits with the finger still down (the window closed).
  }
  DataFolder folder(f.path());
  std::string why;
  std::optional<DraftContents> draft = PictureDraft(folder).Read(&why);
  ASSERT_TRUE(draft) << why;
  EXPECT_TRUE(draft->image.pixels == beforeStroke)
      << "the draft is not the picture before the stroke";
}

}  // namespace
}  // namespace vel
