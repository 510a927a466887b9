// Input turns pushed events into per-frame state; these tests drive it as the event pump and
// replays do, one NewFrame per frame.
#include "platform/engine/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel {
namespace {

struct PointerFrame {
  bool down, held, up;
};

std::vector<PointerFrame> RunFrames(Input& in,
                                    const std::vector<std::vector<std::pair<bool, Vec2>>>& frames) {
  std::vector<PointerFrame> out;
  for (const auto& events : frames) {
    for (const auto& [down, pos] : events) in.PushPointerButton(down, pos);
    in.NewFrame();
    out.push_back({in.GetMouseButtonDown(), in.GetMouseButton(), in.GetMouseButtonUp()});
  }
  return out;
}

TEST(InputTest, PressMoveReleaseGivesDownHeldUpOnTheirFrames) {
  Input in;
  in.PushPointerButton(true, {10, 20});
  in.NewFrame();
  EXPECT_TRUE(in.GetMouseButtonDown());
  EXPECT_TRUE(in.GetMouseButton());
  EXPECT_FALSE(in.GetMouseButtonUp());
  EXPECT_EQ(in.mousePosition(), Vec2(10, 20));

  in.PushPointerMove({30, 40});
  in.NewFrame();
  EXPECT_FALSE(in.GetMouseButtonDown());
  EXPECT_TRUE(in.GetMouseButton());
  EXPECT_EQ(in.mousePosition(), Vec2(30, 40));

  in.PushPointerButton(false, {35, 45});
  in.NewFrame();
  EXPECT_FALSE(in.GetMouseButton());
  EXPECT_TRUE(in.GetMouseButtonUp());
  EXPECT_EQ(in.mousePosition(), Vec2(35, 45));

  in.NewFrame();
  EXPECT_FALSE(in.GetMouseButtonUp());
  EXPECT_FALSE(in.GetMouseButton(1)) << "only the primary button exists";
}

TEST(InputTest, AClickWithinOneFrameIsSpreadOverTwo) {
  Input in;
  auto frames = RunFrames(in, {{{true, {1, 1}}, {false, {2, 2}}}, {}, {}});
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_TRUE(frames[0].down && frames[0].held && !frames[0].up);
  EXPECT_TRUE(!frames[1].down && !frames[1].held && frames[1].up);
  EXPECT_TRUE(!frames[2].down && !frames[2].held && !frames[2].up);
  EXPECT_EQ(in.mousePosition(), Vec2(2, 2));
}

TEST(InputTest, TwoTouchesReportPhasesMovementAndStationary) {
  Input in;
  in.PushTouchDown(0, {100, 100});
  in.PushTouchDown(1, {200, 100});
  in.NewFrame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kBegan);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::kBegan);
  EXPECT_EQ(in.GetTouch(1).fingerId, 1);

  // Finger 0 moves, finger 1 rests.
  in.PushTouchMove(0, {110, 95});
  in.NewFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kMoved);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(10, -5));
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::kStationary);
  EXPECT_EQ(in.GetTouch(1).deltaPosition, Vec2(0, 0));

  // No events at all: both stationary. A move back to the same place is stationary too.
  in.PushTouchMove(1, {200, 100});
  in.NewFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kStationary);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::kStationary);

  in.PushTouchUp(0, {120, 90});
  in.NewFrame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kEnded);
  EXPECT_EQ(in.GetTouch(0).position, Vec2(120, 90));
  in.NewFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 1);
}

TEST(InputTest, ATapWithinOneFrameIsSeenDownForAFrame) {
  Input in;
  in.PushTouchDown(3, {5, 5});
  in.PushTouchUp(3, {5, 5});
  in.NewFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kBegan);
  in.NewFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kEnded);
  in.NewFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

