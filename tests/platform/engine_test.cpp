/*
 * Drives an Engine one Step at a time and compares what its components did with an exact expected
 * list. Each test registers a scene as a function that fills it, requests it with LoadScene, and
 * uses the pointers that function stored only after a Step has run. Recorder appends its calls to
 * the running fixture's event list through a global pointer, so the order across several objects
 * ends up in one sequence. Other, Greeting and GreeterUser serve the tests of calls by method name
 * and of references carried over to a copy.
 */
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace vel {
namespace {

// Borrowed from the running fixture: set in SetUp and null again after TearDown, and a Recorder
// called while it is null logs nothing.
std::vector<std::string>* g_events = nullptr;

// Records every lifecycle call as "<tag>.<phase>".
class Recorder : public ComponentOf<Recorder> {
 public:
  explicit Recorder(std::string tag = "") : tag(std::move(tag)) {}
  void Awake() override { Log("awake"); }
  void Start() override { Log("start"); }
  void Update() override {
    Log("update");
    if (spawn_on_update) {
      // Cleared before spawning, so later updates of the same component add no further objects.
      spawn_on_update = false;
      GameObject* o = gameObject()->AddChild("spawned");
      o->AddComponent<Recorder>(tag + "-child");
    }
  }
  void LateUpdate() override { Log("late"); }
  void OnDestroy() override { Log("destroy"); }
  void Ping() { Log("ping"); }
  void Say(const std::string& s) { Log("say:" + s); }
  const MethodTable& Methods() const override {
    // Built once and shared by all Recorders. The names listed here are the ones the tests reach
    // through Invoke and SendMessage.
    static const MethodTable t{VEL_METHOD(Recorder, Ping), VEL_METHOD(Recorder, Say)};
    return t;
  }
  // A peer inside the copied subtree is switched to its counterpart in the copy; one outside it
  // stays as it was.
  void RemapReferences(const CloneMap& map) override { map.Remap(peer); }

  std::string tag;
  bool spawn_on_update = false;
  GameObject* peer = nullptr;

 private:
  void Log(const std::string& phase) {
    if (g_events) g_events->push_back(tag + "." + phase);
  }
};

class Other : public ComponentOf<Other> {
 public:
  void Ping() { ++pings; }
  const MethodTable& Methods() const override {
    static const MethodTable t{VEL_METHOD(Other, Ping)};
    return t;
  }
  // Counted here because Other does not write to the event list.
  int pings = 0;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  void TearDown() override { g_events = nullptr; }
  // Declared before engine and therefore destroyed after it. TearDown has already cleared the
  // global pointer by then, so calls made while the engine is destroyed are not recorded.
  std::vector<std::string> events;
  Engine engine;
};

TEST_F(EngineTest, LifecycleOrderIncludingObjectCreatedDuringUpdate) {
  engine.RegisterScene("s", [](Scene& s) {
    GameObject* a = s.CreateRoot("a");
    a->AddComponent<Recorder>("a")->spawn_on_update = true;
    s.CreateRoot("b")->AddComponent<Recorder>("b");
  });
  engine.LoadScene("s");
  engine.Step();
  // Every Awake precedes the first Start. The child's Awake runs inside AddComponent, so it lands
  // between a.update and b.update, and the child gets neither Start nor LateUpdate in the frame
  // that made it.
  EXPECT_EQ(events,
            (std::vector<std::string>{"a.awake", "b.awake", "a.start", "b.start", "a.update",
                                      "a-child.awake", "b.update", "a.late", "b.late"}));
  events.clear();
  engine.Step();
  // The child's Start comes before any Update of this frame, and its Update follows b's because it
  // was added later.
  EXPECT_EQ(events,
            (std::vector<std::string>{"a-child.start", "a.update", "b.update", "a-child.update",
                                      "a.late", "b.late", "a-child.late"}));
}

TEST_F(EngineTest, InactiveAndDisabledComponentsWaitForStart) {
  Recorder* r = nullptr;
  GameObject* holder = nullptr;
  engine.RegisterScene("s", [&](Scene& s) {
    holder = s.CreateRoot("holder");
    // Deactivated before the child is added, so x never sees an active parent while the scene is
    // being filled.
    holder->SetActive(false);
    r = holder->AddChild("x")->AddComponent<Recorder>("x");
  });
  engine.LoadScene("s");
  engine.Step();
  // Awake does not wait for activation; Start, Update and LateUpdate do.
  EXPECT_EQ(events, (std::vector<std::string>{"x.awake"}));
  EXPECT_FALSE(r->IsActiveAndEnabled());
  holder->SetActive(true);
  // One obstacle replaces the other before the next Step: the parent is now active but the
  // component is disabled, so still nothing new is logged.
  r->SetEnabled(false);
  engine.Step();
  EXPECT_EQ(events.size(), 1u);
  r->SetEnabled(true);
  events.clear();
  engine.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"x.start", "x.update", "x.late"}));
}

