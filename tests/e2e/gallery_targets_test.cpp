// The gallery scene as a child meets it: the cards light up under the pointer, the settings'
// texts stand clear of their buttons and are not repeated, and every small control is a target
// a small finger can hit (about 9 mm on a 6-inch 1080 x 1920 phone), its hit area reaching past
// its picture where the layout is tight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gallery/configs.h"
#include "platform/engine/scene.h"
#include "platform/storage/png_codec.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/long_text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "session/pref_keys.h"
#include "store/saved_pictures.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

constexpr const char* kFreeRow = "Canvas/ArtsMenu/Packages/Free/Scroll View/Viewport/Content/";
constexpr const char* kSettings = "Canvas/ConfigArea/ConfigMenu/";

// A gallery with the age already known and the age menu closed, on a phone of this size.
struct Gallery {
  explicit Gallery(int width = 540, int height = 960) : app(Make(width, height)) {
    app.Frames(2);
    app.Find("OverlayCanvas/SelectAgeMenu")->SetActive(false);
    app.Frames(1);
  }
  static AppDriver::Options Make(int width, int height) {
    AppDriver::Options o;
    o.settings.hasSettedAge = true;
    o.scene = "ChooseImage";
    o.width = width;
    o.height = height;
    return o;
  }
  // Screen pixels per canvas unit (the canvas scales with the width on phones).
  float Scale() { return static_cast<float>(app.width()) / 360.0f; }
  // A point of the screen rect (bottom-left origin) in the driver's top-left coordinates.
  Vec2 TopLeft(Vec2 bottomLeft) {
    return {bottomLeft.x, static_cast<float>(app.height()) - bottomLeft.y};
  }
  RectF Rect(const std::string& path) { return app.Get<RectTransform>(path)->ScreenRect(); }
  AppDriver app;
};

float Alpha(AppDriver& app, const std::string& path) {
  return app.Get<Image>(path)->color.a;
}

TEST(GalleryTargets, ACardGlowsWhileThePointerIsOverIt) {
  Gallery g;
  const std::string first = std::string(kFreeRow) + "first01ball";
  const std::string second = std::string(kFreeRow) + "first02fish";
  ASSERT_EQ(Alpha(g.app, first), 0) << "no glow at rest";
  g.app.Move(g.app.ScreenPointOf(first));
  g.app.Frames(1);
  EXPECT_EQ(Alpha(g.app, first), 1);
  EXPECT_EQ(Alpha(g.app, second), 0);
  g.app.Move(g.app.ScreenPointOf(second));
  g.app.Frames(1);
  EXPECT_EQ(Alpha(g.app, first), 0) << "the glow follows the pointer";
  EXPECT_EQ(Alpha(g.app, second), 1);
  g.app.Move({5, static_cast<float>(g.app.height()) / 2});  // off every card
  g.app.Frames(1);
  EXPECT_EQ(Alpha(g.app, second), 0);
  // The white card and its thumbnail never change.
  EXPECT_EQ(Alpha(g.app, second + "/Frame"), 1);
  EXPECT_EQ(Alpha(g.app, second + "/Frame/Thumb"), 1);
}

TEST(GalleryTargets, TheCreditsScreenNamesItsHeadingOnce) {
  Gallery g;
  g.app.ClickObject("Canvas/TabBar/ConfigButton");
  g.app.ClickObject(std::string(kSettings) + "CreditsButton");
  GameObject* credits = g.app.Find("Canvas/ConfigArea/CreditsScreen");
  ASSERT_TRUE(credits->activeSelf());
  int headings = 0;
  std::vector<GameObject*> todo{credits};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    if (auto* t = o->GetComponent<Text>()) {
      for (size_t at = t->text.find("Créditos"); at != std::string::npos;
           at = t->text.find("Créditos", at + 1))
        ++headings;
    }
    for (const auto& child : o->children()) todo.push_back(child.get());
  }
  EXPECT_EQ(headings, 1);
  EXPECT_NE(g.app.Get<Text>("Canvas/ConfigArea/CreditsScreen/CreditsBody/CreditsText")
                ->text.find("Andika"),
            std::string::npos);
}

