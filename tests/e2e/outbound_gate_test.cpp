// Nothing leaves the app without a grown-up, in the real scenes: every way out (the settings'
// links, the more-apps page and a link inside it, the painting screen's share button) opens
// the parental gate over the screen that asked, and only the right answer opens the one
// address or file, at once. The system browser and the share sheet are fakes that record.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "dialogs/parental_control.h"
#include "gallery/choose_image.h"
#include "painting/tools_control.h"
#include "painting/ui_control.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/system_services.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/disabled_button_feedback.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/web_view.h"
#include "session/link_sites.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

constexpr const char* kGate = "GateCanvas/ParentalControl";
constexpr const char* kContactSite = "https://contact.test";
constexpr const char* kAppSite = "https://app.test";

class RecordingOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

// A native web view that shows nothing: only its links that leave the page matter here.
class FakeWebViewBackend : public WebViewBackend {
 public:
  void Show(const std::string&, bool, WebViewEdge, float) override {}
  void Hide(bool, WebViewEdge, float) override {}
  void SetUrl(const std::string&) override {}
};

class RecordingShareSheet : public ShareSheet {
 public:
  void Share(const std::string&, const std::string&, const std::string&,
             const std::string& file_path) override {
    shared.push_back(file_path);
  }
  std::vector<std::string> shared;
};

// The app with its link sites named, and the fakes installed for as long as it runs.
class Outbound {
 public:
  Outbound(const char* scene, interfaceType level = interfaceType::complex,
           bool seenZoomTutorial = true)
      : app(Start(scene, level, seenZoomTutorial)) {
    app.engine().services().urls = &opener;
    app.engine().services().share = &sheet;
  }
  ~Outbound() {
    app.engine().services().urls = nullptr;
    app.engine().services().share = nullptr;
  }
  static AppDriver::Options Start(const char* scene, interfaceType level, bool seenZoomTutorial) {
    AppDriver::Options o;
    o.links = {kContactSite, kAppSite};
    o.settings.hasSettedAge = true;
    o.settings.currentInterfaceType = level;
    o.paint.currentSelectedImage = "trelvo00";
    o.settings.hasSeenZoomTutorial = seenZoomTutorial;
    o.scene = scene;
    return o;
  }

  ParentalControl* gate() { return app.Get<ParentalControl>(kGate); }
  bool GateOpen() { return gate()->gameObject()->activeInHierarchy(); }
  size_t Calls() const { return opener.opened.size() + sheet.shared.size(); }
  void Type(const std::vector<int>& digits) {
    for (int d : digits)
      app.ClickObject(std::string(kGate) + "/Panel/Box/ButtonNumber" + std::to_string(d + 1));
  }
  void Right() { Type(std::vector<int>(gate()->password)); }
  // The right digits in the wrong order, then the 2 s until a new number is drawn.
  void Wrong() {
    const std::vector<int> p = gate()->password;
    Type({p[2], p[1], p[0]});
    app.Seconds(2.1);
  }
  void Close() { app.ClickObject(std::string(kGate) + "/Panel/CloseButton"); }

  AppDriver app;
  RecordingOpener opener;
  RecordingShareSheet sheet;
};

// One way out: where it lives, how to reach it, how to take it, and what it must open.
struct WayOut {
  const char* name;
  const char* scene;
  std::function<void(Outbound&)> reach;  // brings the screen that offers it
  std::function<void(Outbound&)> take;   // the child's tap (or the page's link)
  // The screen that asked, as it must stay while the gate is over it.
  std::function<std::string(Outbound&)> screen;
  std::string address;  // the address opened; empty: the shared screenshot
  interfaceType level = interfaceType::complex;
};

void Tab(Outbound& o, const char* button) {
  o.app.ClickObject(std::string("Canvas/TabBar/") + button);
  o.app.Seconds(0.5);  // the web view's transition
}

std::string GalleryScreen(Outbound& o) {
  auto* gallery = o.app.Get<ChooseImage>("Gallery");
  return "tab " + std::to_string(gallery->currentSelectedCategory) +
         (o.app.Find("Canvas/ConfigArea/ConfigMenu")->activeSelf() ? " settings" : "") +
         (gallery->refWebView->isVisible() ? " web" : "");
}