TEST_F(EngineTest, TimedCallRunsOnTheRightFrameAt60Hz) {
  Recorder* r = nullptr;
  engine.RegisterScene("s", [&](Scene& s) { r = s.CreateRoot("a")->AddComponent<Recorder>("a"); });
  engine.LoadScene("s");
  engine.Step();  // frame 1, time 0
  // Frame n runs at time (n - 1) / 60 s, so a call made at time 0 with a delay of 0.5 s is due in
  // frame 31, at 30 / 60 s.
  r->Invoke(VEL_NAME(Recorder, Ping), 0.5f);
  int ran_at = -1;
  // The bound of 40 ends the loop if the call never comes; ran_at then stays -1 and the check
  // fails.
  for (int frame = 2; frame <= 40 && ran_at < 0; ++frame) {
    events.clear();
    engine.Step();
    for (const auto& e : events)
      if (e == "a.ping") ran_at = frame;
  }
  EXPECT_EQ(ran_at, 31);  // 30 frames of 1/60 s after frame 1
}

TEST_F(EngineTest, TimedCallNeverRunsAfterItsComponentOrSceneIsGone) {
  GameObject* a = nullptr;
  Recorder* keep = nullptr;
  engine.RegisterScene("s", [&](Scene& s) {
    a = s.CreateRoot("a");
    a->AddComponent<Recorder>("a");
    keep = s.CreateRoot("keep")->AddComponent<Recorder>("keep");
  });
  engine.RegisterScene("t", [](Scene& s) { s.CreateRoot("t"); });
  engine.LoadScene("s");
  engine.Step();
  a->GetComponent<Recorder>()->Invoke(VEL_NAME(Recorder, Ping), 0.1f);
  keep->Invoke(VEL_NAME(Recorder, Ping), 0.2f);
  engine.Destroy(a);
  // Eight frames bring the time to 8 / 60, about 0.133 s: past the 0.1 s call of the destroyed
  // object, but short of keep's 0.2 s.
  for (int i = 0; i < 8; ++i) engine.Step();
  engine.LoadScene("t");  // keep's call is due at 0.2 s, after the scene goes
  for (int i = 0; i < 30; ++i) engine.Step();
  EXPECT_EQ(std::count(events.begin(), events.end(), "a.ping"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "keep.ping"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "a.destroy"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "keep.destroy"), 1);
}

TEST_F(EngineTest, InvokeOfAnUnknownNameLogsAndSchedulesNothing) {
  Recorder* r = nullptr;
  engine.RegisterScene("s", [&](Scene& s) { r = s.CreateRoot("a")->AddComponent<Recorder>("a"); });
  engine.LoadScene("s");
  engine.Step();
  // Created after the scene is up, so only messages from Invoke are counted.
  LogCapture log;
  r->Invoke("Nope", 0.1f);
  EXPECT_EQ(log.Count(LogLevel::kError), 1);
  EXPECT_FALSE(r->IsInvoking("Nope"));
}

