// The gallery controller on a headless engine: the first tab, the age menu, the pack list's
// layout, opening a picture, the tabs and the Back key, and the pack list's flick scrolling.
#include "gallery/choose_image.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/alert_modal.h"
#include "gallery/configs.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_library.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/png_codec.h"
#include "platform/storage/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "session/app_context.h"
#include "session/pref_keys.h"

namespace vel {
namespace {

// Builds a small gallery scene by hand on a real engine, with the settings store in a temporary
// folder, and then drives the controller by direct calls or by pushed pointer and key events. The
// engine runs the scene builder on a load, so the raw object pointers kept in the fixture are
// replaced with the new scene's, while the context and the stored settings carry over from one
// load to the next. Several tests rely on that to imitate a restart. Pointer helpers push events
// and step one frame, since gestures are judged frame by frame. Sprites made here have no texture;
// the tests tell them apart by name.
SpritePtr Named(const std::string& name) {
  return Sprite::Create(nullptr, {0.5f, 0.5f}, 100.0f, name);
}

class ChooseImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/choose_image_test_XXXXXX";
    // mkdtemp fills in the X's of the local array and returns a pointer to it; the assignment to a
    // string copies the path out before the array goes away.
    dir = mkdtemp(pattern);
    folder = std::make_unique<DataFolder>(dir);
    prefs = std::make_unique<PrefsStore>(*folder);
    ctx.services.engine = &engine;
    ctx.services.prefs = prefs.get();
    // Every picture of the fixture has its line art among the sprites, but pack5a.
    std::filesystem::create_directories(dir + "/assets/sprites");
    // One 2 x 2 image serves for all the names, since the tests need the files to exist and never
    // look at their pixels.
    const std::vector<uint8_t> png = EncodePngRgba(std::vector<Rgba32>(4), 2, 2);
    for (std::string p : {"trelvo00", "shapes01heart", "pack0a", "pack1a", "pack2a", "pack3a",
                          "pack4a", "pack6a"}) {
      std::ofstream(dir + "/assets/sprites/" + p + "lineArt.png", std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    }
    sprites.SetAssetsRoot(dir + "/assets");
    ctx.services.platform.sprites = &sprites;
    engine.UseServices(ctx.services.platform);
    // Registering does not build anything yet: Build runs when the scene is loaded, and again for
    // later loads.
    engine.RegisterScene("ChooseImage", [this](Scene& s) { Build(s); });
    engine.RegisterScene("Paint", [](Scene& s) { s.CreateRoot("Control"); });
  }
  void TearDown() override {
    // The store was built on the folder object, so it goes first, and the directory is deleted
    // after both.
    prefs.reset();
    folder.reset();
    std::filesystem::remove_all(dir);
  }

  // Group / Scroll View / Viewport / Content, with one picture entry per name.
  GameObject* Group(GameObject* list, const std::string& name,
                    const std::vector<std::string>& pictures) {
    GameObject* group = list->AddChild(name);
    // A non-zero x lets the layout test see that restacking the groups changes y alone.
    group->AddComponent<RectTransform>()->anchoredPosition = {7, 0};
    GameObject* view = group->AddChild("Scroll View");
    view->AddComponent<RectTransform>();
    view->AddComponent<ScrollRect>()->vertical = false;
    GameObject* content = view->AddChild("Viewport")->AddChild("Content");
    content->AddComponent<RectTransform>();
    for (const std::string& p : pictures) {
      GameObject* entry = content->AddChild(p);
      entry->AddComponent<Image>();
      entry->AddComponent<Button>();
      // The thumbnail's sprite is a real named one, not the library's placeholder, so by default
      // the entry passes the thumbnail check when it is pressed.
      entry->AddChild("Frame")->AddChild("Thumb")->AddComponent<Image>(Named(p));
    }
    // Returns the innermost Content. The ScrollRect is two parents up and the group itself three,
    // which is how the tests climb back to them.
    return content;
  }

