// Leaving the painting screen in the whole app: the Back question on the screen, Yes writing
// the colour layer as picture 1 with its keys, No writing nothing, and the share button's
// screenshot file. The gallery scene is checked only when the app has one registered.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/parental_control.h"
#include "painting/ui_control.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/system_services.h"
#include "platform/storage/png_codec.h"
#include "platform/ui/text.h"
#include "store/saved_pictures.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

constexpr const char* kDialog = "DialogCanvas/AlertModal";

// Test double that stores each call as one row in the order subject, text, title, file path, so
// the share test reads the subject at index 0 and the path at index 3.
class RecordingShareSheet : public ShareSheet {
 public:
  void Share(const std::string& subject, const std::string& text, const std::string& title,
             const std::string& file_path) override {
    calls.push_back({subject, text, title, file_path});
  }
  std::vector<std::vector<std::string>> calls;
};

class PaintSaveE2E : public ::testing::Test {
 protected:
  // Static because the constructor's initializer list calls it to build `app`, before `ui` and
  // `colour` are initialized. The tutorial is marked as seen so that its panel does not open over
  // the picture.
  static AppDriver::Options Start() {
    AppDriver::Options o;
    o.settings.currentInterfaceType = interfaceType::complex;
    o.paint.currentSelectedImage = "trelvo00";
    o.settings.hasSeenZoomTutorial = true;
    o.scene = "Paint";
    return o;
  }
  // Both pointers belong to components of the Paint scene and are not owned here. They must not be
  // used once another scene has replaced it, so tests read what they need before pressing Yes or
  // No.
  PaintSaveE2E() : app(Start()) {
    ui = app.Get<uiControl>("uiControl");
    colour = app.Get<SpriteRenderer>("Picture/ColourLayer");
  }
  DataFolder& folder() { return app.app().dataFolder(); }
  PrefsStore& prefs() { return app.app().prefs(); }
  // Returns a separate vector, so a result kept from before an action can be compared with a later
  // one.
  std::vector<Rgba32> Layer() { return colour->sprite()->texture->GetPixels32(); }
  // A fill in the middle of the picture with the current tool (the bucket at this level).
  void PaintSomething() {
    // The three markers give the picture's origin and its two extents on the screen. With a =
    // (100, 800), b.x = 500 and c.y = 300, the tap lands at x = 100 + 400 * 0.3 = 220 and y = 800
    // - 500 * 0.8 = 400; the signed differences make it work whichever way y grows.
    const Vec2 a = app.ScreenPointOf("Picture/PointTopLeft");
    const Vec2 b = app.ScreenPointOf("Picture/PointRight");
    const Vec2 c = app.ScreenPointOf("Picture/PointBottom");
    app.Click({a.x + (b.x - a.x) * 0.3f, a.y + (c.y - a.y) * 0.8f});
    app.Frames(2);
  }
  // A failed assertion here returns only from this helper; the calling test carries on.
  void AskBack() {
    app.ClickObject("Canvas/TopBar/ExitButton");
    ASSERT_TRUE(app.Find(kDialog)->activeInHierarchy());
  }

  AppDriver app;
  uiControl* ui = nullptr;
  SpriteRenderer* colour = nullptr;
};

