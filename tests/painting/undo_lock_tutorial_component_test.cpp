// Undo, the lock and the zoom tutorial of the tool controller on a small painting screen.
#include <gtest/gtest.h>

#include "tests/painting/paint_fixture.h"

namespace vel::painttest {
namespace {

constexpr Rgba32 kRed{238, 17, 34, 255};  // colour 0, active after the start

TEST(UndoComponent, UndoAfterAFillRestoresThePictureAndThenIgnoresPresses) {
  PaintScreen s;
  s.Tap(PaintScreen::At(50, 40));
  ASSERT_EQ(LayerDiff(s.Layer(), WithRoom(WhiteLayer(), kTopRight, kRed)), "");
  ASSERT_TRUE(s.tools->topBar.undoBtn->interactable());
  s.TakeUpload();
  s.tools->topBar.undoBtn->Click();
  EXPECT_EQ(LayerDiff(s.Layer(), WhiteLayer()), "");
  EXPECT_TRUE(s.layer().hasPendingUpload());
  EXPECT_FALSE(s.tools->topBar.undoBtn->interactable());
  // The bucket works on the restored picture.
  s.Tap(PaintScreen::At(15, 10));
  EXPECT_EQ(LayerDiff(s.Layer(), WithRoom(WhiteLayer(), kBottomLeft, kRed)), "");
}

TEST(UndoComponent, UndoAfterAStrokeRestoresThePictureAndMoveModeKeepsItUndone) {
  PaintScreen s;
  s.Tap(PaintScreen::At(50, 40));  // a red room, then a stroke across it
  const std::vector<Rgba32> filled = WithRoom(WhiteLayer(), kTopRight, kRed);
  s.tools->OnSelectTool(2);
  s.PressColour(35);
  s.Press(PaintScreen::At(36, 30));
  for (int i = 1; i <= 12; ++i) s.MoveTo(PaintScreen::At(36 + 2 * i, 30 + i));
  s.Release(PaintScreen::At(60, 42));
  ASSERT_NE(LayerDiff(s.Layer(), filled), "");
  s.tools->topBar.undoBtn->Click();
  EXPECT_EQ(LayerDiff(s.Layer(), filled), "");
  // Move mode puts the brush's committed copy back: it must hold the undone picture.
  s.tools->OnPressMove();
  s.Frames(2);
  EXPECT_EQ(LayerDiff(s.Layer(), filled), "");
  // A new stroke over the same place, removed by move mode while in progress, gives back the
  // undone picture: the committed copy took the undo too.
  s.tools->OnPressPaint();
  s.Press(PaintScreen::At(36, 30));
  for (int i = 1; i <= 12; ++i) s.MoveTo(PaintScreen::At(36 + 2 * i, 30 + i));
  s.tools->OnPressMove();
  s.Frames(2);
  EXPECT_EQ(LayerDiff(s.Layer(), filled), "");
}

TEST(LockComponent, TheLockedExitIgnoresPressesAndTheGateUnlocksWithPaintingHalfASecondLater) {
  PaintScreen s;
  Button* exit = s.tools->topBar.exitBtn->GetComponent<Button>();
  s.tools->topBar.lockBtn->SetActive(true);  // the scene shows it
  s.tools->topBar.lockBtn->GetComponent<Button>()->Click();
  EXPECT_FALSE(s.tools->topBar.lockBtn->activeSelf());
  EXPECT_TRUE(s.tools->topBar.unlockBtn->activeSelf());
  exit->Click();
  EXPECT_EQ(s.exitPresses, 0);
  s.Tap(PaintScreen::At(50, 40));
  EXPECT_EQ(LayerDiff(s.Layer(), WithRoom(WhiteLayer(), kTopRight, kRed)), "")
      << "painting works while locked";

  s.tools->topBar.unlockBtn->GetComponent<Button>()->Click();
  ASSERT_EQ(s.gate->opened, 1);
  EXPECT_EQ(s.gate->caller, s.control);
  EXPECT_EQ(s.gate->method, "Unlock");
  EXPECT_EQ(s.gate->parameter, "");
  EXPECT_FALSE(s.bucket->canPaint);
  EXPECT_FALSE(s.brush->canPaint);

  // The gate's right answer.
  s.engine.SendMessage(s.gate->caller, s.gate->method);
  EXPECT_TRUE(s.tools->topBar.lockBtn->activeSelf());
  EXPECT_FALSE(s.tools->topBar.unlockBtn->activeSelf());
  exit->Click();
  EXPECT_EQ(s.exitPresses, 1);
  s.Hold(0.45);
  EXPECT_FALSE(s.bucket->canPaint);
  s.Hold(0.1);
  EXPECT_TRUE(s.bucket->canPaint);
  EXPECT_TRUE(s.brush->canPaint);
}

TEST(ZoomTutorialComponent, ShownUntilDismissedOnceInTheRunAndPaintingResumesHalfASecondLater) {
  PaintScreen s({.level = interfaceType::medium, .seenZoomTutorial = false});
  EXPECT_TRUE(s.tools->overlays.zoomTutorial->activeSelf());
  s.tools->OnPressPaint();  // even the paint button does not let painting through
  s.Tap(PaintScreen::At(50, 40));
  EXPECT_EQ(LayerDiff(s.Layer(), WhiteLayer()), "");

  // Leaving the screen without dismissing it shows it again.
  s.engine.LoadScene("Paint");
  s.Frames(2);
  EXPECT_TRUE(s.tools->overlays.zoomTutorial->activeSelf());

  s.tools->OnPressZoomTutorial();
  EXPECT_FALSE(s.tools->overlays.zoomTutorial->activeSelf());
  EXPECT_TRUE(s.ctx.settings.hasSeenZoomTutorial);
  s.Hold(0.45);
  EXPECT_FALSE(s.bucket->canPaint);
  s.Hold(0.1);
  EXPECT_TRUE(s.bucket->canPaint);
  s.Tap(PaintScreen::At(50, 40));
  EXPECT_EQ(LayerDiff(s.Layer(), WithRoom(WhiteLayer(), kTopRight, kRed)), "");

  s.engine.LoadScene("Paint");
  s.Frames(2);
  EXPECT_FALSE(s.tools->overlays.zoomTutorial->activeSelf());
  EXPECT_FALSE(s.bucket->canPaint) << "the screen's opening is waited out";
  s.Frames(PaintScreen::kOpeningFrames);
  EXPECT_TRUE(s.bucket->canPaint);
}

}  // namespace
}  // namespace vel::painttest
