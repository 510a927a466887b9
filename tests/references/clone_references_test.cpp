// Every reference a component holds is re-pointed when its object is copied (Instantiate).
//
// Each screen the app builds is copied whole (every root at once, as one subtree) once it is
// live, and the copy must hold no pointer into the original: a field missing from a
// component's RemapReferences, a container of references left as it was, or a callback that
// captured an object of the scene all show up as a stray reference (stray_references.h), named
// by the component that holds it and the original it points at. The first tests show that the
// check finds each of those in a small tree of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/storage/png_codec.h"
#include "store/saved_pictures.h"
#include "tests/references/stray_references.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

// --- the check on a tree of its own ---

struct Peer : ComponentOf<Peer> {};

struct Remapped : ComponentOf<Remapped> {
  Peer* peer = nullptr;
  Peer* forgotten = nullptr;       // not in RemapReferences
  std::vector<GameObject*> list;   // not in RemapReferences
  std::function<void()> callback;  // captures the peer
  Peer* outside = nullptr;         // leads out of the copied tree: stays
  bool remapForgotten = false, remapList = false;
  void RemapReferences(const CloneMap& map) override {
    map.Remap(peer);
    if (remapForgotten) map.Remap(forgotten);
    if (remapList)
      for (GameObject*& o : list) map.Remap(o);
  }
};

struct SmallTree {
  SmallTree() {
    holder = root->AddComponent<Remapped>();
    GameObject* child = root->AddChild("Child");
    peer = child->AddComponent<Peer>();
    holder->peer = peer;
    holder->outside = outsidePeer;
  }
  std::vector<StrayReference> Copy() {
    const std::vector<const GameObject*> originals{root.get()};
    copies = Engine::CopyDetached(originals);
    return FindStrayReferences(originals, copies);
  }
  std::unique_ptr<GameObject> root = std::make_unique<GameObject>("Root");
  std::unique_ptr<GameObject> elsewhere = std::make_unique<GameObject>("Elsewhere");
  Peer* outsidePeer = elsewhere->AddComponent<Peer>();
  Remapped* holder = nullptr;
  Peer* peer = nullptr;
  std::vector<std::unique_ptr<GameObject>> copies;
};

std::string List(const std::vector<StrayReference>& found) {
  std::string s;
  for (const StrayReference& f : found) s += "\n  " + Describe(f);
  return s;
}

TEST(StrayReferences, ACopyWithEveryReferenceRepointedHasNone) {
  SmallTree t;
  t.holder->forgotten = t.peer;
  t.holder->remapForgotten = true;
  t.holder->list = {t.root->Find("Child")};
  t.holder->remapList = true;
  const std::vector<StrayReference> found = t.Copy();
  EXPECT_TRUE(found.empty()) << List(found);
  auto* copy = t.copies[0]->GetComponent<Remapped>();
  EXPECT_EQ(copy->peer, t.copies[0]->Find("Child")->GetComponent<Peer>());
  EXPECT_EQ(copy->outside, t.outsidePeer) << "a reference out of the tree stays";
}

