// The intro: 7.5 s of title animation, 3 s of intro screen, then the loading indicator and the
// gallery scene; taps and the Back key do not shorten it.
#include "intro/control_intro.h"

#include <gtest/gtest.h>

#include "intro/intro_title.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace vel {
namespace {

class ControlIntroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.RegisterScene("Intro", [this](Scene& s) {
      video = s.CreateRoot("Video");
      intro = s.CreateRoot("Intro");
      loading = s.CreateRoot("Loading");
      intro->SetActive(false);
      loading->SetActive(false);
      auto* c = s.CreateRoot("ControlIntro")->AddComponent<ControlIntro>();
      c->SetContext(ctx);
      c->videoObject = video;
      c->intro = intro;
      c->loading = loading;
    });
    engine.RegisterScene("ChooseImage", [](Scene& s) { s.CreateRoot("Gallery"); });
    engine.LoadScene("Intro");
    engine.Step();  // frame 0, time 0: the controller starts
  }
  bool InGallery() const { return engine.scene() && engine.scene()->name() == "ChooseImage"; }

  AppContext ctx;  // no draft waits
  Engine engine;
  GameObject* video = nullptr;
  GameObject* intro = nullptr;
  GameObject* loading = nullptr;
};

TEST_F(ControlIntroTest, VideoThenIntroScreenThenTheGalleryAtTenAndAHalfSeconds) {
  // Up to just before 7.5 s the video shows.
  while (engine.time() + engine.deltaTime() < 7.5 - 1e-6) engine.Step();
  EXPECT_TRUE(video->activeSelf());
  EXPECT_FALSE(intro->activeSelf());
  engine.Step();
  EXPECT_FALSE(video->activeSelf());
  EXPECT_TRUE(intro->activeSelf());
  EXPECT_FALSE(loading->activeSelf());

  int framesToGallery = 0;
  while (!engine.isLoadingScene() && !InGallery() && framesToGallery < 400) {
    engine.Step();
    ++framesToGallery;
  }
  // 3 s at 60 Hz after EndVideo, give or take the frame the call lands in.
  EXPECT_NEAR(framesToGallery, 180, 1);
  EXPECT_NEAR(engine.time(), 10.5, 2.0 / 60);
}

TEST_F(ControlIntroTest, TapsAndTheBackKeyDoNotShortenIt) {
  Input& in = engine.input();
  int frame = 0;
  while (!InGallery() && frame < 1000) {
    if (frame % 20 == 0) {
      in.PushKey(Key::kBack, true);
      in.PushPointerButton(true, {100, 100});
    } else if (frame % 20 == 10) {
      in.PushKey(Key::kBack, false);
      in.PushPointerButton(false, {100, 100});
    }
    engine.Step();
    ++frame;
  }
  ASSERT_TRUE(InGallery());
  EXPECT_GE(engine.time(), 10.5 - 1e-6);
  EXPECT_LE(engine.time(), 10.5 + 3.0 / 60);
}

TEST(IntroTitleTest, LettersFallAndLandWithOneHopAndSplashesPop) {
  EXPECT_FLOAT_EQ(IntroTitle::DropOffset(-1), IntroTitle::kDropHeight);
  EXPECT_FLOAT_EQ(IntroTitle::DropOffset(IntroTitle::kDropSeconds), 0);
  // Falling: the offset only shrinks until the landing.
  float last = IntroTitle::kDropHeight;
  for (float t = 0.01f; t < IntroTitle::kDropSeconds * 0.7f; t += 0.02f) {
    const float o = IntroTitle::DropOffset(t);
    EXPECT_LE(o, last);
    last = o;
  }
  EXPECT_GT(IntroTitle::DropOffset(IntroTitle::kDropSeconds * 0.85f), 0);  // the hop
  EXPECT_FLOAT_EQ(IntroTitle::PopScale(0), 0);
  EXPECT_GT(IntroTitle::PopScale(IntroTitle::kPopSeconds * 0.7f), 1);  // a little overshoot
  EXPECT_FLOAT_EQ(IntroTitle::PopScale(IntroTitle::kPopSeconds), 1);
}

}  // namespace
}  // namespace vel