std::string PaintScreen(Outbound& o) {
  return o.app.Get<uiControl>("uiControl")->phase +
         (o.app.Find("DialogCanvas/AlertModal")->activeSelf() ? " dialog" : "");
}

std::vector<WayOut> WaysOut() {
  auto settings = [](Outbound& o) { Tab(o, "ConfigButton"); };
  auto moreApps = [](Outbound& o) { Tab(o, "MoreAppsButton"); };
  auto tap = [](const char* path) { return [path](Outbound& o) { o.app.ClickObject(path); }; };
  const std::string app = kAppSite;
  std::vector<WayOut> ways = {
      {"contact", "ChooseImage", settings, tap("Canvas/ConfigArea/ConfigMenu/ContactButton"),
       GalleryScreen, std::string(kContactSite) + "/contato"},
      {"privacy", "ChooseImage", settings, tap("Canvas/ConfigArea/ConfigMenu/PrivacyButton"),
       GalleryScreen, app + "/politicadeprivacidade/"},
      {"terms", "ChooseImage", settings, tap("Canvas/ConfigArea/ConfigMenu/TermsButton"),
       GalleryScreen, app + "/app/quorvel/termosdeuso/"},
      {"more apps in the browser", "ChooseImage", moreApps,
       tap("Canvas/WebViewMenu/WebView/WebViewPanel/OpenButton"), GalleryScreen, app + "/apps/"},
      // What a native web view does with a link of the page that leads out of it.
      {"a link inside the more-apps page", "ChooseImage", moreApps,
       [](Outbound& o) {
         FakeWebViewBackend backend;
         o.app.engine().services().webView = &backend;
         o.app.Get<WebView>("Canvas/WebViewMenu/WebView")->Show(false, WebViewEdge::kNone, 0);
         backend.LinkLeavesPage("https://store.test/app?id=7");
         o.app.engine().services().webView = nullptr;
       },
       GalleryScreen, "https://store.test/app?id=7"},
  };
  // The share button at every level, the simplest included.
  for (auto [name, level] : {std::pair{"share at the simplest level", interfaceType::simplest},
                             std::pair{"share at the simple level", interfaceType::simple},
                             std::pair{"share at the medium level", interfaceType::medium},
                             std::pair{"share at the complex level", interfaceType::complex}}) {
    ways.push_back({name, "Paint", [](Outbound&) {}, tap("Canvas/TopBar/ShareButton"), PaintScreen,
                    "", level});
  }
  return ways;
}

TEST(OutboundGateE2E, EveryWayOutOpensOnlyAfterTheRightAnswerAtTheGate) {
  for (const WayOut& way : WaysOut()) {
    SCOPED_TRACE(way.name);
    Outbound o(way.scene, way.level);
    ASSERT_TRUE(o.app.ok());
    way.reach(o);
    const std::string screen = way.screen(o);
    ASSERT_FALSE(o.GateOpen());

    // A tap opens nothing, only the gate, over the screen that asked.
    way.take(o);
    o.app.Frames(2);
    EXPECT_EQ(o.Calls(), 0u) << "left the app without the gate";
    ASSERT_TRUE(o.GateOpen());
    EXPECT_EQ(way.screen(o), screen);

    // A wrong answer opens nothing; the gate stays for another try.
    o.Wrong();
    EXPECT_EQ(o.Calls(), 0u);
    EXPECT_TRUE(o.GateOpen());

    // Closing opens nothing.
    o.Close();
    o.app.Frames(2);
    EXPECT_FALSE(o.GateOpen());
    EXPECT_EQ(o.Calls(), 0u);
    EXPECT_EQ(way.screen(o), screen);

    // Back closes the gate as its close button does, and goes no further.
    way.take(o);
    ASSERT_TRUE(o.GateOpen());
    o.app.PressKey(Key::kBack);
    EXPECT_FALSE(o.GateOpen()) << "Back did not close the gate";
    EXPECT_EQ(o.Calls(), 0u);
    EXPECT_EQ(way.screen(o), screen) << "the Back that closed the gate reached the screen";
    o.app.Frames(2);

    // The right answer opens exactly the one address or file, at once.
    way.take(o);
    ASSERT_TRUE(o.GateOpen());
    o.Right();
    EXPECT_FALSE(o.GateOpen());
    if (way.address.empty()) {
      EXPECT_TRUE(o.opener.opened.empty());
      ASSERT_EQ(o.sheet.shared.size(), 1u);
      EXPECT_EQ(o.sheet.shared[0], o.app.app().dataFolder().PathOf("screenshoot.png"));
    } else {
      EXPECT_TRUE(o.sheet.shared.empty());
      EXPECT_EQ(o.opener.opened, std::vector<std::string>{way.address});
    }
    o.app.Frames(30);
    EXPECT_EQ(o.Calls(), 1u) << "one answer, one way out";
  }
}