  // Overwrites the fixture's pointers with the new scene's objects, so a pointer a test copied
  // from an earlier scene must not be used after Open. The gallery's own config pointer is left
  // unset here, and Open waits for it.
  void Build(Scene& s) {
    GameObject* holder = s.CreateRoot("Gallery");
    config = holder->AddComponent<Configs>();
    config->SetContext(ctx);
    gallery = holder->AddComponent<ChooseImage>();
    gallery->SetContext(ctx);
    GameObject* ui = s.CreateRoot("Canvas");
    const char* tabNames[4] = {"Arts", "Studio", "Config", "More"};
    // Tabs and menus share one index: 0 arts, 1 studio, 2 settings, 3 more apps. The tests compare
    // currentSelectedCategory with the same numbers.
    for (int i = 0; i < 4; ++i) {
      tabs[i] = ui->AddChild(std::string(tabNames[i]) + "Button");
      tabs[i]->AddComponent<Image>();
      tabs[i]->AddComponent<Button>();
      menus[i] = ui->AddChild(std::string(tabNames[i]) + "Menu");
    }
    gallery->artsBtn = tabs[0];
    gallery->myStudioBtn = tabs[1];
    gallery->configBtn = tabs[2];
    gallery->moreAppsBtn = tabs[3];
    gallery->artsMenu = menus[0];
    gallery->studioMenu = menus[1];
    gallery->configMenu = menus[2];
    gallery->webViewMenu = menus[3];
    config->configMenu = menus[2];
    config->packageScreen = ui->AddChild("PackageScreen");
    config->creditsScreen = ui->AddChild("CreditsScreen");
    config->chooseImageScript = gallery;

    GameObject* list = menus[0]->AddChild("Packages");
    gallery->packagesContent = list->AddComponent<RectTransform>();
    gallery->freeImagesHolder = Group(list, "Free", {"trelvo00", "shapes01heart"});
    // Pack i holds the single picture "pack<i>a", so GetChild(0) of category 3 is pack3a.
    for (int i = 0; i < 7; ++i)
      gallery->allCategoriesContent[static_cast<size_t>(i)] =
          Group(list, "Pack" + std::to_string(i), {"pack" + std::to_string(i) + "a"});

    GameObject* age = ui->AddChild("SelectAgeMenu");
    gallery->selectAgeMenu = age;
    gallery->ageNumber = age->AddChild("Number")->AddComponent<Text>("2");
    gallery->orLess = age->AddChild("OrLess")->AddComponent<Text>("ou menos");
    gallery->description = age->AddChild("Description")->AddComponent<Text>();
    gallery->ageImage = age->AddChild("Picture")->AddComponent<Image>();
    for (int i = 0; i < 4; ++i)
      gallery->allAgeSprites[static_cast<size_t>(i)] = Named("level" + std::to_string(i));
    GameObject* plus = age->AddChild("Plus");
    plus->AddComponent<Image>();
    gallery->addButton = plus->AddComponent<Button>();
    GameObject* minus = age->AddChild("Minus");
    minus->AddComponent<Image>();
    gallery->minusButton = minus->AddComponent<Button>();
    gallery->loading = ui->AddChild("Loading");
    // The loading screen and the dialog start hidden, while the age menu is left active, so the
    // controller itself has to hide it when an age is stored.
    gallery->loading->SetActive(false);
    alertObject = ui->AddChild("Alert");
    gallery->alert = alertObject->AddComponent<AlertModal>();
    alertObject->SetActive(false);
  }

  // A new gallery scene, as after a scene load, and its first frame.
  void Open() {
    engine.LoadScene("ChooseImage");
    // Cleared so that the loop below cannot take the previous scene's gallery for the new one.
    gallery = nullptr;
    // The scene is replaced at the end of a frame and the gallery starts in the next one.
    for (int i = 0; i < 3 && !(gallery && gallery->config); ++i) engine.Step();
    // A fatal assertion in a helper returns from the helper alone; the calling test goes on.
    ASSERT_TRUE(gallery && gallery->config);
  }
  float ListY() const { return gallery->packagesContent->anchoredPosition.y; }
  std::vector<bool> Shown() const {
    std::vector<bool> v;
    for (GameObject* m : menus) v.push_back(m->activeSelf());
    return v;
  }
  // The move comes before the button, so the press happens with the pointer already in place, and
  // both fall in the same frame.
  void Press(Vec2 p) {
    engine.input().PushPointerMove(p);
    engine.input().PushPointerButton(true, p);
    engine.Step();
  }
  void MoveTo(Vec2 p) {
    engine.input().PushPointerMove(p);
    engine.Step();
  }
  void Release(Vec2 p) {
    engine.input().PushPointerButton(false, p);
    engine.Step();
  }
  // Looks at the free row as a sample of the rows: Content, then Viewport, then the Scroll View
  // that has the ScrollRect.
  bool RowsScroll() const {
    return gallery->freeImagesHolder->parent()->parent()->GetComponent<ScrollRect>()->horizontal;
  }

