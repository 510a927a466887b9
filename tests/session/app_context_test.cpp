/*
 * Checks that the app's state lives in a context owned outside the engine, so it outlasts any one
 * scene. Scenes are registered as builder functions, and a component given the context through
 * SetContext changes it from Update and asks for the next scene. The tests then read the same
 * context object from outside. Two table-like tests at the end cover the mapping of ages to tool
 * levels and the spelling of numbered preference keys, and need no engine.
 */
#include "session/app_context.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "session/pref_keys.h"
#include "session/tool_level.h"

namespace vel {
namespace {

TEST(AppContext, AFreshContextHasTheColdStartDefaults) {
  const AppContext ctx;
  const Settings& s = ctx.settings;
  EXPECT_EQ(s.currentInterfaceType, interfaceType::complex);
  EXPECT_FALSE(s.hasSettedAge);
  EXPECT_TRUE(s.hasVolume);
  EXPECT_FALSE(s.is3_4);
  EXPECT_FALSE(s.hasSeenWebView);
  EXPECT_FALSE(s.isReloadingGallery);
  EXPECT_FALSE(s.toldFolderInUse);
  EXPECT_FALSE(s.hasSeenZoomTutorial);
  EXPECT_TRUE(s.picturesAreKept);
  EXPECT_FALSE(s.hasToldPicturesAreNotKept);
  EXPECT_EQ(ctx.paint.currentSelectedImage, "trelvo00");
  EXPECT_FALSE(ctx.paint.isLoadingImage());
  EXPECT_EQ(ctx.paint.bitesImageLoaded, nullptr);
  EXPECT_EQ(ctx.paint.draftLayerLoaded, nullptr);
  EXPECT_FALSE(ctx.pendingDraft);
  // The context does not create its services: the pointers start null, and the tests below set the
  // engine themselves before a component uses it.
  EXPECT_EQ(ctx.services.engine, nullptr);
  EXPECT_EQ(ctx.services.prefs, nullptr);
}

// A component that changes the settings while its scene is live and opens the painting screen.
class StateWriter : public ComponentOf<StateWriter>, public ContextLink {
 public:
  // Needs SetContext to have been called. The picture's name, number and bytes travel in the
  // request, which OpenPaintScreen puts into the context before the paint scene is built.
  void Update() override {
    ctx().settings.isReloadingGallery = true;
    OpenPaintScreen(ctx(), PaintRequest::SavedPicture("farm01cow", 3, bytes));
  }
  // The arguments select the count constructor: four bytes of value 7, not the two bytes 4 and 7.
  // The size check below relies on it.
  PngBytes bytes = std::make_shared<const std::vector<uint8_t>>(4, 7);
};

TEST(AppContext, OutlivesSceneLoadsAndASceneChangeCarriesItsRequest) {
  // Declared before the engine and so destroyed after it, which keeps the context alive for as
  // long as scene components can refer to it.
  AppContext ctx;
  Engine engine;
  ctx.services.engine = &engine;
  engine.RegisterScene("first", [&ctx](Scene& s) {
    s.CreateRoot("w")->AddComponent<StateWriter>()->SetContext(ctx);
  });
  std::string opened;
  engine.RegisterScene(AppContext::kPaintScene, [&](Scene& s) {
    // Copied inside the builder, because a check after the step could not tell whether the request
    // was there in time.
    opened = ctx.paint.currentSelectedImage;
    s.CreateRoot("n");
  });
  engine.LoadScene("first");
  // One step has to cover both the writer's Update and the change to the paint scene it asks for.
  engine.Step();
  ASSERT_EQ(engine.scene()->name(), AppContext::kPaintScene);
  EXPECT_EQ(opened, "farm01cow") << "the request is in place when the scene builds";
  EXPECT_TRUE(ctx.paint.isLoadingImage());
  EXPECT_EQ(ctx.paint.currentImageLoaded, 3);
  ASSERT_TRUE(ctx.paint.bitesImageLoaded);
  EXPECT_EQ(ctx.paint.bitesImageLoaded->size(), 4u);
  EXPECT_TRUE(ctx.settings.isReloadingGallery);
  EXPECT_EQ(ctx.settings.currentInterfaceType, interfaceType::complex) << "untouched";
}

TEST(AppContext, AClonedComponentSharesTheContext) {
  AppContext ctx;
  Engine engine;
  StateWriter* original = nullptr;
  engine.RegisterScene("first", [&](Scene& s) {
    original = s.CreateRoot("w")->AddComponent<StateWriter>();
    original->SetContext(ctx);
    // An enabled writer would open the paint scene during the step, and the scene that owns
    // `original` would be replaced before it is copied.
    original->SetEnabled(false);
  });
  engine.LoadScene("first");
  engine.Step();
  ASSERT_TRUE(original);
  GameObject* copied = engine.Instantiate(*original->gameObject(), nullptr);
  StateWriter* copy = copied ? copied->GetComponent<StateWriter>() : nullptr;
  ASSERT_TRUE(copy);
  ASSERT_NE(copy, original);
  ASSERT_TRUE(copy->hasContext());
  // Compares addresses, not values: the copy must be linked to this very context, not to a
  // duplicate with equal settings.
  EXPECT_EQ(&copy->ctx(), &ctx);
}

TEST(ToolLevel, AgesMapToLevelsAndRepresentativeAges) {
  struct Case {
    int age;
    interfaceType level;
    int stored;
  };
  // The rows sit on both sides of each boundary: 2 and 3, 7 and 8, 11 and 12.
  const Case cases[] = {{0, interfaceType::simplest, 2},  {2, interfaceType::simplest, 2},
                        {3, interfaceType::simple, 6},    {5, interfaceType::simple, 6},
                        {7, interfaceType::simple, 6},    {8, interfaceType::medium, 10},
                        {9, interfaceType::medium, 10},   {11, interfaceType::medium, 10},
                        {12, interfaceType::complex, 12}, {15, interfaceType::complex, 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(LevelForAge(c.age), c.level) << "age " << c.age;
    // The exact age is lost on the way through the level: 5 becomes simple and comes back as 6, 15
    // becomes complex and comes back as 12.
    EXPECT_EQ(RepresentativeAge(LevelForAge(c.age)), c.stored) << "age " << c.age;
  }
}

TEST(PrefKeys, NumberedKeysHaveNoSeparatorOrLeadingZeros) {
  EXPECT_EQ(prefkeys::PackageKey(3), "package3");
  EXPECT_EQ(prefkeys::OriginalImageKey(12), "originalImage12");
  EXPECT_EQ(prefkeys::OriginalImageKey(1), "originalImage1");
}

}  // namespace
}  // namespace vel