TEST_F(EngineTest, MessageReachesEveryComponentThatHasTheMethod) {
  GameObject* a = nullptr;
  engine.RegisterScene("s", [&](Scene& s) {
    a = s.CreateRoot("a");
    a->AddComponent<Recorder>("r1");
    a->AddComponent<Other>();
    a->AddComponent<Recorder>("r2");
  });
  engine.LoadScene("s");
  engine.Step();
  events.clear();
  LogCapture log;
  engine.SendMessage(a, "Ping");
  engine.SendMessage(a, "Say", std::string("oi"));
  // Other has no Say in its table; it is passed over without an error because the Recorders do
  // take the message.
  engine.SendMessage(a, "Say");  // a string parameter without an argument gets ""
  EXPECT_EQ(events, (std::vector<std::string>{"r1.ping", "r2.ping", "r1.say:oi", "r2.say:oi",
                                              "r1.say:", "r2.say:"}));
  EXPECT_EQ(a->GetComponent<Other>()->pings, 1);
  EXPECT_EQ(log.Count(LogLevel::kError), 0);
  // No component here has this method, which gives one error for the whole message, not one for
  // each component.
  engine.SendMessage(a, "Unlock");
  EXPECT_EQ(log.Count(LogLevel::kError), 1);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(EngineTest, TemplateCopyIsIndependentAndItsReferencesPointInside) {
  GameObject* tmpl = nullptr;
  GameObject* outside = nullptr;
  GameObject* content = nullptr;
  engine.RegisterScene("s", [&](Scene& s) {
    outside = s.CreateRoot("outside");
    content = s.CreateRoot("content");
    tmpl = s.CreateRoot("template");
    GameObject* check = tmpl->AddChild("check");
    check->SetLocalPosition({1, 2, 0});
    auto* r = tmpl->AddComponent<Recorder>("tmpl");
    r->peer = check;                                         // inside the subtree
    check->AddComponent<Recorder>("check")->peer = outside;  // outside
  });
  engine.LoadScene("s");
  engine.Step();
  events.clear();
  GameObject* copy = engine.Instantiate(*tmpl, content);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), content);
  // Awake of the copies runs within Instantiate, without a Step, and the parent's component comes
  // before the child's.
  EXPECT_EQ(events, (std::vector<std::string>{"tmpl.awake", "check.awake"}));
  GameObject* copy_check = copy->Find("check");
  ASSERT_NE(copy_check, nullptr);
  EXPECT_NE(copy_check, tmpl->Find("check"));
  EXPECT_EQ(copy->GetComponent<Recorder>()->peer, copy_check);
  EXPECT_EQ(copy_check->GetComponent<Recorder>()->peer, outside);
  // Changes the copy after it was made; the template must keep its position of 1, 2, 0 and its own
  // name.
  copy_check->SetLocalPosition({5, 5, 0});
  copy->SetName("0");
  EXPECT_EQ(tmpl->Find("check")->localPosition(), Vec3(1, 2, 0));
  EXPECT_EQ(tmpl->name(), "template");
  // The path uses the new name, so lookup must follow a rename.
  EXPECT_EQ(content->Find("0/check"), copy_check);
}

// An interface a component implements, as a second base: a pointer to it is not the
// component's address.
class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual int Greet() const = 0;
};
class Greeting : public ComponentOf<Greeting>, public Greeter {
 public:
  int Greet() const override { return 1; }
};
class GreeterUser : public ComponentOf<GreeterUser> {
 public:
  void RemapReferences(const CloneMap& map) override {
    // The pointer holds the address of the Greeter part, not of the component, so the remapping
    // has to find the component from it and convert the result back to Greeter.
    map.Remap(greeter);
    map.Remap(greeting);
  }
  Greeter* greeter = nullptr;
  Greeting* greeting = nullptr;
};

