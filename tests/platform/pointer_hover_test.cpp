/*
 * Moves a pointer over two overlapping colliders and checks which enter, over and exit calls reach
 * their objects. The fixture runs a real engine with the hover system added to it; a test pushes a
 * pointer position, steps one frame and then reads the calls recorded by each object's probe. Only
 * the topmost collider under the pointer is hovered, and over follows enter within the same frame.
 */
#include "platform/render/pointer_hover_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/pointer_hover_receiver.h"
#include "platform/render/sprite_renderer.h"

namespace vel {
namespace {

// Records the calls in the order they arrive. Take hands them out and empties the list, so each
// expectation covers only the frames since the last Take on that probe.
class Probe : public ComponentOf<Probe>, public PointerHoverReceiver {
 public:
  void OnMouseEnter() override { calls.push_back("enter"); }
  void OnMouseOver() override { calls.push_back("over"); }
  void OnMouseExit() override { calls.push_back("exit"); }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  std::vector<std::string> calls;
};

// 100 x 100 screen, camera size 5 at the origin: 10 pixels per unit, (50, 50) is (0, 0).
class PointerHoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.input().SetScreenSize(100, 100);
    engine.AddSystem(&hover);
    engine.RegisterScene("s", [this](Scene& s) {
      s.CreateRoot("cam")->AddComponent<Camera>()->gameObject()->SetPosition({0, 0, -10});
      low = s.CreateRoot("low");
      low->AddComponent<BoxCollider>(Vec2{4, 4});
      low_probe = low->AddComponent<Probe>();
      high = s.CreateRoot("high");
      high->SetPosition({2, 0, 0});
      high->AddComponent<BoxCollider>(Vec2{2, 2});
      high->AddComponent<SpriteRenderer>()->SetSortingOrder(5);
      high_probe = high->AddComponent<Probe>();
    });
    engine.LoadScene("s");
  }
  // The engine was given the address of `hover`, which is declared after it and so destroyed
  // first; it has to be taken out before that happens.
  void TearDown() override { engine.RemoveSystem(&hover); }
  void MoveTo(float x, float y) {
    engine.input().PushPointerMove({x, y});
    engine.Step();
  }
  using Calls = std::vector<std::string>;
  Engine engine;
  PointerHoverSystem hover;
  GameObject *low = nullptr, *high = nullptr;
  Probe *low_probe = nullptr, *high_probe = nullptr;
};

TEST_F(PointerHoverTest, EnterOverExitAndOnlyTheTopmostCollider) {
  MoveTo(0, 0);  // outside both
  EXPECT_EQ(low_probe->Take(), Calls{});
  MoveTo(40, 50);  // world (-1, 0): only the low one
  EXPECT_EQ(low_probe->Take(), (Calls{"enter", "over"}));
  MoveTo(41, 51);
  EXPECT_EQ(low_probe->Take(), (Calls{"over"}));
  // The low box covers x from -2 to 2 and the high one from 1 to 3, so they overlap between 1 and
  // 2.
  MoveTo(65, 50);  // world (1.5, 0): both; the higher sorting order wins
  EXPECT_EQ(low_probe->Take(), (Calls{"exit"}));
  EXPECT_EQ(high_probe->Take(), (Calls{"enter", "over"}));
  MoveTo(95, 95);
  EXPECT_EQ(high_probe->Take(), (Calls{"exit"}));
  EXPECT_EQ(hover.hovered(), nullptr);
}

TEST_F(PointerHoverTest, DeactivatingOrDestroyingTheHoveredObject) {
  MoveTo(40, 50);
  low_probe->Take();
  // The pointer does not move in the next two steps: the hovered object is worked out anew when
  // the engine steps, and an object switched off still gets its exit.
  low->SetActive(false);
  engine.Step();
  EXPECT_EQ(low_probe->Take(), (Calls{"exit"}));
  low->SetActive(true);
  engine.Step();
  EXPECT_EQ(low_probe->Take(), (Calls{"enter", "over"}));
  engine.Destroy(low);
  engine.Step();  // destroyed at the end of this frame: no exit for a dying object
  engine.Step();
  EXPECT_EQ(hover.hovered(), nullptr);
}

}  // namespace
}  // namespace vel
