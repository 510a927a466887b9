// The picture's layers when the screen opens: a new picture, a reopened one, bytes that do not
// decode, a line art of another size and a missing one. The screen works in every case.
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "tests/painting/paint_fixture.h"

namespace vel::painttest {
namespace {

constexpr Rgba32 kRed{238, 17, 34, 255};  // colour 0, active after the start
constexpr Rgba32 kSky{51, 204, 255, 255};

TEST(ImageControllerComponent, EveryWayOfOpeningAPictureLeavesAWorkingScreen) {
  const std::vector<Rgba32> saved = WithRoom(WhiteLayer(), kBottomRight, kSky);
  struct Case {
    const char* what;
    PaintOptions options;
    std::vector<Rgba32> layer;  // at the start
    bool fills;
    const char* logged;  // a line containing this, or "" for none at warning level or above
  };
  const Case cases[] = {
      {"new picture", {.picture = "fixture"}, WhiteLayer(), true, ""},
      {"reopened picture",
       {.savedBytes = std::make_shared<std::vector<uint8_t>>(EncodePngRgba(saved, kW, kH))},
       saved,
       true,
       ""},
      {"undecodable saved bytes",
       {.savedBytes = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3})},
       WhiteLayer(),
       true,
       "could not be read"},
      {"line art of another size", {.picture = "wrongsize"}, WhiteLayer(), false, "differ in size"},
      {"missing line art", {.picture = "nosuchpicture"}, WhiteLayer(), false, "nosuchpicture"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    LogCapture log;
    PaintScreen s(k.options);
    EXPECT_EQ(LayerDiff(s.Layer(), k.layer), "");
    if (*k.logged) {
      EXPECT_GE(log.CountContaining(k.logged), 1);
    } else {
      EXPECT_EQ(log.Count(LogLevel::kWarning) + log.Count(LogLevel::kError), 0);
    }
    s.Tap(PaintScreen::At(15, 10));
    EXPECT_EQ(LayerDiff(s.Layer(), k.fills ? WithRoom(k.layer, kBottomLeft, kRed) : k.layer), "");
    if (!k.fills) {
      EXPECT_GE(log.CountContaining("nothing filled"), 1);
    }
    // The brush works whatever the line art.
    const std::vector<Rgba32> before = s.Layer();
    s.tools->OnSelectTool(2);
    s.Tap(PaintScreen::At(50, 40));
    EXPECT_EQ(LayerDiff(s.Layer(), WithRoom(before, {49, 38, 4, 4}, kRed)), "");
  }
}

}  // namespace
}  // namespace vel::painttest
