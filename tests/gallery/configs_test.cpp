// The settings tab: the pack table read when the component is created, the pack switches that
// store and re-lay the gallery list, the sound switch, the sub-screens and the Back key, the
// tool-level stepper, the links and the credits text.
#include "gallery/configs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <fstream>
#include "gallery/outbound_links.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/system_services.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/prefs_store.h"
#include "platform/ui/button.h"

#include "dialogs/parental_gate.h"
#include "gallery/settings_gallery.h"
#include "platform/ui/image.h"
#include "platform/ui/long_text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "session/app_context.h"
#include "session/pref_keys.h"

namespace vel {
namespace {

// Stands in for the gallery controller on the same object: records what settings asks of it.
class FakeGallery : public ComponentOf<FakeGallery>, public SettingsGallery {
 public:
  void HidePackages() override { ++relayouts; }
  void SelectCategory(int i) override { categories.push_back(i); }
  void SetCurrentAge(int age) override { currentAge = age; }
  // The real gallery lays out its pack list at Start; it starts before Configs here.
  void Start() override {
    if (auto* c = gameObject()->GetComponent<Configs>()) packagesAtStart = c->ActivePackages();
  }
  int relayouts = 0;
  std::vector<int> categories;
  int currentAge = -1;
  std::array<bool, 7> packagesAtStart{};
};

class RecordingOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override { urls.push_back(url); }
  std::vector<std::string> urls;
};

class ConfigsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/configs_test_XXXXXX";
    dir = mkdtemp(pattern);
    folder = std::make_unique<DataFolder>(dir);
    prefs = std::make_unique<PrefsStore>(*folder);
    ctx.services.prefs = prefs.get();
    ctx.services.platform.urls = &opener;
    ctx.services.platform.sounds = &sounds;
    engine.UseServices(ctx.services.platform);
    on = Sprite::Create(nullptr, {0.5f, 0.5f}, 100.0f, "on");
    off = Sprite::Create(nullptr, {0.5f, 0.5f}, 100.0f, "off");
  }
  void TearDown() override {
    prefs.reset();
    folder.reset();
    std::filesystem::remove_all(dir);
  }

  // The gallery object with ChooseImage's stand-in and Configs, the three sub-screens, and
  // pack switches under parents named "0".."6" (plus one under a badly named parent).
  void Load(bool settingsTabOpen = true) {
    tabOpen = settingsTabOpen;
    if (!engine.HasScene("gallery"))
      engine.RegisterScene("gallery", [this](Scene& s) {
        const bool settingsTabOpen = tabOpen;
        switches.clear();
        badSwitches.clear();
        GameObject* root = s.CreateRoot("ChooseImage");
        gallery = root->AddComponent<FakeGallery>();
        configs = root->AddComponent<Configs>();
        configs->SetContext(ctx);
        configs->chooseImageScript = gallery;
        configs->toggleOnSprite = on;
        configs->toggleOffSprite = off;
        GameObject* ui = s.CreateRoot("Canvas");
        configs->configMenu = ui->AddChild("ConfigMenu");
        configs->packageScreen = ui->AddChild("PackageScreen");
        configs->creditsScreen = ui->AddChild("CreditsScreen");
        configs->configMenu->SetActive(settingsTabOpen);
        configs->packageScreen->SetActive(false);
        configs->creditsScreen->SetActive(false);
        configs->soundBtnImage = configs->configMenu->AddChild("Sound")->AddComponent<Image>();
        configs->nextInterface = configs->configMenu->AddChild("Next")->AddComponent<Button>();
        configs->prevInterface = configs->configMenu->AddChild("Prev")->AddComponent<Button>();
        configs->interfaceText = configs->configMenu->AddChild("Level")->AddComponent<Text>();
        configs->creditsBody = configs->creditsScreen->AddChild("CreditsBody");
        configs->creditsText = configs->creditsBody->AddChild("Text")->AddComponent<Text>();
        configs->licensesView = configs->creditsScreen->AddChild("LicensesView");
        configs->licensesView->SetActive(false);
        GameObject* notices = configs->licensesView->AddChild("Content");
        notices->AddComponent<RectTransform>();
        configs->licensesText = notices->AddComponent<LongText>();
        configs->licensesText->scroll = configs->licensesView->AddComponent<ScrollRect>();
        configs->noticesPath = dir + "/NOTICES";
        GameObject* list = configs->packageScreen->AddChild("List");
        for (int i = 0; i < kPackCount; ++i) {
          GameObject* sw = list->AddChild(std::to_string(i))->AddChild("Toggle");
          configs->packagesToggleImages[static_cast<size_t>(i)] = sw->AddComponent<Image>();
          auto* b = sw->AddComponent<Button>();
          b->onClick.AddPersistentCall(configs, VEL_NAME(Configs, OnPressToogleCategories), sw);
          switches.push_back(b);
        }
        for (const char* bad : {"7", "-1", "x", "1a", ""}) {
          GameObject* sw = list->AddChild(bad)->AddChild("Toggle");
          sw->AddComponent<Image>();
          badSwitches.push_back(sw);
        }
      });
    engine.LoadScene("gallery");
  }

  bool Shown(GameObject* o) const { return o->activeSelf(); }
  // configMenu, packageScreen, creditsScreen visible.
  std::vector<bool> Screens() const {
    return {Shown(configs->configMenu), Shown(configs->packageScreen),
            Shown(configs->creditsScreen)};
  }
  Image* SwitchImage(int i) const { return configs->packagesToggleImages[static_cast<size_t>(i)]; }
  // Press and release fall in separate frames, so a handler watching either edge sees it in
  // exactly one frame.
  void PressBack() {
    engine.input().PushKey(Key::kBack, true);
    engine.Step();
    engine.input().PushKey(Key::kBack, false);
    engine.Step();
  }

  std::string dir;
  std::unique_ptr<DataFolder> folder;
  std::unique_ptr<PrefsStore> prefs;
  RecordingOpener opener;
  SoundLibrary sounds;
  SpritePtr on, off;
  AppContext ctx;  // before the engine: the scene's components point into it
  Engine engine;
  FakeGallery* gallery = nullptr;
  Configs* configs = nullptr;
  std::vector<Button*> switches;
  std::vector<GameObject*> badSwitches;
  bool tabOpen = true;
};