// While the gate is open nothing behind it moves: no tab change, no scroll in the gallery; no
// paint, no zoom, no Back question on the painting screen.
TEST(OutboundGateE2E, TheOpenGateBlocksEverythingBehindIt) {
  {
    Outbound o("ChooseImage");
    ASSERT_TRUE(o.app.ok());
    Tab(o, "ConfigButton");
    o.app.ClickObject("Canvas/ConfigArea/ConfigMenu/TermsButton");
    ASSERT_TRUE(o.GateOpen());
    const std::string screen = GalleryScreen(o);
    // The tab bar lies outside the gate's panel, under its backdrop.
    for (const char* tab : {"ArtsButton", "StudioButton", "MoreAppsButton"})
      o.app.ClickObject(std::string("Canvas/TabBar/") + tab);
    o.app.Drag({270, 800}, {270, 300}, 10);
    o.app.Scroll(-3);
    EXPECT_EQ(GalleryScreen(o), screen);
    EXPECT_TRUE(o.GateOpen());
    EXPECT_EQ(o.Calls(), 0u);
  }
  {
    Outbound o("Paint");
    ASSERT_TRUE(o.app.ok());
    auto* colour = o.app.Get<SpriteRenderer>("Picture/ColourLayer");
    auto layer = [&] { return AppDriver::TexturePixels(*colour->sprite()->texture); };
    o.app.ClickObject("Canvas/TopBar/ShareButton");
    ASSERT_TRUE(o.GateOpen());
    const std::vector<Rgba32> before = layer();
    Camera* camera = Camera::main(o.app.engine());
    const float size = camera->orthographicSize();
    // Presses and strokes over the picture around the gate's panel.
    for (float y : {140.0f, 820.0f}) {
      o.app.Click({100, y});
      o.app.Drag({60, y}, {480, y}, 10);
    }
    o.app.Scroll(3);
    o.app.Pinch({270, 480}, 100, 300);
    EXPECT_TRUE(layer() == before) << "painted behind the gate";
    EXPECT_FLOAT_EQ(camera->orthographicSize(), size) << "zoomed behind the gate";
    EXPECT_EQ(PaintScreen(o), "painting");
    EXPECT_TRUE(o.GateOpen());
    // Closed: the press that closes it paints nothing either.
    o.Close();
    o.app.Frames(2);
    EXPECT_TRUE(layer() == before);
    EXPECT_EQ(o.Calls(), 0u);
  }
}

// A build that names no site shows none of the settings' links and offers no way from the
// more-apps page to the browser, rather than opening a placeholder.
TEST(OutboundGateE2E, WithoutLinkSitesNoLinkIsOffered) {
  Outbound o("ChooseImage");
  o.app.context().links = {};
  ASSERT_TRUE(o.app.LoadScene("ChooseImage"));
  o.app.Frames(2);
  Tab(o, "ConfigButton");
  for (const char* link : {"ContactButton", "PrivacyButton", "TermsButton"}) {
    GameObject* button = o.app.Find(std::string("Canvas/ConfigArea/ConfigMenu/") + link);
    ASSERT_NE(button, nullptr) << link;
    EXPECT_FALSE(button->activeSelf()) << link;
  }
  EXPECT_TRUE(o.app.Find("Canvas/ConfigArea/ConfigMenu/CreditsButton")->activeSelf());
  Tab(o, "MoreAppsButton");
  EXPECT_FALSE(o.app.Find("Canvas/WebViewMenu/WebView/WebViewPanel/OpenButton")->activeSelf());
  EXPECT_EQ(o.Calls(), 0u);
}

