// Frames on demand: the rule that says whether the next frame can differ, and the engine that
// feeds it (input, requested frames, timed calls, systems' pixels, scene changes) and keeps
// time right across a sleep.
#include "platform/engine/frame_need.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/engine.h"

namespace vel {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kForever = FrameNeed::kForever;

TEST(DecideNextFrame, TableOfSignals) {
  struct Case {
    const char* what;
    FrameSignals signals;
    FrameNeed expected;
  };
  auto with = [](auto set) {
    FrameSignals s;
    set(s);
    return s;
  };
  const Case cases[] = {
      {"nothing: sleep until an event", {}, {false, kForever}},
      {"input", with([](FrameSignals& s) { s.input = true; }), {true, 0}},
      {"a running animation", with([](FrameSignals& s) { s.requested = true; }), {true, 0}},
      {"a changed texture", with([](FrameSignals& s) { s.textureChanged = true; }), {true, 0}},
      {"a scene change", with([](FrameSignals& s) { s.sceneChanged = true; }), {true, 0}},
      {"a timer due within the frame",
       with([](FrameSignals& s) { s.untilDue = kFrame; }),
       {true, 0}},
      {"a timer already late", with([](FrameSignals& s) { s.untilDue = -0.2; }), {true, 0}},
      {"a timer due later: sleep until it",
       with([](FrameSignals& s) { s.untilDue = 0.5; }),
       {false, 0.5}},
      {"input with a timer due later",
       with([](FrameSignals& s) {
         s.input = true;
         s.untilDue = 3;
       }),
       {true, 0}},
  };
  for (const Case& c : cases) {
    const FrameNeed got = DecideNextFrame(c.signals, kFrame);
    EXPECT_EQ(got.now, c.expected.now) << c.what;
    EXPECT_EQ(got.waitSeconds, c.expected.waitSeconds) << c.what;
  }
}

// A clock that gives fixed steps unless told to give a given one, and records the limits.
class TestClock : public Clock {
 public:
  double NextDelta() override {
    double d = next > 0 ? next : kFrame;
    next = 0;
    if (limit > 0 && d > limit) d = limit;
    limit = 0;
    return d;
  }
  void LimitNextDelta(double seconds) override {
    limit = seconds;
    limits->push_back(seconds);
  }
  double next = 0;
  double limit = 0;
  std::vector<double>* limits = nullptr;
};

class Animated : public ComponentOf<Animated> {
 public:
  void Update() override {
    if (spawn) {
      spawn = false;
      gameObject()->AddChild("spawned")->AddComponent<Animated>();
    }
    if (framesLeft > 0) {
      --framesLeft;
      engine().RequestFrame();
    }
  }
  void Ping() { ++pings; }
  const MethodTable& Methods() const override {
    static const MethodTable t{VEL_METHOD(Animated, Ping)};
    return t;
  }
  int framesLeft = 0;
  int pings = 0;
  bool spawn = false;
};

// Stands for the renderer: pixels marked after it drew (in the same frame) are undrawn.
class PixelSystem : public EngineSystem {
 public:
  bool HasUndrawnChanges(const Engine&) const override { return marks != drawn; }
  void Render(Engine&) override {
    drawn = marks;
    if (markAfterDrawing) {
      markAfterDrawing = false;
      ++marks;
    }
  }
  int marks = 0, drawn = 0;
  bool markAfterDrawing = false;
};

class FramesOnDemand : public ::testing::Test {
 protected:
  FramesOnDemand() : engine(MakeClock()) {
    engine.RegisterScene(
        "s", [this](Scene& s) { animated = s.CreateRoot("a")->AddComponent<Animated>(); });
    engine.AddSystem(&pixels);
    engine.LoadScene("s");
  }
  std::unique_ptr<Clock> MakeClock() {
    auto c = std::make_unique<TestClock>();
    clock = c.get();
    clock->limits = &limits;
    return c;
  }
  // Steps until the engine would sleep; how many frames that took (-1: it never did).
  int StepsUntilIdle(int max = 60) {
    for (int i = 1; i <= max; ++i) {
      engine.Step();
      if (!engine.NextFrameNeed().now) return i;
    }
    return -1;
  }