// Touch ids are reused (the platform hands out the smallest free one), so a lift and a new
// touch of the same id can arrive within one frame; the new touch must not be lost.
TEST(InputTest, AnIdLiftedAndTouchedAgainInOneFrameIsANewTouchNextFrame) {
  Input in;
  in.PushTouchDown(0, {1, 1});
  in.NewFrame();
  in.PushTouchUp(0, {1, 1});
  in.PushTouchDown(0, {50, 50});
  in.PushTouchMove(0, {52, 50});
  in.NewFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kEnded);
  EXPECT_EQ(in.GetTouch(0).position, Vec2(1, 1));
  in.NewFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kBegan);
  EXPECT_EQ(in.GetTouch(0).position, Vec2(52, 50));

  // The same within the touch's first frame: down, up, down again.
  Input quick;
  quick.PushTouchDown(7, {1, 1});
  quick.PushTouchUp(7, {1, 1});
  quick.PushTouchDown(7, {9, 9});
  std::vector<TouchPhase> phases;
  for (int f = 0; f < 3; ++f) {
    quick.NewFrame();
    phases.push_back(quick.touchCount() ? quick.GetTouch(0).phase : TouchPhase::kCanceled);
  }
  EXPECT_EQ(phases,
            (std::vector<TouchPhase>{TouchPhase::kBegan, TouchPhase::kEnded, TouchPhase::kBegan}));
  EXPECT_EQ(quick.GetTouch(0).position, Vec2(9, 9));
}

TEST(InputTest, ReleaseAllLiftsFingersPointerAndKeys) {
  Input in;
  in.PushPointerButton(true, {1, 1});
  in.PushTouchDown(0, {1, 1});
  in.PushKey(Key::kBack, true);
  in.NewFrame();
  in.ReleaseAll();
  in.NewFrame();
  EXPECT_TRUE(in.GetMouseButtonUp());
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kEnded);
  EXPECT_TRUE(in.GetKeyUp(Key::kBack));
}

TEST(InputTest, ScrollAndKeysLastOneFrame) {
  Input in;
  in.PushScroll(1);
  in.PushScroll(0.5f);
  in.PushKey(Key::kK, true);
  in.NewFrame();
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), 1.5f);
  EXPECT_TRUE(in.GetKeyDown(Key::kK));
  in.NewFrame();
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), 0);
  EXPECT_FALSE(in.GetKeyDown(Key::kK));
  EXPECT_TRUE(in.GetKey(Key::kK));
}

// A modal overlay blocks the rest of a frame (ConsumeAll) or a whole frame ahead
// (BlockNextFrame, renewed while it is open); what is held is tracked all along, and the raw
// queries the UI event system reads are never blocked.
TEST(InputTest, BlockingHidesButtonsKeysTouchesAndWheelButTracksWhatIsHeld) {
  Input in;
  in.PushPointerButton(true, {10, 20});
  in.PushTouchDown(0, {10, 20});
  in.PushKey(Key::kBack, true);
  in.PushScroll(2);
  in.NewFrame();
  ASSERT_TRUE(in.GetMouseButtonDown());
  in.ConsumeAll();
  EXPECT_FALSE(in.GetMouseButtonDown());
  EXPECT_FALSE(in.GetMouseButton());
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_TRUE(in.touches().empty());
  EXPECT_FALSE(in.GetKeyDown(Key::kBack));
  EXPECT_FALSE(in.GetKey(Key::kBack));
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), 0);
  EXPECT_EQ(in.mousePosition(), Vec2(10, 20)) << "the pointer keeps its position";
  EXPECT_TRUE(in.RawMouseButtonDown());
  EXPECT_TRUE(in.RawMouseButton());

  // The next frame is free again; the press is still held.
  in.NewFrame();
  EXPECT_FALSE(in.consumed());
  EXPECT_TRUE(in.GetMouseButton());
  EXPECT_EQ(in.touchCount(), 1);

  // Blocked a frame ahead: the release happens in the blocked frame and is seen raw only.
  in.BlockNextFrame();
  in.PushPointerButton(false, {10, 20});
  in.PushKey(Key::kBack, false);
  in.NewFrame();
  EXPECT_TRUE(in.consumed());
  EXPECT_FALSE(in.GetMouseButtonUp());
  EXPECT_FALSE(in.GetKeyUp(Key::kBack));
  EXPECT_TRUE(in.RawMouseButtonUp());
  EXPECT_TRUE(in.RawKeyUp(Key::kBack));
  // Not renewed: one frame only.
  in.NewFrame();
  EXPECT_FALSE(in.consumed());
  EXPECT_FALSE(in.GetMouseButton());
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