TEST_F(PaintSaveE2E, YesWritesTheColourLayerAsPictureOneAndOpensTheGalleryOnMyStudio) {
  ASSERT_TRUE(app.ok());
  PaintSomething();
  AskBack();
  EXPECT_EQ(app.Get<Text>(std::string(kDialog) + "/Panel/Text")->text,
            "Deseja salvar as alterações?");
  // These three buttons without OkButton mark the question; the failed-save message is the one
  // dismissed with OkButton.
  EXPECT_TRUE(app.Find(std::string(kDialog) + "/Panel/YesButton")->activeSelf());
  EXPECT_TRUE(app.Find(std::string(kDialog) + "/Panel/NoButton")->activeSelf());
  EXPECT_TRUE(app.Find(std::string(kDialog) + "/Panel/CloseButton")->activeSelf());
  EXPECT_FALSE(app.Find(std::string(kDialog) + "/Panel/OkButton")->activeSelf());
  app.SaveScreenshot(::testing::TempDir() + "velurim_back_question.png");

  // Pixels and size are taken before Yes, because the press can replace the scene that owns
  // `colour`.
  const std::vector<Rgba32> layer = Layer();
  const int w = colour->sprite()->texture->width();
  const int h = colour->sprite()->texture->height();
  app.ClickObject(std::string(kDialog) + "/Panel/YesButton");
  app.Seconds(0.3);

  ASSERT_TRUE(folder().Exists("1.png"));
  EXPECT_EQ(prefs().GetInt("savedImages"), 1);
  // The number ending the key is the picture's number, the same 1 as in "1.png".
  EXPECT_EQ(prefs().GetString("originalImage1"), "trelvo00");
  auto decoded = DecodePng(*folder().Read("1.png"));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, w);
  EXPECT_EQ(decoded->height, h);
  EXPECT_TRUE(decoded->pixels == layer) << "the file holds the colour layer as it was";
  if (app.engine().HasScene(uiControl::kGalleryScene)) {
    // The gallery has started and taken the My Studio request (it clears the flag).
    EXPECT_EQ(app.engine().scene()->name(), uiControl::kGalleryScene);
  } else {
    // With no gallery to consume the request, the flag stays set and the loading panel stays up.
    EXPECT_TRUE(app.settings().isReloadingGallery);
    EXPECT_TRUE(app.Find("DialogCanvas/Loading")->activeSelf());
  }
}

// A failed save tells the child in the untitled look; the Back question asked afterwards has
// its title again, each time.
TEST_F(PaintSaveE2E, TheBackQuestionKeepsItsTitleAfterAFailedSave) {
  ASSERT_TRUE(app.ok());
  const std::string title = std::string(kDialog) + "/Panel/Title";
  PaintSomething();
  // The first round hides the title; the second shows that it came back and that a repeated
  // failure hides it again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    AskBack();
    ASSERT_TRUE(app.Find(title)->activeInHierarchy());
    EXPECT_EQ(app.Get<Text>(title)->text, uiControl::kTitle);
    // A limit of zero bytes makes the save fail at its first byte. The limit is lifted right after
    // the wait, so it covers only this save.
    app.app().dataFolder().SetWriteFailureAfterBytesForTesting(0);
    app.ClickObject(std::string(kDialog) + "/Panel/YesButton");
    app.Seconds(0.7);
    app.app().dataFolder().SetWriteFailureAfterBytesForTesting(std::nullopt);
    // Fatal, because the OkButton press below makes sense only while the failure message is
    // showing.
    ASSERT_EQ(app.Get<Text>(std::string(kDialog) + "/Panel/Text")->text,
              uiControl::kSaveFailedText);
    EXPECT_FALSE(app.Find(title)->activeInHierarchy()) << "the failure has no title";
    app.ClickObject(std::string(kDialog) + "/Panel/OkButton");
    // The dialog has to be gone before the next round, which asks the question afresh.
    app.Seconds(0.6);
    ASSERT_FALSE(app.Find(kDialog)->activeInHierarchy());
  }
  AskBack();
  EXPECT_TRUE(app.Find(title)->activeInHierarchy()) << "the question lost its title";
  EXPECT_EQ(app.Get<Text>(title)->text, uiControl::kTitle);
  if (const char* shot = std::getenv("VELURIM_SHOT")) app.SaveScreenshot(shot);
  EXPECT_FALSE(folder().Exists("1.png"));
}

TEST_F(PaintSaveE2E, NoLeavesWithoutWritingAndTheCloseButtonGoesBackToThePicture) {
  ASSERT_TRUE(app.ok());
  PaintSomething();
  AskBack();
  // Taken after the fill, so the comparison below catches only changes made while the dialog was
  // up or closing.
  const std::vector<Rgba32> before = Layer();
  app.ClickObject(std::string(kDialog) + "/Panel/CloseButton");
  // The phase changes with the press itself, while the dialog object is hidden only later, hence
  // the wait before the next check.
  EXPECT_EQ(ui->phase, uiControl::kPhasePainting);
  app.Seconds(0.6);
  EXPECT_FALSE(app.Find(kDialog)->activeSelf()) << "the dialog went 0.4 s after the press";
  EXPECT_TRUE(Layer() == before) << "a press on the dialog painted the picture behind it";
  EXPECT_FALSE(folder().Exists("1.png"));

  AskBack();
  app.ClickObject(std::string(kDialog) + "/Panel/NoButton");
  app.Seconds(0.5);
  EXPECT_FALSE(folder().Exists("1.png"));
  // Checks for the key rather than its value, since a stored 0 would also mean something had been
  // written.
  EXPECT_FALSE(prefs().HasKey("savedImages"));
  EXPECT_FALSE(app.settings().isReloadingGallery);
  if (app.engine().HasScene(uiControl::kGalleryScene)) {
    EXPECT_EQ(app.engine().scene()->name(), uiControl::kGalleryScene);
  }
}

