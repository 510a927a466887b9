// The rule of when the screen is kept on: a table of what happened and when it is asked.
#include "platform/services/screen_awake.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

TEST(ScreenAwake, OnOnlyWhilePressedOrTouchedWithinTheTimeAndNeverHidden) {
  struct Case {
    const char* what;
    bool touched;    // touched at 10 s
    bool pressing;   // and still pressing
    bool hidden;     // hidden after
    double askedAt;  // seconds
    bool on;
    double left;  // SecondsLeft, or -1 for none
  };
  const Case cases[] = {
      {"never touched", false, false, false, 10, false, -1},
      {"just touched", true, false, false, 10, true, 120},
      {"touched a minute ago", true, false, false, 70, true, 60},
      {"touched two minutes ago", true, false, false, 130, false, -1},
      {"pressing for three minutes", true, true, false, 190, true, -1},
      {"touched, hidden", true, false, true, 11, false, -1},
      {"pressing, hidden", true, true, true, 11, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenAwake rule;
    if (c.touched) rule.Touched(10);
    rule.SetPressing(c.pressing);
    if (c.hidden) rule.SetVisible(false);
    EXPECT_EQ(rule.KeepOn(c.askedAt), c.on);
    const std::optional<double> left = rule.SecondsLeft(c.askedAt);
    if (c.left < 0) {
      EXPECT_FALSE(left);
    } else {
      ASSERT_TRUE(left);
      EXPECT_DOUBLE_EQ(*left, c.left);
    }
  }
}

TEST(ScreenAwake, ShownAgainItNeedsATouchOnceTheTimeIsOverAndALiftStartsTheTime) {
  ScreenAwake rule(2.0);
  rule.Touched(0);
  rule.SetPressing(true);
  EXPECT_TRUE(rule.KeepOn(100));
  rule.SetPressing(false);
  rule.Touched(100);  // the lift
  EXPECT_TRUE(rule.KeepOn(101.5));
  EXPECT_FALSE(rule.KeepOn(102));
  rule.SetVisible(false);
  rule.SetVisible(true);
  EXPECT_FALSE(rule.KeepOn(103)) << "a press is not carried through hiding";
  rule.Touched(103);
  EXPECT_TRUE(rule.KeepOn(103));
}

}  // namespace
}  // namespace vel