// The number in words stands on one line inside the gate's panel for the widest numbers (the
// two longest names and any third), on a phone and on a 3:4 tablet.
TEST(OutboundGateE2E, TheGateShowsTheWidestNumbersOnOneLineInsideItsPanel) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{768, 1024}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    AppDriver::Options options;
    options.settings.hasSettedAge = true;
    options.scene = "ChooseImage";
    options.width = w;
    options.height = h;
    AppDriver app(options);
    ASSERT_TRUE(app.ok());
    auto* gate = app.Get<ParentalControl>(kGate);
    gate->ActivateParentalControl(gate->gameObject(), "Nothing", "");
    app.Frames(1);
    Text* words = gate->passwordField;
    const RectF panel = app.Get<RectTransform>(std::string(kGate) + "/Panel")->ScreenRect();
    const float oneLine = words->fontSize * 2 * (panel.w / 320);  // under two lines
    for (int third = 0; third < 9; ++third) {
      if (third == 3 || third == 4) continue;  // "QUATRO" and "CINCO"
      gate->password = {3, 4, third};
      words->text = gate->numbersNames[3] + " " + gate->numbersNames[4] + " " +
                    gate->numbersNames[static_cast<size_t>(third)] + " ";
      app.Frames(1);
      SCOPED_TRACE(words->text);
      ASSERT_NE(words->renderedTexture(), nullptr);
      EXPECT_LE(static_cast<float>(words->renderedTexture()->width()), panel.w - 16);
      EXPECT_LE(static_cast<float>(words->renderedTexture()->height()), oneLine)
          << "broke into lines";
    }
    gate->OnPressClose();
  }
}

// While the painting screen is locked the share button is off, as the exit button is, and
// looks it the same way (the greyed tint and the padlock; a tap gets the soft "no" and opens
// nothing); the right answer at the unlock gate turns both on again.
TEST(OutboundGateE2E, TheLockSwitchesTheShareButtonOffWithTheExitButton) {
  Outbound o("Paint", interfaceType::simplest);
  ASSERT_TRUE(o.app.ok());
  const std::vector<std::string> waysOut = {"Canvas/TopBar/ShareButton",
                                            "Canvas/TopBar/ExitButton"};
  auto* no = o.app.Get<AudioSource>("Sounds/Error");
  ASSERT_NE(no, nullptr);
  o.app.ClickObject("Canvas/TopBar/LockButton");
  o.app.Frames(1);
  for (const std::string& path : waysOut) {
    SCOPED_TRACE(path);
    auto* look = o.app.Get<DisabledButtonFeedback>(path);
    ASSERT_NE(look, nullptr);
    EXPECT_FALSE(o.app.Get<Button>(path)->enabled());
    EXPECT_FALSE(look->IsLive());
    EXPECT_EQ(o.app.Get<Image>(path)->color, look->disabledTint);
    EXPECT_TRUE(o.app.Find(path + "/Padlock")->activeInHierarchy());
  }
  const int noBefore = no->playCount();
  o.app.ClickObject("Canvas/TopBar/ShareButton");
  EXPECT_EQ(no->playCount() - noBefore, 1) << "the locked share button's tap was not answered";
  EXPECT_FALSE(o.GateOpen()) << "the locked share button still asks";
  o.app.Frames(5);
  EXPECT_EQ(o.Calls(), 0u);

  o.app.ClickObject("Canvas/TopBar/UnlockButton");
  o.Right();
  o.app.Frames(1);
  for (const std::string& path : waysOut) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(o.app.Get<Button>(path)->enabled());
    EXPECT_TRUE(o.app.Get<DisabledButtonFeedback>(path)->IsLive());
    EXPECT_EQ(o.app.Get<Image>(path)->color, Rgba(1, 1, 1, 1));
    EXPECT_FALSE(o.app.Find(path + "/Padlock")->activeInHierarchy());
  }
  o.app.ClickObject("Canvas/TopBar/ShareButton");
  EXPECT_TRUE(o.GateOpen());
}

