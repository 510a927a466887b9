// Named animation states on UI elements.
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_animator.h"
#include "tests/platform/ui_test_util.h"

namespace vel {
namespace {

using uitest::UiTest;

class UiAnimatorTest : public UiTest {
 protected:
  // A menu at (100, 100) with a 0.4 s "CloseMenu" that slides it down 200 units, shrinks it to
  // half and fades it out.
  void BuildMenu() {
    // Builds the menu with three tracks of one clip; the pointers are kept for the test bodies,
    // which may use them only after this call.
    Build([&](Scene&, GameObject* c) {
      menu = Box(c, "Menu", {100, 100, 200, 100});
      group = menu->AddComponent<CanvasGroup>();
      animator = menu->AddComponent<UiAnimator>();
      UiClip close;
      close.tracks.push_back(
          {UiAnimProperty::kAnchoredPosition, {{0, {100, 100}}, {0.4f, {100, -100}}}});
      close.tracks.push_back({UiAnimProperty::kScale, {{0, {1, 1}}, {0.4f, {0.5f, 0.5f}}}});
      // This track ends at 0.2 s while the others run to 0.4 s, so the alpha has to hold its last
      // key for the rest of the clip. Only the first number of each key changes, and it is the one
      // that drives the alpha.
      close.tracks.push_back({UiAnimProperty::kAlpha, {{0, {1, 0}}, {0.2f, {0, 0}}}});
      animator->AddState("CloseMenu", close);
    });
  }
  Vec2 position() const { return menu->GetComponent<RectTransform>()->anchoredPosition; }
  GameObject* menu = nullptr;
  CanvasGroup* group = nullptr;
  UiAnimator* animator = nullptr;
};

TEST_F(UiAnimatorTest, CloseMenuRunsWithinHalfASecondAndEndsOnItsLastKeys) {
  BuildMenu();
  animator->Play("CloseMenu");
  EXPECT_TRUE(animator->isPlaying());
  EXPECT_EQ(position(), Vec2(100, 100));
  // A quarter of the 0.4 s clip: y = 100 - 200 / 4 = 50 and scale = 1 - 0.5 / 4 = 0.875. The alpha
  // is halfway through its 0.2 s, at 0.5.
  Frames(6);  // 0.1 s
  EXPECT_NEAR(position().y, 50, 1e-3);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-5);
  EXPECT_NEAR(menu->localScale().x, 0.875f, 1e-5);
  int frames = 6;
  // The limit of 600 frames ends the loop if the clip never finishes, and the check below then
  // fails.
  while (animator->isPlaying() && frames < 600) {
    engine.Step();
    ++frames;
  }
  EXPECT_LE(frames, 30);  // 0.5 s at 60 Hz
  // Compared exactly: the last step must land on the final keys even when the frame time does not
  // fall on 0.4 s.
  EXPECT_EQ(position(), Vec2(100, -100));
  EXPECT_EQ(menu->localScale(), Vec3(0.5f, 0.5f, 1));
  EXPECT_EQ(group->alpha, 0);
  EXPECT_EQ(animator->currentState(), "CloseMenu");
}

TEST_F(UiAnimatorTest, UnknownStateLogsOnceAndChangesNothing) {
  BuildMenu();
  LogCapture log;
  animator->Play("OpenMenu");
  EXPECT_EQ(log.Count(LogLevel::kError), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_FALSE(animator->isPlaying());
  // Lets frames pass, so a state wrongly started would have time to move the menu.
  Frames(3);
  EXPECT_EQ(position(), Vec2(100, 100));
}

TEST_F(UiAnimatorTest, AMenuHiddenAfterClosingShowsAsBuiltWhenShownAgain) {
  BuildMenu();
  animator->Play("CloseMenu");
  // 30 frames are 0.5 s, so the 0.4 s clip has ended and the menu rests on its last keys before it
  // is hidden.
  Frames(30);
  menu->SetActive(false);
  Frames(3);
  menu->SetActive(true);
  Frames(1);
  EXPECT_EQ(position(), Vec2(100, 100));
  EXPECT_EQ(menu->localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(group->alpha, 1);
  // Closing again runs the whole clip again.
  animator->Play("CloseMenu");
  // The menu is back at its built position, so reaching the end again proves that playback
  // restarted from time 0.
  Frames(30);
  EXPECT_EQ(position(), Vec2(100, -100));
}

}  // namespace
}  // namespace vel
