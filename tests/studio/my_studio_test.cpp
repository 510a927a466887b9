// My Studio on a headless engine: month rows in the order of their smallest numbers, titles,
// the empty state, reopening a picture and the delete question.
#include "studio/my_studio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialog.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_library.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "session/pref_keys.h"
#include "tests/support/studio_fixture.h"

namespace vel {
namespace {

// Stands in for the scene's dialog: remembers the last question.
class FakeDialog : public ComponentOf<FakeDialog>, public Dialog {
 public:
  void ShowBannner(const std::string& title, const std::string& text, const std::string& yes,
                   const std::string& no, GameObject* receiver, const std::string& close) override {
    ++shown;
    this->title = title;
    this->text = text;
    this->yes = yes;
    this->no = no;
    this->receiver = receiver;
    this->close = close;
  }
  int shown = 0;
  std::string title, text, yes, no, close;
  GameObject* receiver = nullptr;
};

class MyStudioTest : public testing::StudioStoreFixture {
 protected:
  void SetUp() override {
    StudioStoreFixture::SetUp();
    ctx.services.engine = &engine;
    // No sprites in the folder: every line art is the placeholder.
    ctx.services.platform.sprites = &sprites;
    engine.UseServices(ctx.services.platform);
    engine.RegisterScene(MyStudio::kGallerySceneName, [this](Scene& s) { Build(s); });
    engine.RegisterScene(AppContext::kPaintScene, [](Scene& s) { s.CreateRoot("Paint"); });
  }

  void Build(Scene& s) {
    GameObject* canvas = s.CreateRoot("Canvas");
    GameObject* controller = canvas->AddChild("ChooseImage");
    studio = controller->AddComponent<MyStudio>();
    studio->SetContext(ctx);
    GameObject* alertObject = canvas->AddChild("AlertModal");
    dialog = alertObject->AddComponent<FakeDialog>();

    GameObject* content = canvas->AddChild("StudioContent");
    auto* contentRect = content->AddComponent<RectTransform>();
    contentRect->sizeDelta = {0, 215};
    warning = canvas->AddChild("NoImagesWarning");
    loadingObject = canvas->AddChild("Loading");
    loadingObject->SetActive(false);

    GameObject* row = canvas->AddChild("SeparatorTemplate");
    row->AddComponent<RectTransform>()->anchoredPosition = {10, -100};
    row->AddChild("Title")->AddComponent<Text>("template");
    row->AddChild("Scroll View")
        ->AddChild("Viewport")
        ->AddChild("Content")
        ->AddComponent<RectTransform>()
        ->sizeDelta = {30, 100};
    row->SetActive(false);

    GameObject* thumb = canvas->AddChild("SavedImageTemplate");
    GameObject* picture = thumb->AddChild("Frame")->AddChild("Picture");
    picture->AddComponent<Image>();
    GameObject* lineArt = picture->AddChild("lineArt");
    lineArt->AddComponent<Image>();
    lineArt->AddComponent<Button>();
    GameObject* del = thumb->AddChild("DeleteBtn");
    del->AddComponent<Image>();
    del->AddComponent<Button>();
    thumb->SetActive(false);

    studio->myStudioContent = contentRect;
    studio->noImagesWarning = warning;
    studio->separatorTemplate = row;
    studio->savedImageTemplate = thumb;
    studio->alert = dialog;
    studio->loading = loadingObject;
    // The tap sound: a clip with a file name counts as played (no output in unit tests).
    tapSound = controller->AddComponent<AudioSource>();
    tapSound->SetClip(std::make_shared<AudioClip>("tap", "tap.wav"));
    studio->onPressAudio = tapSound;
  }

  void OpenGallery() {
    engine.LoadScene(MyStudio::kGallerySceneName);
    engine.Step();
  }

  // Saves a new picture dated in the given month.
  void SaveIn(int year, int month, const std::string& lineArt = "trelvo01") {
    std::optional<int32_t> n = store->SaveNew(Png(static_cast<uint8_t>(month)), lineArt);
    ASSERT_TRUE(n);
    SetDate(*n, year, month);
  }