  std::string dir;
  // Declared before the engine, which is given a pointer to it, so that it is destroyed after the
  // engine.
  SpriteLibrary sprites;
  std::unique_ptr<DataFolder> folder;
  std::unique_ptr<PrefsStore> prefs;
  AppContext ctx;  // before the engine: the scene's components point into it
  Engine engine;
  Configs* config = nullptr;
  ChooseImage* gallery = nullptr;
  std::array<GameObject*, 4> tabs{};
  std::array<GameObject*, 4> menus{};
  GameObject* alertObject = nullptr;
};

TEST_F(ChooseImageTest, FirstTabFollowsTheStudioRequestTheWebViewAndThePicturesOpenedBefore) {
  struct Case {
    bool reloading, seenWebView, initialized;
    int tab;
  };
  // In order of priority: a studio request wins over the rest, then a web view already seen leads
  // to arts, and otherwise the more-apps tab opens if a picture was opened before, arts if not.
  // Row 2 has both flags set and still expects the studio.
  const Case cases[] = {{true, false, true, 1},
                        {true, true, false, 1},
                        {false, true, true, 0},
                        {false, false, false, 0},
                        {false, false, true, 3}};
  for (const Case& c : cases) {
    // Both flags and the stored key are set before Open, because the gallery picks its first tab
    // as it starts.
    ctx.settings.isReloadingGallery = c.reloading;
    ctx.settings.hasSeenWebView = c.seenWebView;
    if (c.initialized) {
      prefs->SetInt(prefkeys::kInitializedApp, 1);
    } else {
      // The key is removed, not set to 0, to match a store in which no picture was ever opened.
      prefs->DeleteKey(prefkeys::kInitializedApp);
    }
    Open();
    SCOPED_TRACE(testing::Message() << c.reloading << c.seenWebView << c.initialized);
    EXPECT_EQ(gallery->currentSelectedCategory, c.tab);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(menus[i]->activeSelf(), i == c.tab);
      EXPECT_FLOAT_EQ(tabs[i]->GetComponent<Image>()->color.a, i == c.tab ? 1.0f : 0.0f);
    }
    EXPECT_FALSE(ctx.settings.isReloadingGallery) << "the studio request is one-shot";
    if (c.tab == 3) {
      EXPECT_TRUE(ctx.settings.hasSeenWebView);
      // Visiting the more-apps tab once makes the next start open on the arts tab.
      Open();
      EXPECT_EQ(gallery->currentSelectedCategory, 0);
    }
  }
}

TEST_F(ChooseImageTest, AgeMenuShowsUntilAnAgeIsKnown) {
  Open();
  EXPECT_TRUE(gallery->selectAgeMenu->activeSelf());
  EXPECT_FALSE(ctx.settings.hasSettedAge);
  // Confirming writes the age to the store, which outlives the scene; that is what the second Open
  // finds.
  gallery->OnPressOK();
  EXPECT_FALSE(gallery->selectAgeMenu->activeSelf());
  Open();  // a stored age skips the menu
  EXPECT_FALSE(gallery->selectAgeMenu->activeSelf());
  EXPECT_TRUE(ctx.settings.hasSettedAge);
}