constexpr float kDt = 1.0f / 60;

void Steps(Input& in, int n) {
  for (int i = 0; i < n; ++i) in.NewFrame(kDt);
}

// A finger still for 0.3 s rests: it makes no gesture, and a finger landing beside it takes the
// pointer, the resting press canceled (no release) and the new one pressed the frame after.
TEST(InputTouchPointer, ARestingFingerHandsThePointerToTheNewOne) {
  Input in;
  in.SetTouchDrivesPointer(true);
  in.PushTouchDown(0, {5, 100});
  in.NewFrame(kDt);
  EXPECT_TRUE(in.GetMouseButtonDown());
  EXPECT_EQ(in.mousePosition(), Vec2(5, 100));
  Steps(in, 19);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_TRUE(in.GetTouch(0).resting);
  EXPECT_EQ(in.activeTouchCount(), 0);

  in.PushTouchDown(1, {200, 300});
  in.NewFrame(kDt);
  EXPECT_TRUE(in.GetMouseButtonCanceled());
  EXPECT_FALSE(in.GetMouseButtonUp()) << "the resting press is not a tap";
  EXPECT_EQ(in.activeTouchCount(), 1);
  in.NewFrame(kDt);
  EXPECT_TRUE(in.GetMouseButtonDown());
  EXPECT_EQ(in.mousePosition(), Vec2(200, 300));
  in.PushTouchUp(1, {200, 300});
  in.NewFrame(kDt);
  EXPECT_TRUE(in.GetMouseButtonUp());
  EXPECT_EQ(in.mousePosition(), Vec2(200, 300));
}

// Fingers that land together stay active however slowly they move (a calm pinch); a marked
// finger rests at once and is active again once it leaves the slop.
TEST(InputTouchPointer, FingersTogetherNeverRestAndAMarkedFingerRestsUntilItMoves) {
  Input in;
  in.SetTouchDrivesPointer(true);
  in.SetTapSlop(20);
  in.PushTouchDown(0, {100, 100});
  in.PushTouchDown(1, {200, 100});
  in.NewFrame(kDt);
  for (int i = 1; i <= 40; ++i) {
    in.PushTouchMove(0, {100 - 0.2f * static_cast<float>(i), 100});
    in.PushTouchMove(1, {200 + 0.2f * static_cast<float>(i), 100});
    in.NewFrame(kDt);
  }
  EXPECT_EQ(in.activeTouchCount(), 2) << "a slow pinch is still a pinch";
  EXPECT_TRUE(in.GetMouseButton()) << "the first finger keeps the pointer";

  Input m;
  m.SetTouchDrivesPointer(true);
  m.SetTapSlop(20);
  m.PushTouchDown(0, {10, 10});
  m.NewFrame(kDt);
  m.MarkPointerResting();
  EXPECT_EQ(m.activeTouchCount(), 0);
  m.PushTouchMove(0, {15, 10});
  m.NewFrame(kDt);
  EXPECT_EQ(m.activeTouchCount(), 0) << "within the slop";
  m.PushTouchMove(0, {40, 10});
  m.NewFrame(kDt);
  EXPECT_EQ(m.activeTouchCount(), 1) << "past the slop";
}

// CancelAll gives up what is held: the pointer's press is canceled, not released, and the
// fingers and everything pushed are gone.
TEST(InputTouchPointer, CancelAllGivesUpThePressWithoutARelease) {
  Input in;
  in.SetTouchDrivesPointer(true);
  in.PushTouchDown(0, {10, 10});
  in.NewFrame(kDt);
  in.PushTouchMove(0, {12, 10});
  in.CancelAll();
  in.NewFrame(kDt);
  EXPECT_TRUE(in.GetMouseButtonCanceled());
  EXPECT_FALSE(in.GetMouseButtonUp());
  EXPECT_FALSE(in.GetMouseButton());
  EXPECT_EQ(in.touchCount(), 0);
  in.PushTouchUp(0, {12, 10});  // the finger that was canceled lifts: nothing
  in.NewFrame(kDt);
  EXPECT_FALSE(in.GetMouseButtonUp());
}

}  // namespace
}  // namespace vel