// Every button of the gallery and of the painting screen at every level, pressed as a child
// would reach it, the gate answered wrongly and closed whenever it opens for a way out (the
// lock's gate is passed, so the walk goes on unlocked): nothing ever leaves the app. The walk
// goes on until a pass from a fresh scene finds no button it has not pressed, so a button
// added later is walked too and cannot slip past the gate.
class ButtonWalk {
 public:
  ButtonWalk(Outbound& o, const char* scene) : o_(o), scene_(scene) {}

  // Walks in passes from a fresh scene, alternating the order in which buttons are tried;
  // within a pass each button is pressed once, those never pressed before first. Stops when a
  // pass presses nothing new.
  void Run() {
    for (int pass = 0; pass < 8; ++pass) {
      if (!Fresh()) return;
      size_t before = covered_.size();
      std::set<std::string> this_pass;
      std::set<std::string> shown_before;   // the buttons offered before the last press
      std::map<std::string, int> appeared;  // the step at which each came into view
      for (int step = 0; step < 400; ++step) {
        if (o_.app.engine().scene()->name() != scene_ && !Fresh()) return;
        // First a button never pressed; else the one that came into view last (the way
        // deeper into the screen just opened), among those not pressed in this pass.
        std::string next, next_key;
        bool fresh = false;
        int latest = -1;
        std::set<std::string> shown;
        for (const auto& [key, path] : Buttons(pass % 2 == 1)) {
          seen_.insert(key + "\n" + path);
          shown.insert(key);
          if (!shown_before.count(key)) appeared[key] = step;
          if (this_pass.count(key) || fresh) continue;
          if (!covered_.count(key)) {
            fresh = true;
          } else if (appeared[key] <= latest) {
            continue;
          }
          latest = appeared[key];
          next = path;
          next_key = key;
        }
        if (next.empty()) break;
        shown_before = std::move(shown);
        this_pass.insert(next_key);
        covered_.insert(next_key);
        if (!Press(next)) return;
      }
      if (covered_.size() == before) break;
    }
  }

  // Buttons that the screen offered at some step but the walk never pressed.
  std::vector<std::string> Missed() const {
    std::vector<std::string> missed;
    for (const std::string& seen : seen_) {
      const size_t cut = seen.find('\n');
      if (!covered_.count(seen.substr(0, cut))) missed.push_back(seen.substr(cut + 1));
    }
    return missed;
  }
  int gates() const { return gates_; }
  bool leaked() const { return leaked_; }
  size_t pressed() const { return covered_.size(); }

 private:
  bool Fresh() {
    if (!o_.app.LoadScene(scene_)) {
      ADD_FAILURE() << "could not load " << scene_;
      return false;
    }
    o_.app.Frames(2);
    return true;
  }

  // Presses one button and answers the gate it opens. Returns false (after one failure naming
  // the button) once something left the app, which ends the walk.
  bool Press(const std::string& path) {
    auto stayed = [&](const char* when) {
      if (o_.Calls() == 0) return true;
      ADD_FAILURE() << "left the app " << when << " " << path;
      leaked_ = true;
      return false;
    };
    o_.app.ClickObject(path);
    o_.app.Frames(2);
    if (!stayed("on pressing")) return false;
    if (o_.GateOpen()) {
      if (o_.gate()->funcionToCall == VEL_NAME(ToolsControl, Unlock)) {
        o_.Right();  // the lock's gate keeps the child in; passing it lets the walk go on
      } else {
        // A wrong answer the first time this button's gate opens; closed at once later.
        if (answered_.insert(path).second) {
          ++gates_;
          o_.Wrong();
        }
        o_.Close();
      }
      o_.app.Frames(2);
      if (!stayed("through the gate of")) return false;
    }
    o_.app.Frames(4);
    return stayed("a moment after pressing");
  }