TEST_F(ChooseImageTest, AgeMenuBandsFromTwoToTwelve) {
  Open();
  // The menu starts at 2, so the first press gives 3. The step to 13 calls the handler directly
  // although the button is disabled from 12 on: the handler itself sets no upper limit there.
  for (int age = 3; age <= 13; ++age) {
    gallery->OnPressAdd();
    SCOPED_TRACE(age);
    EXPECT_EQ(gallery->ageNumber->text, std::to_string(age));
    // Ages 3 to 7 are level 1, 8 to 11 level 2, and 12 and up level 3. Level 0 is left for the way
    // back down.
    const int level = age <= 7 ? 1 : age <= 11 ? 2 : 3;
    EXPECT_EQ(gallery->ageImage->sprite->name, "level" + std::to_string(level));
    EXPECT_EQ(gallery->description->text, ChooseImage::kAgeDescriptions[level]);
    EXPECT_EQ(gallery->orLess->text, level == 3 ? "ou mais" : "");
    EXPECT_EQ(gallery->addButton->interactable(), level != 3);
    EXPECT_TRUE(gallery->minusButton->interactable());
  }
  // Thirteen presses would bring 13 down to 0; the other seven check that it goes no lower.
  for (int i = 0; i < 20; ++i) gallery->OnPressMinus();
  EXPECT_EQ(gallery->CurrentAge(), 0) << "minus stops at 0";
  EXPECT_EQ(gallery->orLess->text, "ou menos");
  EXPECT_EQ(gallery->description->text, "Ferramentas de pintura para iniciantes");
  EXPECT_FALSE(gallery->minusButton->interactable());
  EXPECT_TRUE(gallery->addButton->interactable());
}

TEST_F(ChooseImageTest, ConfirmedAgeStoresTheLevelsRepresentativeAge) {
  struct Case {
    int age, stored;
    interfaceType level;
  };
  // Both edges of some bands are listed: 7 still stores 6, while 8 already stores 10. Ages past
  // the last band, such as 15, store 12.
  const Case cases[] = {{0, 2, interfaceType::simplest},  {2, 2, interfaceType::simplest},
                        {5, 6, interfaceType::simple},    {7, 6, interfaceType::simple},
                        {8, 10, interfaceType::medium},   {9, 10, interfaceType::medium},
                        {12, 12, interfaceType::complex}, {15, 12, interfaceType::complex}};
  for (const Case& c : cases) {
    Open();
    // Set after Open, since the gallery starts from the age the previous case stored.
    gallery->currentAge = c.age;
    gallery->OnPressOK();
    SCOPED_TRACE(c.age);
    EXPECT_EQ(prefs->GetInt(prefkeys::kAgeSelected), c.stored);
    EXPECT_EQ(gallery->CurrentAge(), c.stored);
    EXPECT_EQ(ctx.settings.currentInterfaceType, c.level);
    EXPECT_FALSE(prefs->hasUnsavedChanges()) << "the age is flushed";
  }
  // A stored age outside the representative ones is accepted and normalised at start.
  prefs->SetInt(prefkeys::kAgeSelected, 5);
  Open();
  EXPECT_EQ(prefs->GetInt(prefkeys::kAgeSelected), 6);
  EXPECT_EQ(ctx.settings.currentInterfaceType, interfaceType::simple);
}