// "Licenças" on the credits screen shows the build's NOTICES (written from the linked
// program): the libraries and the font, from its first line, in a view that fills the tab's
// height on a tall phone too.
TEST(GalleryTargets, TheLicencesShowTheNoticesOfTheLinkedLibraries) {
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2340}}) {
    Gallery g(w, h);
    g.app.ClickObject("Canvas/TabBar/ConfigButton");
    g.app.ClickObject(std::string(kSettings) + "CreditsButton");
    g.app.ClickObject("Canvas/ConfigArea/CreditsScreen/CreditsBody/LicensesButton");
    g.app.Frames(2);
    const std::string view = "Canvas/ConfigArea/CreditsScreen/LicensesView/Scroll View";
    const auto* notices = g.app.Get<LongText>(view + "/Viewport/Content");
    for (const char* part : {"libSDL2", "libspng", "libfreetype", "Andika", "Open Font License"})
      EXPECT_NE(notices->text().find(part), std::string::npos) << part;
    EXPECT_EQ(
        g.app.Get<Text>(view + "/Viewport/Content/Chunk0")->text.rfind("Velurim: licenças", 0), 0u);
    // The view reaches down to the tab bar, less a margin, at every height.
    const RectF area = g.app.Find("Canvas/ConfigArea")->GetComponent<RectTransform>()->ScreenRect();
    const RectF shown = g.app.Find(view)->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(shown.y, area.y, area.h * 0.02) << w << "x" << h;
    EXPECT_GT(shown.h, area.h * 0.8) << w << "x" << h;
  }
}

// The level's name, as drawn, keeps clear of both stepper buttons, for every level.
TEST(GalleryTargets, TheLevelNameStandsClearOfTheStepper) {
  Gallery g(1080, 1920);
  g.app.ClickObject("Canvas/TabBar/ConfigButton");
  auto* config = g.app.Get<Configs>("Gallery");
  ASSERT_NE(config, nullptr);
  const std::string tools = std::string(kSettings) + "ToolsRow/";
  const float gap = 4 * g.Scale();
  for (int level = 0; level < 4; ++level) {
    g.app.settings().currentInterfaceType = static_cast<interfaceType>(level);
    config->OnPressTools(0);
    g.app.Frames(1);
    auto* text = g.app.Get<Text>(tools + "InterfaceText");
    SCOPED_TRACE(text->text);
    ASSERT_NE(text->renderedTexture(), nullptr);
    const RectF box = g.Rect(tools + "InterfaceText");
    const float centre = box.x + box.w / 2;
    const float half = static_cast<float>(text->renderedTexture()->width()) / 2;
    for (const char* b : {"PrevInterface", "NextInterface"}) {
      const RectF button = g.Rect(tools + b);
      const bool left = button.x < centre;
      if (left) {
        EXPECT_GE(centre - half, button.xMax() + gap) << b;
      } else {
        EXPECT_LE(centre + half, button.x - gap) << b;
      }
    }
  }
}