// Leaving the painting screen gives the picture back: the line art and the colour layer (with
// them the tools' copies and the undo snapshot, which die with the scene's components) are held
// by nothing once the gallery is open, so a session of many pictures stays as small as one.
TEST_F(PaintSaveE2E, LeavingGivesBackThePicturesLineArtAndColourLayer) {
  ASSERT_TRUE(app.ok());
  // Without a gallery no scene replaces Paint, so its textures would rightly stay alive.
  if (!app.engine().HasScene(uiControl::kGalleryScene)) GTEST_SKIP() << "no gallery";
  PaintSomething();
  // Weak pointers let the test watch both textures without keeping them alive; a shared pointer
  // held here would make the checks at the end fail.
  std::weak_ptr<Texture> colourLayer = colour->sprite()->texture;
  std::weak_ptr<Texture> lineArt = app.Get<SpriteRenderer>("Picture/LineArt")->sprite()->texture;
  EXPECT_TRUE(lineArt.lock()->hasPixels()) << "the bucket's fill map reads the line art";
  AskBack();
  app.ClickObject(std::string(kDialog) + "/Panel/NoButton");
  ASSERT_TRUE(
      app.FramesUntil([&] { return app.engine().scene()->name() == uiControl::kGalleryScene; }));
  app.Frames(2);
  EXPECT_TRUE(colourLayer.expired());
  EXPECT_TRUE(lineArt.expired());
}

TEST_F(PaintSaveE2E, TheShareButtonWritesTheScreenshotAndLeavesTheCameraAtHome) {
  ASSERT_TRUE(app.ok());
  // The engine gets only a raw pointer to this local, which dies before the fixture's `app`, so
  // the pointer has to be cleared within the test.
  RecordingShareSheet sheet;
  app.engine().services().share = &sheet;
  PaintSomething();
  app.ClickObject("Canvas/TopBar/ShareButton");
  EXPECT_TRUE(sheet.calls.empty()) << "shared before the parental gate";
  auto* gate = app.Get<ParentalControl>("GateCanvas/ParentalControl");
  // Walks a copy of the password, so the loop does not depend on what the gate does to its own
  // during the presses. Digits count from 0 and button names from 1: a password of 2, 0, 5 presses
  // ButtonNumber3, ButtonNumber1 and ButtonNumber6.
  for (int d : std::vector<int>(gate->password))
    app.ClickObject("GateCanvas/ParentalControl/Panel/Box/ButtonNumber" + std::to_string(d + 1));
  app.Frames(1);
  // Cleared ahead of the fatal assertions below, any of which could leave the test early with the
  // engine still pointing at `sheet`.
  app.engine().services().share = nullptr;

  ASSERT_EQ(sheet.calls.size(), 1u);
  EXPECT_EQ(sheet.calls[0][0], "Radur Iruzeze");
  EXPECT_EQ(sheet.calls[0][3], folder().PathOf("screenshoot.png"));
  auto bytes = folder().Read("screenshoot.png");
  ASSERT_TRUE(bytes);
  auto shot = DecodePng(*bytes);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 1024);
  EXPECT_EQ(shot->height, 1280);
  Camera* camera = Camera::main(app.engine());
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->gameObject()->position(), Vec3(0, 0, -10));
  // This is the home size for the driver's default screen; narrower shapes get a larger one.
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.25f);
  EXPECT_FALSE(app.Find("DialogCanvas/Loading")->activeSelf());
  EXPECT_FALSE(app.Find("Signature")->activeSelf());
  EXPECT_EQ(ui->phase, uiControl::kPhasePainting);
  EXPECT_FALSE(prefs().HasKey("savedImages")) << "sharing is not saving";
  // Keep a copy to look at.
  if (FILE* f = std::fopen((::testing::TempDir() + "velurim_share.png").c_str(), "wb")) {
    std::fwrite(bytes->data(), 1, bytes->size(), f);
    std::fclose(f);
  }
}

}  // namespace
}  // namespace vel
