// Buttons, pointer routing and the event system: clicks, sprite-swap states, the topmost
// element, press/release pairs, hover propagation and handlers that survive instantiation.
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_trigger.h"
#include "tests/platform/ui_test_util.h"

namespace vel {
namespace {

using uitest::PointerProbe;
using uitest::Receiver;
using uitest::UiTest;

class ButtonTest : public UiTest {
 protected:
  // A button at (100, 100) 100 x 50 that pings `receiver`, beside empty canvas.
  void BuildButton() {
    Build([&](Scene&, GameObject* c) {
      receiver = c->AddComponent<Receiver>();
      GameObject* b = Box(c, "Button", {100, 100, 100, 50});
      button = b->AddComponent<Button>();
      button->onClick.AddPersistentCall(receiver, VEL_NAME(Receiver, Ping));
      button->onClick.AddListener([this] { ++listener_calls; });
    });
  }
  static constexpr Vec2 kOn{150, 125}, kOff{20, 20};
  Receiver* receiver = nullptr;
  Button* button = nullptr;
  int listener_calls = 0;
};

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOverAnInteractableActiveButton) {
  BuildButton();
  struct Case {
    const char* what;
    Vec2 press, release;
    bool interactable, active;
    int clicks;
  };
  const Case cases[] = {
      {"press and release on it", kOn, kOn, true, true, 1},
      {"released elsewhere", kOn, kOff, true, true, 0},
      {"pressed elsewhere, released on it", kOff, kOn, true, true, 0},
      {"not interactable", kOn, kOn, false, true, 0},
      {"inactive", kOn, kOn, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    receiver->pings = 0;
    listener_calls = 0;
    button->SetInteractable(c.interactable);
    button->gameObject()->SetActive(c.active);
    MoveTo(c.press);
    Down(c.press);
    MoveTo(c.release);
    Up(c.release);
    EXPECT_EQ(receiver->pings, c.clicks);
    EXPECT_EQ(listener_calls, c.clicks);
  }
  // Leaving and coming back before the release still clicks: only the ends count.
  button->SetInteractable(true);
  button->gameObject()->SetActive(true);
  receiver->pings = 0;
  Down(kOn);
  MoveTo(kOff);
  MoveTo(kOn);
  Up(kOn);
  EXPECT_EQ(receiver->pings, 1);
}

TEST_F(ButtonTest, SpriteSwapFollowsHoverPressSelectionAndDisable) {
  BuildButton();
  Image* image = button->GetComponent<Image>();
  image->sprite = Sprite::Create(nullptr, {0.5f, 0.5f}, 100, "normal");
  auto make = [](const char* n) { return Sprite::Create(nullptr, {0.5f, 0.5f}, 100, n); };
  button->spriteState = {make("highlighted"), make("pressed"), make("selected"), make("disabled")};
  auto shown = [&] { return image->activeSprite()->name; };

  MoveTo(kOff);
  EXPECT_EQ(shown(), "normal");
  MoveTo(kOn);
  EXPECT_EQ(shown(), "highlighted");
  EXPECT_EQ(button->currentState(), SelectionState::kHighlighted);
  Down(kOn);
  EXPECT_EQ(shown(), "pressed");
  EXPECT_EQ(events.currentSelectedGameObject(), button->gameObject());
  MoveTo(kOff);  // still held, pointer away: the press shows only while over it
  EXPECT_EQ(shown(), "selected");
  Up(kOff);
  EXPECT_EQ(shown(), "selected");
  Tap(kOff);  // a press on nothing clears the selection
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
  EXPECT_EQ(shown(), "normal");
  button->SetInteractable(false);
  EXPECT_EQ(shown(), "disabled");
  MoveTo(kOn);
  Down(kOn);
  EXPECT_EQ(shown(), "disabled");
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);  // a disabled button is not selected
  Up(kOn);
  EXPECT_EQ(image->sprite->name, "normal");  // the swap never touches the image's own sprite
}

TEST_F(ButtonTest, HiddenWhileHoveredAndShownAgainItForgetsTheHover) {
  BuildButton();
  auto make = [](const char* n) { return Sprite::Create(nullptr, {0.5f, 0.5f}, 100, n); };
  button->spriteState.highlighted = make("highlighted");
  button->spriteState.pressed = make("pressed");
  Image* image = button->GetComponent<Image>();
  MoveTo(kOn);
  Down(kOn);
  button->gameObject()->SetActive(false);  // e.g. a menu closing under the finger
  Up(kOn);
  MoveTo(kOff);
  button->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(button->currentState(), SelectionState::kSelected);  // pressed and selected earlier
  EXPECT_FALSE(button->isPointerDown());
  EXPECT_FALSE(button->isPointerInside());
  EXPECT_EQ(image->activeSprite(), nullptr);  // no selected sprite: the image's own (none)
}

TEST_F(ButtonTest, TopmostElementTakesThePointer) {
  // Two overlapping buttons in one canvas, and a second canvas with a higher sorting order.
  Button* under = nullptr;
  Button* over = nullptr;
  Button* top_canvas = nullptr;
  GameObject* glass = nullptr;
  Receiver* r = nullptr;
  Build([&](Scene& s, GameObject* c) {
    r = c->AddComponent<Receiver>();
    auto add = [&](GameObject* parent, const char* name, RectF rect) {
      Button* b = Box(parent, name, rect)->AddComponent<Button>();
      b->onClick.AddPersistentCall(r, VEL_NAME(Receiver, Hit), b->gameObject());
      return b;
    };
    under = add(c, "under", {0, 0, 200, 200});
    over = add(c, "over", {100, 100, 200, 200});  // later sibling: drawn over `under`
    GameObject* c2 = s.CreateRoot("Canvas2");
    c2->AddComponent<Canvas>()->sortingOrder = 5;
    top_canvas = add(c2, "top", {250, 250, 100, 50});
    glass = Box(c, "glass", {0, 0, 400, 300});  // covers all of the first canvas's buttons
    glass->GetComponent<Image>()->raycastTarget = false;
  });
  // The second canvas was created after the first but sorts above it either way.
  canvas->GetComponent<Canvas>()->sortingOrder = 9;
  Tap({260, 260});
  canvas->GetComponent<Canvas>()->sortingOrder = 0;
  Tap({260, 260});
  Tap({150, 150});
  Tap({50, 50});
  over->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Tap({150, 150});
  EXPECT_EQ(r->hits, (std::vector<GameObject*>{over->gameObject(), top_canvas->gameObject(),
                                               over->gameObject(), under->gameObject(),
                                               under->gameObject()}));
  glass->GetComponent<Image>()->raycastTarget = true;
  MoveTo({150, 150});
  EXPECT_EQ(events.hoveredObject(), glass);
  EXPECT_TRUE(events.IsPointerOverUi());
}

TEST_F(ButtonTest, UpReachesThePressedElementWhereverTheReleaseIs) {
  std::vector<std::string> log;
  GameObject* text = nullptr;
  // Sinks its "Text" child while pressed, like the buttons with a label.
  struct SinkText : ComponentOf<SinkText>, PointerDownHandler, PointerUpHandler {
    void OnPointerDown(const PointerEventData&) override { Move(-6); }
    void OnPointerUp(const PointerEventData&) override { Move(6); }
    void Move(float dy) {
      GameObject* t = gameObject()->Find("Text");
      t->SetLocalPosition(t->localPosition() + Vec3(0, dy, 0));
    }
  };
  Build([&](Scene&, GameObject* c) {
    GameObject* b = Box(c, "Button", {100, 100, 100, 50});
    b->AddComponent<Button>();
    b->AddComponent<SinkText>();
    b->AddComponent<PointerProbe>()->log = &log;
    text = b->AddChild("Text");
    Box(c, "Other", {300, 200, 50, 50})->AddComponent<PointerProbe>()->log = &log;
  });
  Down({150, 125});
  EXPECT_EQ(text->localPosition(), Vec3(0, -6, 0));
  MoveTo({320, 220});
  Up({320, 220});
  EXPECT_EQ(text->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"enter:Button", "down:Button", "exit:Button",
                                           "enter:Other", "up:Button"}));
}