// Before the scene's first Start (that is, before the gallery lays out its list), the table
// already reflects the preferences: absent and non-zero list a pack, 0 hides it.
TEST_F(ConfigsTest, PackTableIsLoadedAtCreation) {
  // The preferences have to be written before Load, since the table is read when the component is
  // created.
  prefs->SetInt(prefkeys::PackageKey(1), 0);
  prefs->SetInt(prefkeys::PackageKey(2), 1);
  prefs->SetInt(prefkeys::PackageKey(3), 5);
  prefs->SetInt(prefkeys::PackageKey(6), 0);
  Load();
  engine.Step();
  // Packs 1 and 6 hold 0 and are hidden; 2 holds 1 and 3 holds 5, both listed; 0, 4 and 5 have no
  // key and are listed by default.
  const std::array<bool, 7> expected{true, false, true, true, true, true, false};
  EXPECT_EQ(configs->ActivePackages(), expected);
  EXPECT_EQ(gallery->packagesAtStart, expected);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(SwitchImage(i)->sprite, expected[static_cast<size_t>(i)] ? on : off) << i;
  }
}

TEST_F(ConfigsTest, SwitchFlipsItsPackStoresAndRelaysTheList) {
  Load();
  engine.Step();
  configs->OnPressPackage();  // the switches are clickable while their screen is shown
  switches[4]->Click();
  EXPECT_FALSE(configs->ActivePackages()[4]);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(prefs->GetInt(prefkeys::PackageKey(4), -1), 0);
  EXPECT_EQ(SwitchImage(4)->sprite, off);
  EXPECT_EQ(gallery->relayouts, 1);
  switches[4]->Click();
  EXPECT_TRUE(configs->ActivePackages()[4]);
  EXPECT_EQ(prefs->GetInt(prefkeys::PackageKey(4), -1), 1);
  EXPECT_EQ(SwitchImage(4)->sprite, on);
  EXPECT_EQ(gallery->relayouts, 2);
  // Only pack 4 was touched, and the store is left to save itself.
  for (int i = 0; i < 7; ++i) {
    // A flip writes its own key only. Writing the whole table would turn the absent keys, which
    // mean listed by default, into stored values.
    EXPECT_EQ(prefs->HasKey(prefkeys::PackageKey(i)), i == 4) << i;
  }
  EXPECT_TRUE(prefs->hasUnsavedChanges());

  // A new gallery load reads the stored 0.
  switches[0]->Click();
  EXPECT_EQ(gallery->relayouts, 3);
  // The same PrefsStore object serves both loads, so this shows that the value is read again, not
  // that it has reached the disk.
  Load();
  engine.Step();
  EXPECT_FALSE(configs->ActivePackages()[0]);
  EXPECT_EQ(SwitchImage(0)->sprite, off);
}

TEST_F(ConfigsTest, SwitchUnderABadlyNamedParentChangesNothing) {
  Load();
  engine.Step();
  for (GameObject* sw : badSwitches) configs->OnPressToogleCategories(sw);
  configs->OnPressToogleCategories(nullptr);
  EXPECT_EQ(gallery->relayouts, 0);
  // No key at all may appear, neither one for a pack number out of range nor defaults written
  // while loading.
  EXPECT_EQ(prefs->size(), 0u);
  for (bool listed : configs->ActivePackages()) EXPECT_TRUE(listed);
}