  std::vector<double> limits;
  TestClock* clock = nullptr;
  PixelSystem pixels;
  Engine engine;
  Animated* animated = nullptr;
};

TEST_F(FramesOnDemand, AQuietSceneSleepsAfterTheSettleFramesUntilAnEvent) {
  // The first frame loads the scene (a change), then the settle frames.
  EXPECT_EQ(StepsUntilIdle(), 1 + Engine::kSettleFrames);
  EXPECT_EQ(engine.NextFrameNeed().waitSeconds, kForever);
  // Woken by an event after an open-ended sleep, the frame is one frame long, whatever the
  // sleep lasted: nothing was under way.
  clock->next = 30;
  engine.Step();
  EXPECT_FLOAT_EQ(engine.deltaTime(), static_cast<float>(kFrame));
}

TEST_F(FramesOnDemand, EverySignalKeepsTheFramesComing) {
  ASSERT_GT(StepsUntilIdle(), 0);
  animated->framesLeft = 5;  // an animation of five frames
  engine.Step();
  EXPECT_EQ(StepsUntilIdle(), 4 + 1 + Engine::kSettleFrames);

  engine.input().PushPointerButton(true, {10, 10});  // a finger held still
  for (int i = 0; i < 100; ++i) {
    engine.Step();
    ASSERT_TRUE(engine.NextFrameNeed().now) << "frame " << i << " with the finger down";
  }
  engine.input().PushPointerButton(false, {10, 10});
  EXPECT_EQ(StepsUntilIdle(), 2 + Engine::kSettleFrames);

  pixels.markAfterDrawing = true;  // a texture changed after the frame was drawn
  engine.Step();
  EXPECT_TRUE(engine.NextFrameNeed().now);
  EXPECT_EQ(StepsUntilIdle(), 1 + Engine::kSettleFrames);

  animated->spawn = true;  // an object made in Update starts in the next frame
  engine.Step();
  EXPECT_TRUE(engine.NextFrameNeed().now);
}

TEST_F(FramesOnDemand, ASleepEndsAtTheDueTimeAndTheCallRunsInThatFrame) {
  ASSERT_GT(StepsUntilIdle(), 0);
  const double start = engine.time();
  animated->Invoke(VEL_NAME(Animated, Ping), 2.0f);
  engine.Step();  // the frame after the Invoke sleeps until the call is due
  FrameNeed need = engine.NextFrameNeed();
  ASSERT_FALSE(need.now);
  EXPECT_NEAR(start + 2.0 - engine.time(), need.waitSeconds, 1e-9);
  // The loop sleeps that long (the real clock measures a little more); the frame's time
  // covers the sleep and the call runs in it, not later.
  clock->next = need.waitSeconds + 0.004;
  engine.Step();
  EXPECT_DOUBLE_EQ(limits.back(), need.waitSeconds + Engine::kFrameSeconds);
  EXPECT_EQ(animated->pings, 1);
  EXPECT_NEAR(engine.time(), start + 2.0 + 0.004, 1e-6);

  // A wait a component counts itself: RequestFrameIn wakes the loop once, at that time.
  engine.RequestFrameIn(0.75);
  engine.Step();
  need = engine.NextFrameNeed();
  ASSERT_FALSE(need.now);
  EXPECT_NEAR(need.waitSeconds, 0.75 - kFrame, 1e-9);
  clock->next = need.waitSeconds;
  engine.Step();
  EXPECT_GT(StepsUntilIdle(), 0);
  EXPECT_EQ(engine.NextFrameNeed().waitSeconds, kForever);
}

TEST_F(FramesOnDemand, AnEventBeforeTheDueTimeKeepsTheCallOnTime) {
  ASSERT_GT(StepsUntilIdle(), 0);
  const double start = engine.time();
  animated->Invoke(VEL_NAME(Animated, Ping), 1.0f);
  engine.Step();
  ASSERT_FALSE(engine.NextFrameNeed().now);
  clock->next = 0.4;  // a tap ends the sleep early
  engine.input().PushPointerButton(true, {5, 5});
  engine.Step();
  EXPECT_EQ(animated->pings, 0);
  EXPECT_NEAR(engine.time(), start + kFrame + 0.4, 1e-9);
  engine.input().PushPointerButton(false, {5, 5});
  int frames = 0;
  while (animated->pings == 0 && frames < 120) {
    engine.Step();
    ++frames;
  }
  // 1 s after the Invoke at 60 frames a second: what was left after the 0.4 s.
  EXPECT_NEAR(engine.time() - start, 1.0, kFrame + 1e-9);
}

TEST(RealClockLimit, AppliesToTheNextDeltaOnly) {
  RealClock clock(0.1);
  clock.NextDelta();
  clock.LimitNextDelta(1e-9);
  EXPECT_LE(clock.NextDelta(), 1e-9);
  // Back to the ordinary clamp: never above it, never negative.
  const double d = clock.NextDelta();
  EXPECT_GE(d, 0);
  EXPECT_LE(d, 0.1);
}

}  // namespace
}  // namespace vel
