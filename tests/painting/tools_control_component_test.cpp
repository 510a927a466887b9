// The tool controller on a small painting screen: how each level shapes the screen, colour
// selection (by button, by pick, with the eraser, with the alpha), and the tool menu.
#include <gtest/gtest.h>

#include <set>

#include "painting/palette_tables.h"
#include "painting/tool_levels.h"
#include "tests/painting/paint_fixture.h"

namespace vel::painttest {
namespace {

// Includes the full alpha a screen starts with, so one constant serves as the expected starting
// colour at each level.
constexpr Rgba32 kRed{238, 17, 34, 255};  // colour 0 of every list

// The palette tables hold three bytes a colour, so the alpha is set to 255 here. A comparison with
// ActiveColor therefore holds only while the screen is at full alpha. n must be below the length
// of that level's list.
Rgba32 PaletteColour(interfaceType level, int n) {
  Rgb c = PaletteBytes(level)[static_cast<size_t>(n)];
  return {c.r, c.g, c.b, 255};
}

// The levels' table itself: what each level offers.
TEST(ToolLevels, TheTableStatesEachLevel) {
  // The tools are a set because their order in the table is not under test here.
  struct Case {
    interfaceType level;
    std::set<int> tools;
    size_t colours;
    bool undo, zoom, alpha, size, brushOn;
  };
  // The expected values are written out by hand instead of being read from kToolLevels, because
  // the screen test below takes that table as its truth and would follow a wrong row without
  // failing.
  const Case cases[] = {
      {interfaceType::simplest, {1}, 9, false, false, false, false, false},
      {interfaceType::simple, {1, 4, 0}, 36, false, false, false, false, true},
      {interfaceType::medium, {1, 4, 0, 2, 6}, 64, true, true, false, false, true},
      {interfaceType::complex, {0, 1, 2, 3, 4, 5, 6}, 120, true, true, true, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.level));
    const ToolLevelOptions& o = ToolLevelOptionsFor(k.level);
    EXPECT_EQ(o.level, k.level);
    std::set<int> offered;
    // Only the first toolCount entries count. The set swallows repeats, so the size check below is
    // needed too: a bucket listed twice gives the set {1}, which matches, but a toolCount of 2
    // against 1 tool.
    for (int i = 0; i < o.toolCount; ++i) offered.insert(static_cast<int>(o.tools[size_t(i)]));
    EXPECT_EQ(offered, k.tools);
    EXPECT_EQ(static_cast<size_t>(o.toolCount), k.tools.size()) << "a tool listed twice";
    EXPECT_EQ(PaletteBytes(k.level).size(), k.colours);
    EXPECT_EQ(o.undo, k.undo);
    EXPECT_EQ(o.zoom, k.zoom);
    EXPECT_EQ(o.alpha, k.alpha);
    EXPECT_EQ(o.brushSize, k.size);
    EXPECT_EQ(o.OffersBrush(), k.brushOn);
    // Only the youngest's screen keeps to the colour menu: the chooser only shows the bucket.
    const bool youngest = k.level == interfaceType::simplest;
    EXPECT_EQ(o.toolChooser, !youngest);
    EXPECT_EQ(o.colourMenuStaysOpen, youngest);
    EXPECT_EQ(o.colourRowScrolls, !youngest);
  }
}

// The screen at each level is what the table says.
TEST(ToolsControlComponent, EachLevelShapesTheScreen) {
  // Expectations come from the table row itself, so this test proves that the screen follows the
  // table, not that the table is right.
  for (const ToolLevelOptions& k : kToolLevels) {
    SCOPED_TRACE(static_cast<int>(k.level));
    PaintScreen s({.level = k.level});
    ToolsControl& t = *s.tools;
    for (int i = 0; i < kToolCount; ++i)
      EXPECT_EQ(t.toolMenu.toolsBtns[static_cast<size_t>(i)]->activeSelf(),
                k.Offers(static_cast<Tools>(i)))
          << i;
    EXPECT_EQ(s.colourContent->childCount(), PaletteBytes(k.level).size());
    EXPECT_EQ(t.selectedColors.size(), PaletteBytes(k.level).size());
    EXPECT_EQ(t.topBar.undoBtn->gameObject()->activeSelf(), k.undo);
    // Nothing has been painted yet, so the button cannot be pressed even at the levels that show
    // it.
    EXPECT_FALSE(t.topBar.undoBtn->interactable());
    EXPECT_EQ(t.CanZoom(), k.zoom);
    EXPECT_EQ(t.bottomBar.selectAlphaColorMenu->activeSelf(), k.alpha);
    EXPECT_EQ(s.brush->enabled(), k.OffersBrush());
    EXPECT_EQ(t.bottomBar.chooseToolsBtn->GetComponent<Button>()->enabled(), k.toolChooser);
    EXPECT_EQ(t.canCloseChangeColorMenu, !k.colourMenuStaysOpen);
    // The scroll view sits two levels above the row's content object.
    EXPECT_EQ(s.colourContent->parent()->parent()->GetComponent<ScrollRect>()->horizontal,
              k.colourRowScrolls);
    EXPECT_TRUE(t.topBar.lockBtn->activeSelf()) << "the lock is offered at every level";
    // Every level starts with the bucket, colour 0 at full alpha, in paint mode.
    EXPECT_EQ(t.SelectedTools(), Tools::PaintBucket);
    EXPECT_EQ(t.ActiveColor(), kRed);
    EXPECT_EQ(s.bucket->paintColor, ToRgba(kRed));
    EXPECT_FALSE(t.CanMove());
    EXPECT_TRUE(s.Check(0)->activeSelf());
    // The size button comes with a brush tool where the level offers it.
    EXPECT_FALSE(t.bottomBar.changeBrushSizeMenuBtn->activeSelf());
    // The brush is selected at each level, also at the simplest, which does not offer it. There
    // brushSize is false, so the size button has to stay hidden even with a brush tool selected.
    t.OnSelectTool(4);
    EXPECT_EQ(t.bottomBar.changeBrushSizeMenuBtn->activeSelf(), k.brushSize);
    t.OnSelectTool(1);
    EXPECT_FALSE(t.bottomBar.changeBrushSizeMenuBtn->activeSelf());
  }
}

TEST(ToolsControlComponent, TheSimplestLevelKeepsTheColourMenuOpenAndTheChooserOff) {
  PaintScreen s({.level = interfaceType::simplest});
  EXPECT_TRUE(s.tools->colourMenu.selectColorMenu->activeSelf());
  EXPECT_TRUE(s.tools->topBar.lockBtn->activeSelf());
  EXPECT_FALSE(s.tools->bottomBar.chooseToolsBtn->GetComponent<Button>()->enabled());
  s.tools->OnPressCloseMenu();
  // A close that runs over several frames would still show the menu right after the call, so the
  // check waits until such a close would have had time to end.
  s.Frames(40);
  EXPECT_TRUE(s.tools->colourMenu.selectColorMenu->activeSelf());
}

TEST(ToolsControlComponent, APickedColourListedTwiceMarksTheLaterNumber) {
  PaintScreen s;
  const Rgba32 pink = PaletteColour(interfaceType::complex, 88);
  // The test rests on two neighbouring entries having the same bytes. If the list changes so that
  // they differ, it stops here instead of checking marks that no longer mean anything.
  ASSERT_EQ(pink, PaletteColour(interfaceType::complex, 89));
  // The whole layer gets the colour, so the pick finds it wherever the press lands.
  for (int i = 0; i < kW * kH; ++i) s.layer().data()[i] = pink;
  s.Press(PaintScreen::At(50, 40));
  // Holding the press for a second is what picks the colour up from the layer. No palette button
  // is pressed, so the screen has to find the number from the colour alone.
  s.Hold(1.0);
  ASSERT_EQ(s.tools->ActiveColor(), pink);
  EXPECT_EQ(s.tools->lastColorSelectedId, 89);
  EXPECT_TRUE(s.Check(89)->activeSelf());
  EXPECT_FALSE(s.Check(88)->activeSelf());
  EXPECT_FALSE(s.Check(0)->activeSelf());
  // A later press leaves its own check mark only.
  s.PressColour(5);
  // 120 is the length of the complex level's list, so each check mark is looked at, including
  // number 89 left by the pick.
  for (int n = 0; n < 120; ++n) EXPECT_EQ(s.Check(n)->activeSelf(), n == 5) << n;
}

TEST(ToolsControlComponent, AColourPressEndsTheEraserAndResetsTheAlpha) {
  struct Case {
    int toolBeforeEraser;
    Tools after;
  };
  // Three different starting tools show that the colour press goes back to the tool used before
  // the eraser and not to a fixed one.
  for (Case k : {Case{1, Tools::PaintBucket}, Case{4, Tools::Brush}, Case{6, Tools::Spray}}) {
    SCOPED_TRACE(k.toolBeforeEraser);
    PaintScreen s;
    ToolsControl& t = *s.tools;
    t.OnSelectTool(k.toolBeforeEraser);
    t.ControlColorAlpha(100);
    // ControlColorAlpha is called directly, so the slider is moved by hand to match. Otherwise the
    // later check for 255 could pass on a slider that had not moved. Setting it without notifying
    // keeps its listeners from running.
    s.alphaSlider->SetValueWithoutNotify(100);
    EXPECT_EQ(t.CurrentAlpha(), 100);
    EXPECT_EQ(t.ActiveColor().a, 100);
    t.OnSelectTool(0);
    ASSERT_EQ(t.SelectedTools(), Tools::Eraser);
    s.PressColour(7);
    EXPECT_EQ(t.SelectedTools(), k.after);
    EXPECT_EQ(t.CurrentAlpha(), 255);
    EXPECT_EQ(s.alphaSlider->value(), 255.0f);
    EXPECT_EQ(t.ActiveColor(), PaletteColour(interfaceType::complex, 7));
    EXPECT_TRUE(s.Check(7)->activeSelf());
    EXPECT_FALSE(s.Check(0)->activeSelf());
  }
}

TEST(ToolsControlComponent, TheActiveToolsEntryCannotBePressed) {
  PaintScreen s;
  ToolsControl& t = *s.tools;
  t.OnPressChooseBrush();
  auto entry = [&](int tool) {
    return t.toolMenu.toolsBtns[static_cast<size_t>(tool)]->GetComponent<Button>();
  };
  int clicks = 0;
  // The counter is an extra listener on each entry, so it sees just those clicks that the button
  // lets through.
  for (int tool = 0; tool < kToolCount; ++tool) entry(tool)->onClick.AddListener([&] { ++clicks; });
  for (int selected : kToolMenuOrder) {
    SCOPED_TRACE(selected);
    entry(selected)->Click();
    ASSERT_EQ(t.toolId, selected);
    for (int tool = 0; tool < kToolCount; ++tool)
      EXPECT_EQ(entry(tool)->interactable(), tool != selected) << tool;
    // The click that selected the tool may have been counted, so the count restarts before the
    // second click on the same entry, which must reach no listener.
    clicks = 0;
    entry(selected)->Click();
    EXPECT_EQ(clicks, 0);
  }
}

}  // namespace
}  // namespace vel::painttest