TEST_F(ButtonTest, OnATouchScreenThePointerLeavesWithTheFinger) {
  std::vector<std::string> log;
  engine.SetMobile(true);
  BuildButton();
  button->gameObject()->AddComponent<PointerProbe>()->log = &log;
  button->onClick.AddListener([&] { log.push_back("click"); });
  MoveTo(kOn);  // a resting pointer position is not a finger
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(events.IsPointerOverUi());
  Tap(kOn);
  EXPECT_EQ(log, (std::vector<std::string>{"enter:Button", "down:Button", "up:Button", "click",
                                           "exit:Button"}));
  EXPECT_EQ(button->currentState(), SelectionState::kSelected);
  Frames(1);
  EXPECT_FALSE(events.IsPointerOverUi());
}

TEST_F(ButtonTest, HoverHooksOnAParentFireOnceForTheWholeGroup) {
  Receiver* r = nullptr;
  GameObject* group = nullptr;
  Build([&](Scene&, GameObject* c) {
    r = c->AddComponent<Receiver>();
    group = Box(c, "Group", {0, 0, 200, 100});
    auto* trigger = group->AddComponent<EventTrigger>();
    trigger->Add(PointerEventType::kPointerEnter, r, VEL_NAME(Receiver, Hit), group);
    trigger->Add(PointerEventType::kPointerExit, r, VEL_NAME(Receiver, Ping));
    Box(group, "a", {10, 10, 50, 50})->AddComponent<Button>();
    Box(group, "b", {100, 10, 50, 50})->AddComponent<Button>();
  });
  MoveTo({30, 30});   // over a: enters the group
  MoveTo({120, 30});  // over b: still in the group
  MoveTo({80, 80});   // the group's own image
  EXPECT_EQ(r->hits, (std::vector<GameObject*>{group}));
  EXPECT_EQ(r->pings, 0);
  MoveTo({300, 200});
  EXPECT_EQ(r->pings, 1);
  // The trigger has no press entries, so it does not take presses from the buttons.
  int clicks = 0;
  group->Find("a")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  Tap({30, 30});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, CopiesOfATemplateCallBackWithTheirOwnObjects) {
  GameObject* tmpl = nullptr;
  GameObject* content = nullptr;
  Receiver* outside = nullptr;
  Build([&](Scene&, GameObject* c) {
    outside = c->AddComponent<Receiver>();
    content = Box(c, "Content", {0, 0, 400, 300}, false);
    tmpl = Box(c, "Template", {0, 0, 50, 50});
    tmpl->SetActive(false);
    auto* b = tmpl->AddComponent<Button>();
    b->onClick.AddPersistentCall(outside, VEL_NAME(Receiver, Hit), tmpl);  // itself
    auto* inner = tmpl->AddComponent<Receiver>();
    b->onClick.AddPersistentCall(inner, VEL_NAME(Receiver, Ping));  // inside the subtree
    b->onClick.AddListener([] { FAIL() << "listeners are not copied"; });
  });
  GameObject* copy = engine.Instantiate(*tmpl, content);
  copy->SetActive(true);
  copy->GetComponent<RectTransform>()->anchoredPosition = {200, 100};
  Tap({220, 120});
  EXPECT_EQ(outside->hits, (std::vector<GameObject*>{copy}));
  EXPECT_EQ(copy->GetComponent<Receiver>()->pings, 1);
  EXPECT_EQ(tmpl->GetComponent<Receiver>()->pings, 0);
}

TEST_F(ButtonTest, BadCallsAndDestroyedElementsAreSafe) {
  BuildButton();
  {
    LogCapture log;
    button->onClick.AddPersistentCall(receiver, "NoSuchMethod");
    EXPECT_EQ(log.Count(LogLevel::kError), 1);
    Tap(kOn);
    EXPECT_EQ(log.Count(LogLevel::kError), 2);  // and again at the click; the others still run
    EXPECT_EQ(receiver->pings, 1);
  }
  // Destroyed while hovered, pressed and selected: nothing is sent to it afterwards.
  MoveTo(kOn);
  Down(kOn);
  engine.Destroy(button->gameObject());
  Frames(1);
  Up(kOn);
  MoveTo(kOff);
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
  EXPECT_FALSE(events.IsPointerOverUi());
}

}  // namespace
}  // namespace vel
