/*
 * Checks the app state kept in static members of Gamevars: its defaults after a reset and its
 * survival of a scene change. Because the statics belong to the process and not to a scene or a
 * test, whatever one test writes is visible to the next until ResetForNewProcess runs. The
 * remaining tests cover the age levels and preference keys, which use none of that state.
 */
#include "session/gamevars.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "session/pref_keys.h"
#include "session/tool_level.h"

namespace vel {
namespace {

TEST(Gamevars, ColdStartDefaults) {
  // These three are first set to the opposite of what is expected or to another level, so the
  // checks below fail if the reset leaves them alone.
  Gamevars::currentInterfaceType = interfaceType::simplest;
  Gamevars::hasVolume = false;
  Gamevars::hasSeenZoomTutorial = true;
  Gamevars::ResetForNewProcess();
  EXPECT_EQ(Gamevars::currentInterfaceType, interfaceType::complex);
  EXPECT_EQ(Gamevars::currentSelectedImage, "trelvo00");
  EXPECT_EQ(Gamevars::numberOfImagesSaved, 0);
  EXPECT_EQ(Gamevars::bitesImageLoaded, nullptr);
  EXPECT_FALSE(Gamevars::isLoadingImage);
  EXPECT_EQ(Gamevars::currentImageLoaded, 0);
  EXPECT_FALSE(Gamevars::hasSettedAge);
  EXPECT_TRUE(Gamevars::hasVolume);
  EXPECT_FALSE(Gamevars::is3_4);
  EXPECT_FALSE(Gamevars::hasSeenWebView);
  EXPECT_FALSE(Gamevars::isReloadingGallery);
  EXPECT_FALSE(Gamevars::hasSeenZoomTutorial);
}

// A component that changes the app state while its scene is live and asks for the next scene.
class StateWriter : public ComponentOf<StateWriter> {
 public:
  // Writes the state before asking for the scene, and finds the engine through Engine::Current(),
  // so the component needs no link of its own.
  void Update() override {
    Gamevars::currentSelectedImage = "farm01cow";
    Gamevars::isReloadingGallery = true;
    Engine::Current().LoadScene("next");
  }
};

TEST(Gamevars, KeepsItsValuesAcrossASceneLoad) {
  // Starts from the defaults whatever ran earlier; the interface type check at the end depends on
  // it.
  Gamevars::ResetForNewProcess();
  Engine engine;
  engine.RegisterScene("first", [](Scene& s) { s.CreateRoot("w")->AddComponent<StateWriter>(); });
  engine.RegisterScene("next", [](Scene& s) { s.CreateRoot("n"); });
  engine.LoadScene("first");
  // A single step must run the writer's Update and also bring in the scene it requested.
  engine.Step();
  ASSERT_EQ(engine.scene()->name(), "next");
  EXPECT_EQ(Gamevars::currentSelectedImage, "farm01cow");
  EXPECT_TRUE(Gamevars::isReloadingGallery);
  EXPECT_EQ(Gamevars::currentInterfaceType, interfaceType::complex);
  // Clears the picture name and the gallery flag, which would otherwise carry over into later
  // tests of the same process.
  Gamevars::ResetForNewProcess();
}

TEST(ToolLevel, AgesMapToLevelsAndRepresentativeAges) {
  struct Case {
    int age;
    interfaceType level;
    int stored;
  };
  // Ages on each side of a boundary are listed, so moving a limit by one year fails a row: 7 is
  // still simple, 8 is medium.
  const Case cases[] = {{0, interfaceType::simplest, 2},  {2, interfaceType::simplest, 2},
                        {3, interfaceType::simple, 6},    {5, interfaceType::simple, 6},
                        {7, interfaceType::simple, 6},    {8, interfaceType::medium, 10},
                        {9, interfaceType::medium, 10},   {11, interfaceType::medium, 10},
                        {12, interfaceType::complex, 12}, {15, interfaceType::complex, 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(LevelForAge(c.age), c.level) << "age " << c.age;
    // The age is turned into a level first, so all ages of a level give one number: 0 and 2 both
    // give 2.
    EXPECT_EQ(RepresentativeAge(LevelForAge(c.age)), c.stored) << "age " << c.age;
  }
}

TEST(PrefKeys, NumberedKeysHaveNoSeparatorOrLeadingZeros) {
  EXPECT_EQ(prefkeys::PackageKey(3), "package3");
  EXPECT_EQ(prefkeys::OriginalImageKey(12), "originalImage12");
  // This key is a prefix of the one for 12, so numbered keys have to be compared whole.
  EXPECT_EQ(prefkeys::OriginalImageKey(1), "originalImage1");
}

}  // namespace
}  // namespace vel