TEST_F(ConfigsTest, SoundSwitchFlipsVolumeAndIsOnAtEveryStart) {
  Load();
  engine.Step();
  engine.Step();  // Start
  EXPECT_EQ(configs->soundBtnImage->sprite, on);
  configs->OnPressSound();
  EXPECT_FALSE(ctx.settings.hasVolume);
  EXPECT_EQ(sounds.volume(), 0.0f);
  EXPECT_EQ(configs->soundBtnImage->sprite, off);
  EXPECT_FALSE(prefs->hasUnsavedChanges());
  EXPECT_EQ(prefs->size(), 0u);

  // Back from the painting scene: still off.
  Load();
  engine.Step();
  engine.Step();
  EXPECT_EQ(configs->soundBtnImage->sprite, off);
  configs->OnPressSound();
  EXPECT_TRUE(ctx.settings.hasVolume);
  EXPECT_EQ(sounds.volume(), 1.0f);
  EXPECT_EQ(configs->soundBtnImage->sprite, on);

  // A new run starts with sound on, whatever the last run left.
  configs->OnPressSound();
  ctx = AppContext{};  // a new process
  Load();
  engine.Step();
  engine.Step();
  EXPECT_EQ(configs->soundBtnImage->sprite, on);
}

TEST_F(ConfigsTest, SubScreensAndBackKey) {
  Load();
  engine.Step();
  engine.Step();
  using S = std::vector<bool>;
  configs->OnPressPackage();
  EXPECT_EQ(Screens(), (S{false, true, false}));
  configs->OnPressBackConfig();
  EXPECT_EQ(Screens(), (S{true, false, false}));
  configs->OnPressCredits();
  EXPECT_EQ(Screens(), (S{false, false, true}));
  configs->OnPressBackCredits();
  EXPECT_EQ(Screens(), (S{true, false, false}));

  configs->OnPressCredits();
  PressBack();
  EXPECT_EQ(Screens(), (S{true, false, false}));
  // Back on a sub-screen only returns to the menu. A category selected here would mean that one
  // press had moved two levels.
  EXPECT_TRUE(gallery->categories.empty());
  configs->OnPressPackage();
  PressBack();
  EXPECT_EQ(Screens(), (S{true, false, false}));
  EXPECT_TRUE(gallery->categories.empty());
  PressBack();
  // From the menu itself Back leaves the tab by selecting category 0, exactly once for the whole
  // press and release.
  EXPECT_EQ(gallery->categories, std::vector<int>{0});
}

TEST_F(ConfigsTest, BackKeyOutsideTheSettingsTabIsLeftToTheGallery) {
  Load(/*settingsTabOpen=*/false);
  engine.Step();
  engine.Step();
  PressBack();
  // With the menu and both sub-screens hidden, Configs must ignore the key, or it would select
  // category 0 from another tab.
  EXPECT_TRUE(gallery->categories.empty());
  EXPECT_EQ(Screens(), (std::vector<bool>{false, false, false}));
}

TEST_F(ConfigsTest, ToolLevelStepper) {
  Load();
  engine.Step();
  ctx.settings.currentInterfaceType = interfaceType::simple;
  configs->OnPressTools(0);
  EXPECT_EQ(configs->currentInterface, 1);
  EXPECT_EQ(configs->interfaceText->text, "Básica");
  EXPECT_EQ(gallery->currentAge, 6);
  EXPECT_EQ(prefs->GetInt(prefkeys::kAgeSelected), 6);
  EXPECT_FALSE(prefs->hasUnsavedChanges());  // saved at once
  EXPECT_TRUE(configs->nextInterface->interactable());
  EXPECT_TRUE(configs->prevInterface->interactable());

  struct Step {
    int i, level, age;
    const char* name;
    bool next, prev;
  };
  for (const Step& s :
       {Step{-1, 0, 2, "Iniciante", true, false}, Step{-1, 0, 2, "Iniciante", true, false},
        Step{1, 1, 6, "Básica", true, true}, Step{1, 2, 10, "Padrão", true, true},
        Step{1, 3, 12, "Avançada", false, true}, Step{1, 3, 12, "Avançada", false, true}}) {
    configs->OnPressTools(s.i);
    EXPECT_EQ(static_cast<int>(ctx.settings.currentInterfaceType), s.level) << s.name;
    EXPECT_EQ(configs->interfaceText->text, s.name);
    EXPECT_EQ(gallery->currentAge, s.age) << s.name;
    EXPECT_EQ(prefs->GetInt(prefkeys::kAgeSelected), s.age) << s.name;
    EXPECT_EQ(configs->nextInterface->interactable(), s.next) << s.name;
    EXPECT_EQ(configs->prevInterface->interactable(), s.prev) << s.name;
  }
}