TEST_F(EngineTest, ACopysReferenceThroughAnInterfaceLeadsToTheCopy) {
  GameObject* tmpl = nullptr;
  engine.RegisterScene("s", [&](Scene& s) {
    tmpl = s.CreateRoot("template");
    auto* greeting = tmpl->AddChild("greeting")->AddComponent<Greeting>();
    auto* user = tmpl->AddComponent<GreeterUser>();
    user->greeter = greeting;
    user->greeting = greeting;
  });
  engine.LoadScene("s");
  engine.Step();
  // Guards the premise: if both addresses were equal, the check through the interface below would
  // pass without any conversion.
  ASSERT_NE(static_cast<const void*>(
                static_cast<Greeter*>(tmpl->Find("greeting")->GetComponent<Greeting>())),
            static_cast<const void*>(tmpl->Find("greeting")->GetComponent<Greeting>()))
      << "the interface is a second base, at another address";
  GameObject* copy = engine.Instantiate(*tmpl, nullptr);
  auto* copied = copy->Find("greeting")->GetComponent<Greeting>();
  EXPECT_EQ(copy->GetComponent<GreeterUser>()->greeting, copied);
  EXPECT_EQ(copy->GetComponent<GreeterUser>()->greeter, static_cast<Greeter*>(copied));
}

TEST_F(EngineTest, SceneLoadReplacesTheSceneAfterTheFrame) {
  // The loader dies with its scene, so what it saw is kept outside it.
  static std::string seen_scene_after_request;
  struct Loader : ComponentOf<Loader> {
    void Update() override {
      // This only places a request. The current scene stays in place for the rest of the frame,
      // which is why the next line still reads "first".
      engine().LoadScene("next");
      seen_scene_after_request = engine().scene()->name();
    }
  };
  engine.RegisterScene("first", [](Scene& s) { s.CreateRoot("l")->AddComponent<Loader>(); });
  engine.RegisterScene("next", [](Scene& s) { s.CreateRoot("n")->AddComponent<Recorder>("n"); });
  engine.LoadScene("first");
  engine.Step();
  EXPECT_EQ(seen_scene_after_request, "first");
  ASSERT_EQ(engine.scene()->name(), "next");
  EXPECT_EQ(engine.Find("l"), nullptr);
  EXPECT_NE(engine.Find("n"), nullptr);
  // The swap happens at the end of the same Step: the new scene's Awake has run, while its Start
  // waits for the next frame.
  EXPECT_EQ(events, (std::vector<std::string>{"n.awake"}));
}

TEST_F(EngineTest, LookupByNamePathAndIndex) {
  engine.RegisterScene("s", [](Scene& s) {
    GameObject* panel = s.CreateRoot("Panel");
    GameObject* box = panel->AddChild("Box");
    box->AddChild("ButtonNumber1");
    box->AddChild("ButtonNumber2");
  });
  engine.LoadScene("s");
  engine.Step();
  Scene* s = engine.scene();
  GameObject* b2 = s->Find("Panel/Box/ButtonNumber2");
  ASSERT_NE(b2, nullptr);
  // A bare name is found at any depth, here two levels below the root; the other lookups spell out
  // the path from where they start.
  EXPECT_EQ(engine.Find("ButtonNumber2"), b2);
  EXPECT_EQ(s->Find("Panel")->Find("Box/ButtonNumber2"), b2);
  EXPECT_EQ(s->Find("Panel/Box")->GetChild(1), b2);
  EXPECT_EQ(b2->GetSiblingIndex(), 1u);
  EXPECT_EQ(s->Find("Panel/Nope"), nullptr);
  LogCapture log;
  // Box has two children, at indices 0 and 1. An index out of range gives null and one error; the
  // capture starts after the failed path lookup above, so that one is not counted.
  EXPECT_EQ(s->Find("Panel/Box")->GetChild(7), nullptr);
  EXPECT_EQ(log.Count(LogLevel::kError), 1);
}

}  // namespace
}  // namespace vel