TEST_F(ChooseImageTest, PackListLayout) {
  Open();
  // Free group + 7 packs.
  EXPECT_EQ(gallery->allActivePackeges.size(), 8u);
  // The height is 215 for each of the n groups plus one more, and a tail of 92: with n = 8 that is
  // 1935 + 92 = 2027. The scroll limit is 675 less, 1352.
  EXPECT_FLOAT_EQ(gallery->packagesContent->sizeDelta.y, 215.0f * 9 + 92);
  EXPECT_FLOAT_EQ(gallery->maxMenuY, 215.0f * 9 + 92 - 675);
  for (size_t k = 0; k < gallery->allActivePackeges.size(); ++k) {
    const Vec2 p = gallery->allActivePackeges[k]->GetComponent<RectTransform>()->anchoredPosition;
    // The first group sits one step down at -215, and the eighth at -1720.
    EXPECT_FLOAT_EQ(p.y, -215.0f * static_cast<float>(k + 1));
    EXPECT_FLOAT_EQ(p.x, 7) << "x is kept";
  }
  // Two packs listed: n = 3, no gaps, hidden groups inactive.
  for (int i = 0; i < 7; ++i) config->activePackages[static_cast<size_t>(i)] = (i == 2 || i == 5);
  // The package flags have no effect on the layout until this call rebuilds the list.
  gallery->HidePackages();
  ASSERT_EQ(gallery->allActivePackeges.size(), 3u);
  EXPECT_EQ(gallery->allActivePackeges[1]->name(), "Pack2");
  EXPECT_EQ(gallery->allActivePackeges[2]->name(), "Pack5");
  // Third in the list, so 3 x -215, although it is pack 5: positions follow the listed order, not
  // the pack number.
  EXPECT_FLOAT_EQ(gallery->allActivePackeges[2]->GetComponent<RectTransform>()->anchoredPosition.y,
                  -645);
  // Three parents up from Content is the group, which is what gets switched off.
  EXPECT_FALSE(gallery->allCategoriesContent[0]->parent()->parent()->parent()->activeSelf());
  // With n = 3, 215 x 4 + 92 = 952, and 952 - 675 = 277.
  EXPECT_FLOAT_EQ(gallery->packagesContent->sizeDelta.y, 952);
  EXPECT_FLOAT_EQ(gallery->maxMenuY, 277);
  // Rebuilding puts the list at -200, outside its range, and the next frame's scroll step brings
  // it back to 0.
  EXPECT_FLOAT_EQ(ListY(), -200);
  engine.Step();
  EXPECT_FLOAT_EQ(ListY(), 0) << "the next scroll step shows the top";

  // Only the free group: the list rests at -93.
  config->activePackages.fill(false);
  gallery->HidePackages();
  // The usual sum would give 215 x 2 + 92 - 675 = -153, so this is a separate case for a single
  // group, not the formula.
  EXPECT_FLOAT_EQ(gallery->maxMenuY, -93);
  engine.Step();
  EXPECT_FLOAT_EQ(ListY(), -93);

  // The 3:4 tail.
  ctx.settings.is3_4 = true;
  config->activePackages.fill(true);
  gallery->HidePackages();
  // All eight groups are back, with a tail of 65 in place of 92: 2000 instead of 2027.
  EXPECT_FLOAT_EQ(gallery->packagesContent->sizeDelta.y, 215.0f * 9 + 65);
}

TEST_F(ChooseImageTest, TappingAPictureOpensItForANewColouring) {
  Open();
  ctx.paint = PaintRequest::SavedPicture("trelvo00", 4, nullptr);  // as after a saved picture
  GameObject* entry = gallery->allCategoriesContent[3]->GetChild(0);
  gallery->OnPressImage(entry);
  EXPECT_EQ(ctx.paint.currentSelectedImage, "pack3a");
  // What the earlier saved picture left in the request has to be gone, or the painting screen
  // would be asked to load it instead of starting a new colouring.
  EXPECT_FALSE(ctx.paint.isLoadingImage());
  EXPECT_FALSE(ctx.paint.bitesImageLoaded);
  EXPECT_EQ(prefs->GetInt(prefkeys::kInitializedApp), 1);
  EXPECT_FALSE(prefs->hasUnsavedChanges()) << "initializedApp is flushed at once";
  EXPECT_TRUE(gallery->loading->activeSelf());
  // This frame replaces the gallery scene, so from here on the test reads the engine and no longer
  // the gallery's pointers.
  engine.Step();
  ASSERT_NE(engine.scene(), nullptr);
  EXPECT_EQ(engine.scene()->name(), "Paint");
}