  // Active, enabled buttons outside the gate that a press at their centre reaches (none an
  // overlay covers: a press there is the overlay's), topmost canvas first, so an overlay that
  // opens (a dialog, the help) is answered before the buttons it covers. Each is keyed by
  // where it sits and what it calls, so a row of alike entries (pictures, colours) counts once.
  std::vector<std::pair<std::string, std::string>> Buttons(bool reverse) {
    std::vector<std::pair<std::string, std::string>> out;
    const Input& in = o_.app.engine().input();
    const std::vector<UiNode> nodes = CollectUiNodes(
        *o_.app.engine().scene(),
        {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())});
    auto reached = [&](GameObject* g) {
      const RectF r = g->GetComponent<RectTransform>()->ScreenRect();
      for (GameObject* hit = RaycastUi(nodes, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}); hit;
           hit = hit->parent()) {
        if (hit == g) return true;
      }
      return false;
    };
    std::function<void(GameObject*)> visit = [&](GameObject* g) {
      if (!g->activeSelf()) return;
      const std::string path = g->Path();
      if (path.rfind("GateCanvas", 0) == 0) return;
      if (auto* b = g->GetComponent<Button>();
          b && b->enabled() && b->IsInteractable() && reached(g)) {
        std::string key = g->parent() ? g->parent()->Path() : "";
        for (const PersistentCall& c : b->onClick.persistentCalls) {
          key += "|" + c.method;
          // Alike entries differ by the object they pass; tabs and steppers by a number.
          if (!std::holds_alternative<GameObject*>(c.argument))
            key += ":" + detail::ArgAsString(c.argument);
        }
        if (b->onClick.persistentCalls.empty() || b->onClick.listenerCount() > 0)
          key += "|listeners";
        out.push_back({key, path});
      }
      const size_t n = g->childCount();
      for (size_t i = 0; i < n; ++i) visit(g->GetChild(reverse ? n - 1 - i : i));
    };
    std::vector<GameObject*> roots;
    for (const auto& root : o_.app.engine().scene()->roots()) roots.push_back(root.get());
    auto order = [](GameObject* g) {
      const Canvas* c = g->GetComponent<Canvas>();
      return c ? c->sortingOrder : -1;
    };
    std::stable_sort(roots.begin(), roots.end(),
                     [&](GameObject* a, GameObject* b) { return order(a) > order(b); });
    for (GameObject* root : roots) visit(root);
    return out;
  }

  Outbound& o_;
  std::string scene_;
  std::set<std::string> covered_;
  std::set<std::string> seen_;  // every button offered at some step
  std::set<std::string> answered_;
  int gates_ = 0;
  bool leaked_ = false;
};

struct Walk {
  const char* scene;
  interfaceType level;
  int minGates;  // ways out the walk must meet (each asks the gate)
  size_t minButtons;
};

void PrintTo(const Walk& walk, std::ostream* os) {
  *os << walk.scene << " at level " << static_cast<int>(walk.level);
}

class ButtonWalkE2E : public testing::TestWithParam<Walk> {};

TEST_P(ButtonWalkE2E, NoButtonLeavesTheAppWithoutTheGate) {
  const Walk& walk = GetParam();
  Outbound o(walk.scene, walk.level, /*seenZoomTutorial=*/false);  // its button too
  ASSERT_TRUE(o.app.ok());
  ButtonWalk w(o, walk.scene);
  w.Run();
  ASSERT_FALSE(w.leaked());
  for (const std::string& path : w.Missed()) ADD_FAILURE() << "never pressed: " << path;
  EXPECT_GE(w.pressed(), walk.minButtons);
  EXPECT_GE(w.gates(), walk.minGates) << "the ways out ask the gate";
  EXPECT_EQ(o.Calls(), 0u);
}

// The gallery: three settings links and the more-apps page's way out; the painting screen:
// the share button.
INSTANTIATE_TEST_SUITE_P(EveryScreenAndLevel, ButtonWalkE2E,
                         testing::Values(Walk{"ChooseImage", interfaceType::simplest, 4, 30},
                                         Walk{"ChooseImage", interfaceType::simple, 4, 30},
                                         Walk{"ChooseImage", interfaceType::medium, 4, 30},
                                         Walk{"ChooseImage", interfaceType::complex, 4, 30},
                                         Walk{"Paint", interfaceType::simplest, 1, 8},
                                         Walk{"Paint", interfaceType::simple, 1, 8},
                                         Walk{"Paint", interfaceType::medium, 1, 8},
                                         Walk{"Paint", interfaceType::complex, 1, 8}),
                         [](const testing::TestParamInfo<Walk>& info) {
                           return std::string(info.param.scene) + "Level" +
                                  std::to_string(static_cast<int>(info.param.level));
                         });

}  // namespace
}  // namespace vel