// Each link asks the parental gate for its address (nothing opens yet); the gate's success
// message opens exactly that address. A link without a site asks nothing.
TEST_F(ConfigsTest, LinksOpenTheirPagesInTheBrowserOnlyAfterTheGate) {
  class FakeGate : public ParentalGate {
   public:
    void ActivateParentalControl(GameObject* caller, const std::string& method,
                                 const std::string& parameter, const std::string&) override {
      asked.push_back({caller, method, parameter});
    }
    std::vector<std::tuple<GameObject*, std::string, std::string>> asked;
  } gate;
  Load();
  engine.Step();
  auto* links = configs->gameObject()->AddComponent<OutboundLinks>();
  links->gate = &gate;
  configs->links = links;
  configs->contactSite = "https://contact.test";
  configs->appSite = "https://app.test";
  configs->OnPressContact();
  configs->OnPressPrivacy();
  configs->OnPressTerms();
  EXPECT_TRUE(opener.urls.empty()) << "a link opened without the gate";
  ASSERT_EQ(gate.asked.size(), 3u);
  std::vector<std::string> urls;
  for (const auto& [caller, method, url] : gate.asked) {
    EXPECT_EQ(caller, links->gameObject());
    EXPECT_EQ(method, VEL_NAME(OutboundLinks, OpenAfterGate));
    urls.push_back(url);
  }
  EXPECT_EQ(urls, (std::vector<std::string>{"https://contact.test/contato",
                                            "https://app.test/politicadeprivacidade/",
                                            "https://app.test/app/quorvel/termosdeuso/"}));
  // The right answer: the gate sends its message, which opens that one address.
  engine.SendMessage(std::get<0>(gate.asked[1]), std::get<1>(gate.asked[1]),
                     std::get<2>(gate.asked[1]));
  EXPECT_EQ(opener.urls, std::vector<std::string>{"https://app.test/politicadeprivacidade/"});

  // No site in this build: nothing is asked, nothing opens.
  configs->contactSite.clear();
  configs->appSite.clear();
  configs->OnPressContact();
  configs->OnPressTerms();
  EXPECT_EQ(gate.asked.size(), 3u);
  EXPECT_EQ(opener.urls.size(), 1u);
}

// The licences open from the credits with the build's NOTICES at their top; Back (the key or
// the screen's button) goes to the credits, then to the settings; each opening of the credits
// shows the credits first. Without a NOTICES file the view says so.
TEST_F(ConfigsTest, LicencesOpenFromTheCreditsAndBackLeadsToThem) {
  std::ofstream(dir + "/NOTICES") << "Velurim: licenças\nSDL2 zlib licence\n";
  Load();
  engine.Step();
  auto licences = [&] { return Shown(configs->licensesView); };
  configs->OnPressCredits();
  EXPECT_FALSE(licences());
  EXPECT_TRUE(Shown(configs->creditsBody));
  configs->OnPressLicenses();
  EXPECT_TRUE(licences());
  EXPECT_FALSE(Shown(configs->creditsBody));
  EXPECT_EQ(configs->licensesText->text(), "Velurim: licenças\nSDL2 zlib licence\n");
  PressBack();
  EXPECT_FALSE(licences());
  EXPECT_TRUE(Shown(configs->creditsBody));
  EXPECT_TRUE(Shown(configs->creditsScreen));
  PressBack();
  EXPECT_EQ(Screens(), (std::vector<bool>{true, false, false}));

  configs->OnPressCredits();
  configs->OnPressLicenses();
  configs->OnPressBackCredits();
  EXPECT_TRUE(Shown(configs->creditsScreen));
  EXPECT_FALSE(licences());
  configs->OnPressLicenses();
  // Another tab chosen meanwhile: the gallery hides the credits screen as it is.
  configs->creditsScreen->SetActive(false);
  configs->configMenu->SetActive(true);
  configs->OnPressCredits();
  EXPECT_FALSE(licences());
  EXPECT_TRUE(Shown(configs->creditsBody));
}

TEST_F(ConfigsTest, LicencesWithoutANoticesFileSaySo) {
  Load();
  engine.Step();
  configs->OnPressCredits();
  configs->OnPressLicenses();
  EXPECT_TRUE(Shown(configs->licensesView));
  EXPECT_NE(configs->licensesText->text().find("não foram encontrados"), std::string::npos);
}

TEST_F(ConfigsTest, CreditsNameTheFontAndTheBuildTools) {
  Load();
  engine.Step();
  engine.Step();
  const std::string& text = configs->creditsText->text;
  // Only these names are searched for, so the wording around them can change freely, but dropping
  // one of them from the credits fails the test.
  for (const char* part : {"Andika", "SIL Open Font License", "1.1", "rsvg-convert", "sox"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace vel