TEST_F(ChooseImageTest, APictureWithoutItsThumbnailOrLineArtIsNotOpened) {
  Open();
  GameObject* sounds = engine.scene()->CreateRoot("Sounds");
  auto* press = sounds->AddComponent<AudioSource>(std::make_shared<AudioClip>("press", "p.wav"));
  auto* error = sounds->AddComponent<AudioSource>(std::make_shared<AudioClip>("error", "e.wav"));
  gallery->onPressSoundSource = press;
  gallery->errorSoundSource = error;
  // A known earlier choice, so that a refused press which still changed the request would show.
  ctx.paint.currentSelectedImage = "trelvo00";
  // pack5a has no line art; pack2a's thumbnail is missing (the library gave the placeholder).
  gallery->allCategoriesContent[2]
      ->GetChild(0)
      ->Find("Frame/Thumb")
      ->GetComponent<Image>()
      ->sprite = sprites.Placeholder();
  int errors = 0;
  for (int pack : {5, 2}) {
    SCOPED_TRACE(pack);
    gallery->OnPressImage(gallery->allCategoriesContent[static_cast<size_t>(pack)]->GetChild(0));
    // Counts 1 and then 2, so each refusal plays the sound exactly once.
    EXPECT_EQ(error->playCount(), ++errors) << "a soft error sound, and nothing else";
    EXPECT_EQ(press->playCount(), 0);
    EXPECT_EQ(ctx.paint.currentSelectedImage, "trelvo00");
    EXPECT_FALSE(prefs->HasKey(prefkeys::kInitializedApp));
    EXPECT_FALSE(gallery->loading->activeSelf());
    EXPECT_FALSE(engine.isLoadingScene());
  }
  // Pack 6 has both its thumbnail and its line art, and opens on the same gallery right after the
  // two refusals.
  gallery->OnPressImage(gallery->allCategoriesContent[6]->GetChild(0));
  EXPECT_EQ(press->playCount(), 1);
  EXPECT_EQ(ctx.paint.currentSelectedImage, "pack6a");
  // No frame has run since the press, so the load is still pending.
  EXPECT_TRUE(engine.isLoadingScene());
}

TEST_F(ChooseImageTest, TabsAndTheBackKey) {
  Open();
  gallery->SelectCategory(3);
  EXPECT_TRUE(ctx.settings.hasSeenWebView);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true}));
  config->packageScreen->SetActive(true);
  gallery->SelectCategory(1);
  EXPECT_FALSE(config->packageScreen->activeSelf()) << "any tab hides the settings' sub-screens";
  // Key down and key up get a frame each, as from a real key press.
  engine.input().PushKey(Key::kBack, true);
  engine.Step();
  engine.input().PushKey(Key::kBack, false);
  engine.Step();
  EXPECT_EQ(gallery->currentSelectedCategory, 0);
  // An index with no tab is accepted: it hides all four menus and leaves no tab highlighted.
  gallery->SelectCategory(9);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
  for (GameObject* t : tabs) EXPECT_FLOAT_EQ(t->GetComponent<Image>()->color.a, 0);
}

TEST_F(ChooseImageTest, VerticalFlickMovesTheListAndLocksTheRows) {
  Open();
  gallery->OnPressOK();  // close the age menu
  engine.Step();
  ASSERT_FLOAT_EQ(ListY(), 0);
  Press({100, 100});
  for (int i = 1; i <= 6; ++i) {
    // The first move is 8 px sideways and 30 px up. The sideways part is below the 25 px that a
    // horizontal decision takes, so the gesture becomes vertical in that frame.
    MoveTo({100 + 8.0f * i, 100 + 30.0f * i});  // mostly up, a little sideways
    EXPECT_FALSE(RowsScroll()) << "vertical decision switches the rows off";
  }
  // From (148, 280) this is 52 px sideways and none up, which would count as horizontal in a fresh
  // gesture.
  MoveTo({200, 280});  // a big sideways move cannot turn it horizontal any more
  EXPECT_FALSE(RowsScroll());
  const float during = ListY();
  EXPECT_GT(during, 0);
  Release({200, 280});
  EXPECT_TRUE(RowsScroll());
  // Longer than the 80 or so frames a glide from 0.5 lasts, so the list has come to rest before
  // the checks.
  for (int i = 0; i < 120; ++i) engine.Step();
  EXPECT_GT(ListY(), during) << "the list glides on after the finger lifts";
  EXPECT_FLOAT_EQ(gallery->moveForce, 0);
  EXPECT_LE(ListY(), gallery->maxMenuY);
}