  GameObject* Rows() { return studio->myStudioContent->gameObject(); }
  static GameObject* Strip(GameObject* row) { return row->Find("Scroll View/Viewport/Content"); }
  static Text* Title(GameObject* row) { return row->GetComponentInChildren<Text>(); }
  // The picture numbers of a row, as its thumbnails show them (sprite named "N.png").
  // The thumbnails get their pictures over the next frames (a time budget per frame).
  std::vector<std::string> Thumbs(GameObject* row) {
    for (int i = 0; i < 20 && studio->ShownThumbnailCount() < studio->ThumbnailCount(); ++i)
      engine.Step();
    std::vector<std::string> out;
    for (const auto& t : Strip(row)->children())
      if (const SpritePtr& sprite = t->Find("Frame/Picture")->GetComponent<Image>()->sprite)
        out.push_back(sprite->name);
      else
        out.push_back("(empty)");
    return out;
  }
  static Button* OpenButton(GameObject* row, size_t i) {
    return Strip(row)->GetChild(i)->Find("Frame/Picture/lineArt")->GetComponent<Button>();
  }
  static Button* DeleteButton(GameObject* row, size_t i) {
    return Strip(row)->GetChild(i)->Find("DeleteBtn")->GetComponent<Button>();
  }

  SpriteLibrary sprites{"/nonexistent"};
  Engine engine;
  MyStudio* studio = nullptr;
  FakeDialog* dialog = nullptr;
  GameObject* warning = nullptr;
  GameObject* loadingObject = nullptr;
  AudioSource* tapSound = nullptr;
};

TEST_F(MyStudioTest, RowsFollowTheirSmallestNumbersNewestFirstWithinARow) {
  SaveIn(2026, 1);  // 1
  SaveIn(2026, 1);  // 2
  SaveIn(2026, 3);  // 3
  OpenGallery();

  EXPECT_FALSE(warning->activeSelf());
  ASSERT_EQ(Rows()->childCount(), 2u);
  GameObject* march = Rows()->GetChild(0);
  GameObject* january = Rows()->GetChild(1);
  EXPECT_EQ(Title(march)->text, " MARÇO DE 2026");
  EXPECT_EQ(Title(january)->text, " JANEIRO DE 2026");
  EXPECT_EQ(Thumbs(march), (std::vector<std::string>{"3.png"}));
  EXPECT_EQ(Thumbs(january), (std::vector<std::string>{"2.png", "1.png"}));

  // Layout: rows 215 apart from the template's place; strips 120 per thumbnail plus 20;
  // the content 215 per row after the first plus 60.
  EXPECT_EQ(march->GetComponent<RectTransform>()->anchoredPosition, (Vec2{10, -100}));
  EXPECT_EQ(january->GetComponent<RectTransform>()->anchoredPosition, (Vec2{10, -315}));
  EXPECT_EQ(Strip(march)->GetComponent<RectTransform>()->sizeDelta.x, 30 + 120 + 20);
  EXPECT_EQ(Strip(january)->GetComponent<RectTransform>()->sizeDelta.x, 30 + 240 + 20);
  EXPECT_EQ(studio->myStudioContent->sizeDelta.y, 215 + 215 + 60);
  EXPECT_EQ(store->numberOfImagesSaved(), 3);
}

TEST_F(MyStudioTest, AResavedPictureStaysInTheRowOfItsNumberAndYearsAreApart) {
  SaveIn(2025, 1);   // 1, later saved again in April
  SaveIn(2025, 2);   // 2
  SaveIn(2025, 3);   // 3
  SaveIn(2026, 1);   // 4: January of the next year
  SaveIn(2020, 12);  // 5
  SetDate(1, 2025, 4);
  OpenGallery();

  std::vector<std::string> titles;
  for (const auto& row : Rows()->children()) titles.push_back(Title(row.get())->text);
  EXPECT_EQ(titles,
            (std::vector<std::string>{" DEZEMBRO DE 2020", " JANEIRO DE 2026", " MARÇO DE 2025",
                                      " FEVEREIRO DE 2025", " ABRIL DE 2025"}));
}

// A stop between the first picture's file and the store's first write leaves the file alone:
// it is shown, not the warning that nothing was ever saved.
TEST_F(MyStudioTest, TheFirstPictureWhoseStoreWasNeverWrittenIsShown) {
  SaveIn(2026, 5);
  for (const char* key : {"savedImages", "originalImage1", "savedDate1"}) prefs->DeleteKey(key);
  ASSERT_TRUE(prefs->Save());
  OpenGallery();
  EXPECT_FALSE(warning->activeSelf());
  ASSERT_EQ(Rows()->childCount(), 1u);
  EXPECT_EQ(Thumbs(Rows()->GetChild(0)), std::vector<std::string>{"1.png"});
}

TEST_F(MyStudioTest, TheWarningShowsUntilAPictureWasEverSaved) {
  OpenGallery();
  EXPECT_TRUE(warning->activeSelf());
  EXPECT_EQ(Rows()->childCount(), 0u);

  // Saved once and deleted: no warning, no rows.
  SaveIn(2026, 5);
  store->Delete(1);
  OpenGallery();
  EXPECT_FALSE(warning->activeSelf());
  EXPECT_EQ(Rows()->childCount(), 0u);
}

TEST_F(MyStudioTest, ADamagedPictureKeepsAnEmptyCardThatOnlyDeletes) {
  SaveIn(2026, 6);
  ASSERT_TRUE(folder->WriteAtomic("1.png", std::vector<uint8_t>{1, 2, 3}));
  SetDate(1, 2026, 6);
  OpenGallery();
  ASSERT_EQ(Rows()->childCount(), 1u);
  GameObject* row = Rows()->GetChild(0);
  ASSERT_EQ(Strip(row)->childCount(), 1u);
  EXPECT_FALSE(studio->ShowThumbnail(1));
  EXPECT_EQ(Strip(row)->GetChild(0)->Find("Frame/Picture")->GetComponent<Image>()->sprite, nullptr);
  EXPECT_FALSE(OpenButton(row, 0)->interactable());
  studio->OpenPicture(1);  // also when called directly: nothing opens
  engine.Step();
  EXPECT_EQ(engine.scene()->name(), MyStudio::kGallerySceneName);
  EXPECT_FALSE(ctx.paint.isLoadingImage());
  EXPECT_TRUE(folder->Exists("1.png"));  // the file is left as it is

  DeleteButton(row, 0)->Click();
  EXPECT_EQ(dialog->shown, 1);
  EXPECT_EQ(studio->currentDeletingImageId, 1);
}

TEST_F(MyStudioTest, ReopeningReadsThePictureAsItIsWhenOpened) {
  SaveIn(2026, 2, "trelvo05");
  OpenGallery();
  // Changed after the list was built: the picture opens as it is now, not as it was listed.
  ASSERT_TRUE(folder->WriteAtomic("1.png", Png(77)));
  const std::vector<uint8_t> now = *folder->Read("1.png");

  EXPECT_EQ(tapSound->playCount(), 0);
  OpenButton(Rows()->GetChild(0), 0)->Click();
  EXPECT_EQ(tapSound->playCount(), 1);
  // The scene load carries the picture: its number, line art and bytes.
  EXPECT_TRUE(ctx.paint.isLoadingImage());
  EXPECT_EQ(ctx.paint.currentImageLoaded, 1);
  EXPECT_EQ(ctx.paint.currentSelectedImage, "trelvo05");
  ASSERT_TRUE(ctx.paint.bitesImageLoaded);
  EXPECT_EQ(*ctx.paint.bitesImageLoaded, now);
  EXPECT_FALSE(ctx.paint.draftLayerLoaded);
  EXPECT_TRUE(loadingObject->activeSelf());
  engine.Step();
  EXPECT_EQ(engine.scene()->name(), AppContext::kPaintScene);
}

TEST_F(MyStudioTest, DeleteAsksThenMarksAndReloadsTheGallery) {
  SaveIn(2026, 1);
  SaveIn(2026, 3);
  OpenGallery();
  ASSERT_EQ(Rows()->childCount(), 2u);

  DeleteButton(Rows()->GetChild(0), 0)->Click();  // picture 2, the March row
  EXPECT_EQ(dialog->shown, 1);
  EXPECT_EQ(studio->currentDeletingImageId, 2);
  EXPECT_EQ(dialog->title, "Apagar imagem");
  EXPECT_EQ(dialog->text, "Tem certeza que quer apagar este desenho?");
  EXPECT_EQ(dialog->yes, "OnPressYesDelete");
  EXPECT_EQ(dialog->no, "OnPressNoDelete");
  EXPECT_EQ(dialog->close, "");
  EXPECT_EQ(dialog->receiver, studio->gameObject());

  // No: nothing changes.
  engine.SendMessage(dialog->receiver, dialog->no);
  engine.Step();
  EXPECT_TRUE(folder->Exists("2.png"));
  EXPECT_FALSE(ctx.settings.isReloadingGallery);

  // Yes: the file goes, the marker is written, the gallery reloads on this tab.
  engine.SendMessage(dialog->receiver, dialog->yes);
  EXPECT_FALSE(folder->Exists("2.png"));
  EXPECT_EQ(prefs->GetString("originalImage2"), prefkeys::kDeletedMarker);
  EXPECT_TRUE(ctx.settings.isReloadingGallery);
  EXPECT_TRUE(loadingObject->activeSelf());
  EXPECT_TRUE(engine.isLoadingScene());
  engine.Step();
  ASSERT_EQ(Rows()->childCount(), 1u);
  EXPECT_EQ(Title(Rows()->GetChild(0))->text, " JANEIRO DE 2026");
  EXPECT_EQ(prefs->GetInt(prefkeys::kSavedImages), 2);
}

}  // namespace
}  // namespace vel
