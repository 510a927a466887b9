// Leaving the painting screen: the Back question, what each answer does to the saved pictures
// and the app state, when painting is off and on again, and what the Back key does per phase.
#include "painting/ui_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialog.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "session/app_context.h"
#include "tests/support/studio_fixture.h"

namespace vel {
namespace {

// Stands in for the scene's dialog: records the last question.
class FakeDialog : public ComponentOf<FakeDialog>, public Dialog {
 public:
  // Stores the texts and method names in the order title, text, yes, no, close, so shown[2] is the
  // method behind the yes button. The receiver is kept apart because it is an object, not a
  // string. Activating its own object is what DialogOpen looks at.
  void ShowBannner(const std::string& title, const std::string& text,
                   const std::string& yesFunction, const std::string& noFunction,
                   GameObject* messageReceiver, const std::string& closeFunction) override {
    shown = {title, text, yesFunction, noFunction, closeFunction};
    receiver = messageReceiver;
    gameObject()->SetActive(true);
  }
  std::vector<std::string> shown;
  GameObject* receiver = nullptr;
};

// Runs one uiControl in a small scene and moves time on by stepping the engine by hand, so the
// delays are counted in frames and no test waits in real time. The tests look at the saved files,
// the preferences and the app state as well as the screen.
class UiControlTest : public testing::StudioStoreFixture {
 protected:
  void SetUp() override {
    StudioStoreFixture::SetUp();
    // The app's own sounds, so that playing one reaches the output.
    sounds.SetAssetsRoot(VELURIM_ASSETS_DIR);
    sounds.SetOutput(&audio);
    ctx.services.engine = &engine;
    ctx.services.platform.sounds = &sounds;
    engine.UseServices(ctx.services.platform);
    // This name is what a first save is expected to record as originalImage1.
    ctx.paint = PaintRequest::NewPicture("farm01cow");
    // The builder runs when the scene is loaded, not here, so ui, dialog and loading stay null
    // until the step at the end of SetUp. They belong to this scene: once the gallery has replaced
    // it, a test must not use them and looks at the context, the store, the files and the recorded
    // sounds instead.
    engine.RegisterScene("Paint", [this](Scene& s) {
      GameObject* dialogObject = s.CreateRoot("AlertModal");
      dialog = dialogObject->AddComponent<FakeDialog>();
      dialogObject->SetActive(false);
      loading = s.CreateRoot("Loading");
      loading->SetActive(false);
      auto layer = Texture::Create(4, 3);
      // The odd little size and the green of 200 are what the save tests look for in the decoded
      // PNG, which shows that the file came from this layer.
      std::vector<Rgba32> px(12, Rgba32{10, 200, 30, 255});
      layer->SetPixels32(px);
      layer->Apply();
      auto* renderer = s.CreateRoot("ColourLayer")->AddComponent<SpriteRenderer>();
      renderer->SetSprite(Sprite::Create(layer));
      ui = s.CreateRoot("uiControl")->AddComponent<uiControl>();
      ui->SetContext(ctx);
      ui->alert = dialog;
      ui->alertObject = dialogObject;
      // Brush and bucket report to separate flags, so a test notices when just one of them is
      // switched.
      ui->brushCanPaint = [this](bool v) { brushCanPaint = v; };
      ui->bucketCanPaint = [this](bool v) { bucketCanPaint = v; };
      ui->imageToPaint = renderer;
      ui->loading = loading;
      GameObject* sounds = s.CreateRoot("Sounds");
      // The local object named sounds hides the fixture's library of the same name, hence
      // this->sounds.
      ui->errorAudio =
          sounds->AddChild("Error")->AddComponent<AudioSource>(this->sounds.Load("error"));
      ui->savedAudio =
          sounds->AddChild("Saved")->AddComponent<AudioSource>(this->sounds.Load("save"));
    });
    // The tests need no more of the gallery than its name, which tells them that the painting
    // screen was left.
    engine.RegisterScene("ChooseImage", [](Scene& s) { s.CreateRoot("Gallery"); });
    engine.LoadScene("Paint");
    engine.Step();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  // Counts 60 frames to the second and rounds to the nearest: 0.45 s is 27 frames, and 0.07 s is
  // 4.2, so 4 frames.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Press and release each get a frame of their own, so a second call is a new press and not a key
  // still held. A call therefore uses up two frames.
  void PressBack() {
    engine.input().PushKey(Key::kBack, true);
    engine.Step();
    engine.input().PushKey(Key::kBack, false);
    engine.Step();
  }
  bool Painting() const { return brushCanPaint && bucketCanPaint; }
  // Not the opposite of Painting: when the two flags disagree both functions return false, so a
  // half-done switch fails either check.
  bool NotPainting() const { return !brushCanPaint && !bucketCanPaint; }
  std::string SceneName() const { return engine.scene()->name(); }
  bool DialogOpen() const { return dialog->gameObject()->activeSelf(); }

  void TearDown() override { StudioStoreFixture::TearDown(); }

  // What reached the output, by clip name: it outlives the scenes, as the mixer does.
  struct RecordingOutput : AudioOutput {
    void Preload(const AudioClip&) override {}
    void Play(const AudioClip& clip) override { played.push_back(clip.name()); }
    void StopAll() override {}
    void SetMasterVolume(float) override {}
    std::vector<std::string> played;
  };

  SoundLibrary sounds;
  RecordingOutput audio;
  // Declared after the sounds and the output, so it is destroyed before them; members go in
  // reverse order.
  Engine engine;
  uiControl* ui = nullptr;
  FakeDialog* dialog = nullptr;
  GameObject* loading = nullptr;
  // Both flags start true, so a test that expects painting to be off fails unless the component
  // really called the setters.
  bool brushCanPaint = true;
  bool bucketCanPaint = true;
};

TEST_F(UiControlTest, BackAsksTheQuestionWithTheFixedNamesAndSwitchesPaintingOff) {
  PressBack();
  ASSERT_TRUE(DialogOpen());
  EXPECT_EQ(dialog->shown,
            (std::vector<std::string>{"Voltar?", "Deseja salvar as alterações?",
                                      "OnPressYesSaveBack", "ReturnToTitle", "CloseBanner"}));
  EXPECT_EQ(dialog->receiver, ui->gameObject());
  EXPECT_EQ(ui->phase, "back");
  EXPECT_TRUE(NotPainting());
  // Each name reaches this component by message, as the dialog sends it.
  for (const char* name : {"OnPressYesSaveBack", "ReturnToTitle", "CloseBanner"})
    EXPECT_NE(ui->Methods().Find(name), nullptr) << name;
}

TEST_F(UiControlTest,
       TheCloseButtonOrBackAgainReturnsToThePictureAndPaintingResumesHalfASecondLater) {
  struct Case {
    const char* what;
    bool byKey;
  };
  // Both ways run one after the other on the same screen, so the second round also shows that the
  // question can be asked again after a return.
  for (const Case& k : {Case{"close button", false}, Case{"Back key again", true}}) {
    SCOPED_TRACE(k.what);
    ui->OnPressBack();  // the exit button
    ASSERT_TRUE(DialogOpen());
    if (k.byKey) {
      PressBack();
      EXPECT_FALSE(DialogOpen()) << "the key hides the dialog at once";
    } else {
      engine.SendMessage(ui->gameObject(), "CloseBanner");
    }
    EXPECT_EQ(ui->phase, "painting");
    EXPECT_TRUE(NotPainting());
    // 27 frames, short of the 30 that make half a second. The key press has used up to two more,
    // which still leaves it under. The further 0.1 s adds 6 frames and passes the limit in both
    // cases.
    Seconds(0.45);
    EXPECT_TRUE(NotPainting()) << "painting is off for 0.5 s";
    Seconds(0.1);
    EXPECT_TRUE(Painting());
    EXPECT_FALSE(folder->Exists("1.png"));
    EXPECT_FALSE(prefs->HasKey("savedImages"));
    EXPECT_EQ(SceneName(), "Paint");
  }
}

TEST_F(UiControlTest, YesSavesANewPictureAQuarterSecondLaterAndOpensTheGalleryOnMyStudio) {
  PressBack();
  engine.SendMessage(ui->gameObject(), "OnPressYesSaveBack");
  // 12 frames here and 4 below make 16, just past the 15 frames of the 0.25 s wait, so the two
  // checks enclose the moment of the save closely.
  Seconds(0.2);
  EXPECT_FALSE(folder->Exists("1.png")) << "the save waits 0.25 s";
  EXPECT_EQ(ui->phase, "back");
  Seconds(0.07);
  // The load is requested in the frame of the save and happens at its end.
  EXPECT_EQ(SceneName(), "ChooseImage");
  EXPECT_TRUE(ctx.settings.isReloadingGallery);
  EXPECT_TRUE(folder->Exists("1.png"));
  EXPECT_EQ(prefs->GetInt("savedImages"), 1);
  EXPECT_EQ(prefs->GetString("originalImage1"), "farm01cow");
  EXPECT_EQ(store->numberOfImagesSaved(), 1);
  auto decoded = DecodePng(*folder->Read("1.png"));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 4);
  EXPECT_EQ(decoded->height, 3);
  EXPECT_EQ(decoded->pixels[0].g, 200);
}

TEST_F(UiControlTest, YesOnAReopenedPictureRewritesItsOwnFileAndIssuesNoNumber) {
  // Two earlier pictures take the numbers 1 and 2, so a save that wrongly issued a number would
  // show up as 3.png and a count of 3.
  ASSERT_TRUE(store->SaveNew(Png(1), "dino01trex"));
  ASSERT_TRUE(store->SaveNew(Png(2), "sea01fish"));
  // The request is changed after the screen was built, so it has to be read when saving. Its name
  // differs on purpose from the dino01trex recorded for number 1: if the rewrite touched that
  // record, the check on originalImage1 would fail.
  ctx.paint = PaintRequest::SavedPicture("farm01cow", 1, nullptr);
  ui->OnPressBack();
  ui->OnPressYesSaveBack();
  Seconds(0.3);
  EXPECT_EQ(SceneName(), "ChooseImage");
  EXPECT_EQ(prefs->GetInt("savedImages"), 2);
  EXPECT_EQ(prefs->GetString("originalImage1"), "dino01trex");
  EXPECT_FALSE(folder->Exists("3.png"));
  auto decoded = DecodePng(*folder->Read("1.png"));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 4) << "the colour layer replaced the old file";
  EXPECT_EQ(decoded->pixels[0].g, 200);
}

TEST_F(UiControlTest, NoLeavesWithoutSavingAndWithoutTheMyStudioRequest) {
  ui->OnPressBack();
  engine.SendMessage(ui->gameObject(), "ReturnToTitle");
  // Has to be checked before the next step, because that step replaces the scene and the indicator
  // with it.
  EXPECT_TRUE(loading->activeSelf()) << "the indicator shows before the load";
  engine.Step();
  EXPECT_EQ(SceneName(), "ChooseImage");
  EXPECT_FALSE(ctx.settings.isReloadingGallery);
  EXPECT_FALSE(prefs->HasKey("savedImages"));
  EXPECT_FALSE(folder->Exists("1.png"));
}

TEST_F(UiControlTest, AFailedSaveRecordsNothingAndKeepsThePictureOnScreen) {
  // A limit of 0 bytes makes the write fail at its start; std::nullopt further down lifts the
  // limit again.
  folder->SetWriteFailureAfterBytesForTesting(0);
  ui->OnPressBack();
  ui->OnPressYesSaveBack();
  Seconds(0.3);
  EXPECT_EQ(SceneName(), "Paint") << "leaving would throw the colouring away";
  EXPECT_FALSE(ctx.settings.isReloadingGallery);
  EXPECT_FALSE(prefs->HasKey("savedImages"));
  EXPECT_FALSE(prefs->HasKey("originalImage1"));
  EXPECT_EQ(store->numberOfImagesSaved(), 0);
  // The child is told: the untitled dialog with a single OK that returns to the picture.
  Seconds(uiControl::kSaveFailedDelay);
  EXPECT_EQ(audio.played, std::vector<std::string>{"error"}) << "no save sound for a failed save";
  ASSERT_TRUE(DialogOpen());
  // The empty no and close names leave OK as the one answer, and it leads back to the picture.
  EXPECT_EQ(dialog->shown, (std::vector<std::string>{"", "Não foi possível salvar o desenho.",
                                                     "ReturnToPaint", "", ""}));
  EXPECT_EQ(ui->phase, "back") << "the Back key must not leave as if it had saved";
  EXPECT_TRUE(NotPainting());
  // Sends the name the dialog was given, not a literal, so the test follows the same path as a
  // press on OK.
  engine.SendMessage(ui->gameObject(), dialog->shown[2]);  // OK
  EXPECT_EQ(ui->phase, "painting");
  // Painting comes back after the same half second as when the question is closed.
  Seconds(0.5);
  EXPECT_TRUE(Painting());

  // Once the disk works again, the next Yes saves as number 1.
  folder->SetWriteFailureAfterBytesForTesting(std::nullopt);
  // The failed attempt must leave nothing behind that blocks a second try or uses up number 1.
  ui->OnPressBack();
  ui->OnPressYesSaveBack();
  Seconds(0.3);
  EXPECT_EQ(SceneName(), "ChooseImage");
  EXPECT_TRUE(folder->Exists("1.png"));
  // The save is heard, once, over the gallery.
  EXPECT_EQ(audio.played, (std::vector<std::string>{"error", "save"}));
}

TEST_F(UiControlTest, TheBackKeyWhileSavingRequestsTheGalleryAgain) {
  // "finish" is reached by the save itself; without a store the screen would stay, so drive the
  // phase directly to see the key's own action.
  ui->phase = "finish";
  // No 0.25 s wait follows: the two frames of the key press are enough for the gallery to load.
  PressBack();
  EXPECT_EQ(SceneName(), "ChooseImage");
  EXPECT_TRUE(ctx.settings.isReloadingGallery);
  EXPECT_FALSE(prefs->HasKey("savedImages")) << "the key saves nothing itself";
}

TEST_F(UiControlTest, AnUnknownPhaseIgnoresTheBackKey) {
  ui->phase = "elsewhere";
  // A phase the key does not know must change nothing: no question, no load, and both painting
  // flags still as they started.
  PressBack();
  EXPECT_FALSE(DialogOpen());
  EXPECT_EQ(SceneName(), "Paint");
  EXPECT_TRUE(Painting());
}

}  // namespace
}  // namespace vel