TEST(StrayReferences, FindsAForgottenFieldAListAndACapturingCallback) {
  struct Case {
    const char* what;
    std::function<void(SmallTree&)> plant;
    int depth;
    const char* target = "(anonymous namespace)::Peer on 'Root/Child'";
  };
  const std::vector<Case> cases = {
      {"a field missing from RemapReferences", [](SmallTree& t) { t.holder->forgotten = t.peer; },
       0},
      {"a list of references left as it was",
       [](SmallTree& t) { t.holder->list = {t.root->Find("Child")}; }, 1, "object 'Root/Child'"},
      {"a callback that captured a scene object",
       [](SmallTree& t) {
         Peer* p = t.peer;
         t.holder->callback = [p] { (void)p; };
       },
       0},
      {"a callback whose captures live on the heap",
       [](SmallTree& t) {
         Peer* p = t.peer;
         std::string big(64, 'x');
         t.holder->callback = [p, big] { (void)p; };
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmallTree t;
    c.plant(t);
    const std::vector<StrayReference> found = t.Copy();
    ASSERT_EQ(found.size(), 1u) << List(found);
    EXPECT_EQ(found[0].holder, "(anonymous namespace)::Remapped on 'Root'");
    EXPECT_EQ(found[0].target, c.target);
    EXPECT_EQ(found[0].depth, c.depth);
  }
}

// --- every screen of the app ---

struct Screen {
  const char* name;
  std::function<void(AppDriver::Options&)> settings;  // before the app starts
  std::function<void(AppDriver&)> open = nullptr;     // once it runs
};

void SaveTwoPictures(AppDriver& app) {
  std::vector<Rgba32> px(64 * 80, Rgba32{230, 40, 40, 255});
  const std::vector<uint8_t> png = EncodePngRgba(px, 64, 80);
  ASSERT_TRUE(app.context().services.pictures->SaveNew(png, "farm01cow"));
  ASSERT_TRUE(app.context().services.pictures->SaveNew(png, "trelvo00"));
  app.settings().isReloadingGallery = true;  // opens on My Studio, with its thumbnails
  ASSERT_TRUE(app.LoadScene("ChooseImage"));
}

void PaintAt(AppDriver::Options& o, interfaceType level) {
  o.settings.currentInterfaceType = level;
  o.paint = PaintRequest::NewPicture("trelvo00");
  o.settings.hasSeenZoomTutorial = true;
}

void OpenPaintMenus(AppDriver& app) {
  app.ClickObject("Canvas/BottomBar/ChooseColorButton");  // the colour row, built at run time
  app.Seconds(0.6);
}

// The Back question open: the dialog holds the object its answers go to.
void AskBack(AppDriver& app) {
  OpenPaintMenus(app);
  app.ClickObject("Canvas/TopBar/ExitButton");
  app.Seconds(0.6);
  ASSERT_TRUE(app.Find("DialogCanvas/AlertModal")->activeInHierarchy());
}

std::vector<Screen> Screens() {
  return {
      {"UiTest", [](AppDriver::Options&) {}},
      {"Intro", [](AppDriver::Options&) {}},
      {"ChooseImage", [](AppDriver::Options&) {}},  // the age question first
      {"ChooseImage", [](AppDriver::Options& o) { o.settings.hasSettedAge = true; }},
      {"UiTest", [](AppDriver::Options& o) { o.settings.hasSettedAge = true; }, SaveTwoPictures},
      {"Paint", [](AppDriver::Options& o) { PaintAt(o, interfaceType::simplest); }, OpenPaintMenus},
      {"Paint", [](AppDriver::Options& o) { PaintAt(o, interfaceType::simple); }, OpenPaintMenus},
      {"Paint", [](AppDriver::Options& o) { PaintAt(o, interfaceType::medium); }, OpenPaintMenus},
      {"Paint", [](AppDriver::Options& o) { PaintAt(o, interfaceType::complex); }, OpenPaintMenus},
      {"Paint", [](AppDriver::Options& o) { PaintAt(o, interfaceType::complex); }, AskBack},
  };
}

TEST(CloneReferences, ACopyOfEveryScreenPointsOnlyIntoItself) {
  std::set<std::string> types;
  for (const Screen& s : Screens()) {
    AppDriver::Options o;  // a new process: a fresh context
    o.scene = s.name;
    s.settings(o);
    AppDriver app(o);
    ASSERT_TRUE(app.ok());
    if (s.open) s.open(app);
    app.Frames(3);
    const std::string screen = app.scene().name();
    SCOPED_TRACE(screen);

    std::vector<const GameObject*> roots;
    for (const auto& r : app.scene().roots()) roots.push_back(r.get());
    app.scene().ForEachObject([&](GameObject* g) {
      for (const auto& c : g->components()) {
        const std::string d = Describe(*c);
        types.insert(d.substr(0, d.find(" on '")));
      }
    });
    const std::vector<std::unique_ptr<GameObject>> copies = Engine::CopyDetached(roots);
    const std::vector<StrayReference> found = FindStrayReferences(roots, copies);
    EXPECT_TRUE(found.empty()) << found.size() << " stray references in a copy of " << screen << ":"
                               << List(found);
  }
  // The screens hold the app's components: a list shorter than this has lost a screen.
  std::printf("component types copied: %zu\n", types.size());
  EXPECT_GE(types.size(), 40u);
}

}  // namespace
}  // namespace vel