TEST_F(ChooseImageTest, HorizontalDecisionWinsAndKeepsTheListStill) {
  Open();
  gallery->OnPressOK();
  engine.Step();
  Press({100, 300});
  MoveTo({140, 320});  // |dx| > 25 and |dy| > 10 in one frame: horizontal
  EXPECT_TRUE(gallery->isMovingHorizontal);
  EXPECT_FALSE(gallery->hasMoved);
  // 40 px up per frame is more than the 30 px that makes the vertical flick above, so it is the
  // earlier decision that holds the list still, not too small a move.
  for (int i = 1; i <= 5; ++i) MoveTo({140, 320 + 40.0f * i});  // then straight up
  EXPECT_FALSE(gallery->hasMoved) << "no vertical decision until release";
  EXPECT_TRUE(RowsScroll());
  Release({140, 520});
  // The decision belongs to one gesture: the release clears it for the next press.
  EXPECT_FALSE(gallery->isMovingHorizontal);
}

TEST_F(ChooseImageTest, NoGestureOutsideTheArtsTabOrUnderTheAgeMenuOrDialog) {
  Open();
  gallery->SelectCategory(1);
  Press({100, 100});
  EXPECT_FALSE(gallery->isPressing);
  Release({100, 100});
  gallery->SelectCategory(0);
  // OnPressOK has not been called yet, so the age menu is still open and is now the sole obstacle
  // to the gesture.
  ASSERT_TRUE(gallery->selectAgeMenu->activeSelf());
  Press({100, 100});
  for (int i = 1; i <= 5; ++i) {
    MoveTo({100, 100 + 100.0f * i});
    EXPECT_FALSE(gallery->isPressing) << "the age menu releases every frame";
  }
  // Only the press frame's own sample reaches the list, as a small glide: it does not follow
  // the finger's 500 px.
  EXPECT_LT(ListY(), 30);
  Release({100, 600});
  gallery->OnPressOK();
  for (int i = 0; i < 120; ++i) engine.Step();  // the small glide ends
  alertObject->SetActive(true);
  // Measured once the earlier glide has ended, so that any movement after this comes from the new
  // press.
  const float before = ListY();
  Press({100, 100});
  for (int i = 1; i <= 5; ++i) MoveTo({100, 100 + 100.0f * i});
  EXPECT_FALSE(gallery->isPressing) << "so does the open dialog";
  // The same allowance as under the age menu, for the press frame's own sample.
  EXPECT_LT(ListY(), before + 30);
  Release({100, 600});
}

TEST_F(ChooseImageTest, GlideDecaysAndStopsAtTheEnds) {
  Open();
  gallery->OnPressOK();
  engine.Step();
  // With no impulse, 0.5 at 60 Hz travels about 272 units within about 80 frames.
  gallery->moveForce = 0.5f;
  // The decay is timed from timeLerp, so it is reset along with the force; otherwise the push
  // would begin partway through its decay.
  gallery->timeLerp = 0;
  int frames = 0;
  // The frame cap keeps a force that never reaches zero from hanging the test.
  while (gallery->moveForce != 0 && frames < 200) {
    engine.Step();
    ++frames;
  }
  EXPECT_NEAR(ListY(), 272, 6);
  EXPECT_NEAR(frames, 80, 2);
  // A downward push at the top stops at 0; an upward one at the end stops at maxMenuY.
  gallery->moveForce = -1;
  gallery->timeLerp = 0;
  for (int i = 0; i < 30; ++i) engine.Step();
  EXPECT_FLOAT_EQ(ListY(), 0);
  for (int i = 0; i < 200; ++i) {
    // The force is renewed every frame so that it cannot decay before the list has covered the
    // whole 1352 units.
    gallery->moveForce = 1;
    gallery->timeLerp = 0;
    engine.Step();
  }
  EXPECT_FLOAT_EQ(ListY(), gallery->maxMenuY);
  // The force was set to 1 just before the last frame, so a zero here shows that reaching the end
  // cancels it, not that it faded.
  EXPECT_FLOAT_EQ(gallery->moveForce, 0);
}

}  // namespace
}  // namespace vel