// Hit areas on a 1080 x 1920 phone: at least 56 canvas units (168 px, over 10 mm on a 6-inch
// screen) each way, for the controls named in the layout and for every other button of the
// scene, shown or hidden.
TEST(GalleryTargets, SmallControlsAreNineMillimetreTargets) {
  Gallery g(1080, 1920);
  const float minPx = 56 * g.Scale();
  std::vector<std::string> targets = {
      std::string(kSettings) + "ToolsRow/PrevInterface",
      std::string(kSettings) + "ToolsRow/NextInterface",
      std::string(kSettings) + "SoundRow/Hit",
      "AlertCanvas/AlertModal/Panel/CloseButton",
      "Canvas/StudioMenu/Templates/SavedImage/DeleteBtn",
      "Canvas/TopBar/HelpButton",
  };
  for (int i = 0; i < 7; ++i)
    targets.push_back("Canvas/ConfigArea/PackageScreen/" + std::to_string(i) + "/Hit");
  for (const std::string& path : targets) {
    SCOPED_TRACE(path);
    GameObject* o = g.app.Find(path);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->GetComponent<Button>(), nullptr) << "the hit area is the button";
  }
  int buttons = 0;
  std::vector<GameObject*> todo;
  for (const auto& root : g.app.scene().roots()) todo.push_back(root.get());
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    for (const auto& child : o->children()) todo.push_back(child.get());
    auto* rect = o->GetComponent<RectTransform>();
    if (!o->GetComponent<Button>() || !rect) continue;
    // The desktop's stand-in for the system web view (a device shows the page itself).
    if (o->name() == "OpenButton" && o->parent() && o->parent()->name() == "WebViewPanel") continue;
    ++buttons;
    SCOPED_TRACE(o->Path());
    const RectF r = rect->ScreenRect();
    EXPECT_GE(r.w, minPx);
    EXPECT_GE(r.h, minPx);
  }
  EXPECT_GT(buttons, 60);

  // A press beside the stepper's picture, inside its hit area, still steps the level.
  g.app.ClickObject("Canvas/TabBar/ConfigButton");
  g.app.settings().currentInterfaceType = interfaceType::medium;
  g.app.Get<Configs>("Gallery")->OnPressTools(0);
  const RectF prev = g.Rect(std::string(kSettings) + "ToolsRow/PrevInterface");
  const RectF icon = g.Rect(std::string(kSettings) + "ToolsRow/PrevInterface/Icon");
  ASSERT_LT(prev.x, icon.x) << "the hit area reaches past the picture";
  g.app.Click(g.TopLeft({prev.x + 2, prev.y + prev.h / 2}));
  EXPECT_EQ(g.app.settings().currentInterfaceType, interfaceType::simple);

  // A press on a pack's name switches the pack, as the switch itself does.
  g.app.ClickObject(std::string(kSettings) + "PackagesButton");
  g.app.ClickObject("Canvas/ConfigArea/PackageScreen/4/Label");
  EXPECT_EQ(g.app.app().prefs().GetInt(prefkeys::PackageKey(4)), 0);
  EXPECT_EQ(g.app.Get<Image>("Canvas/ConfigArea/PackageScreen/4/Toggle")->sprite->name,
            "toggleOff");
  g.app.ClickObject("Canvas/ConfigArea/PackageScreen/4/Toggle");
  EXPECT_EQ(g.app.app().prefs().GetInt(prefkeys::PackageKey(4)), 1);
}

// A listed picture's delete sign is drawn inside the card's corner; a press just beside it, in
// the gap towards the next card, still asks whether to delete.
TEST(GalleryTargets, ThePictureDeleteButtonTakesPressesBesideItsSign) {
  AppDriver::Options o;
  o.settings.hasSettedAge = true;
  o.settings.isReloadingGallery = true;
  o.scene = "UiTest";
  o.width = 1080;
  o.height = 1920;
  AppDriver app(o);
  ASSERT_TRUE(app.ok());
  std::vector<Rgba32> red(64 * 80, Rgba32{230, 40, 40, 255});
  ASSERT_TRUE(app.context().services.pictures->SaveNew(EncodePngRgba(red, 64, 80), "farm01cow"));
  ASSERT_TRUE(app.LoadScene("ChooseImage"));
  app.Frames(2);
  const std::string del =
      "Canvas/StudioMenu/Scroll View/Viewport/Content/MonthRow/Scroll View/Viewport/Content/"
      "SavedImage/DeleteBtn";
  const RectF hit = app.Get<RectTransform>(del)->ScreenRect();
  const RectF sign = app.Get<RectTransform>(del + "/Icon")->ScreenRect();
  EXPECT_GE(hit.w, 171);
  EXPECT_GE(hit.h, 171);
  ASSERT_GT(hit.xMax(), sign.xMax() + 6) << "the hit area reaches past the sign";
  app.Click({hit.xMax() - 3, static_cast<float>(app.height()) - (hit.y + hit.h / 2)});
  EXPECT_TRUE(app.Find("AlertCanvas/AlertModal")->activeSelf());
}

}  // namespace
}  // namespace vel
