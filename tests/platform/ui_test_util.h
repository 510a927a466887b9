// A small harness for the UI toolkit's tests: an engine with an EventSystem, a 400 x 300
// screen, a canvas, boxes placed in canvas units from the bottom-left corner of their parent,
// and pointer input fed through vel::Input one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace vel::uitest {

// A target for persistent calls: counts calls and keeps the last argument.
class Receiver : public ComponentOf<Receiver> {
 public:
  void Ping() { ++pings; }
  void Hit(GameObject* o) { hits.push_back(o); }
  void Value(float v) { values.push_back(v); }
  const MethodTable& Methods() const override {
    static const MethodTable t{VEL_METHOD(Receiver, Ping), VEL_METHOD(Receiver, Hit),
                               VEL_METHOD(Receiver, Value)};
    return t;
  }
  int pings = 0;
  std::vector<GameObject*> hits;
  std::vector<float> values;
};

// Records the pointer events its object receives as "down:<object>" and so on.
class PointerProbe : public ComponentOf<PointerProbe>,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { Note("down"); }
  void OnPointerUp(const PointerEventData&) override { Note("up"); }
  void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
  void OnPointerExit(const PointerEventData&) override { Note("exit"); }
  std::vector<std::string>* log = nullptr;

 private:
  void Note(const std::string& what) {
    if (log) log->push_back(what + ":" + gameObject()->name());
  }
};

class UiTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400, kHeight = 300;

  UiTest() {
    engine.input().SetScreenSize(kWidth, kHeight);
    engine.AddSystem(&events);
    engine.services().events = &events;
  }

  // Builds the scene (a root "Canvas" is made first and handed over) and runs its first frame
  // and the frames of the event system's hold of presses at a scene's opening.
  void Build(const std::function<void(Scene&, GameObject* canvas)>& build) {
    engine.RegisterScene("ui", [&](Scene& s) {
      canvas = s.CreateRoot("Canvas");
      canvas->AddComponent<Canvas>();
      build(s, canvas);
    });
    engine.LoadScene("ui");
    engine.Step();
    for (int i = 0; i < kSettleFrames; ++i) engine.Step();
  }
  static constexpr int kSettleFrames = 19;

  // A child placed at `r` (canvas units, from the parent's bottom-left corner), with an Image
  // unless `image` is false.
  static GameObject* Box(GameObject* parent, std::string name, RectF r, bool image = true) {
    GameObject* o = parent->AddChild(std::move(name));
    o->AddComponent<RectTransform>()->Place({0, 0}, {r.w, r.h}, {r.x, r.y}, {0, 0});
    if (image) o->AddComponent<Image>();
    return o;
  }

  void MoveTo(Vec2 p) {
    engine.input().PushPointerMove(p);
    engine.Step();
  }
  void Down(Vec2 p) {
    engine.input().PushPointerButton(true, p);
    engine.Step();
  }
  void Up(Vec2 p) {
    engine.input().PushPointerButton(false, p);
    engine.Step();
  }
  void Tap(Vec2 p) {
    Down(p);
    Up(p);
  }
  // Press at `from`, move to `to` in `steps` frames, release there.
  void Drag(Vec2 from, Vec2 to, int steps = 10) {
    Down(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    Up(to);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }

  Engine engine;
  EventSystem events{engine};
  GameObject* canvas = nullptr;
};

}  // namespace vel::uitest
