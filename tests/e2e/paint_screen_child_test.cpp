// The painting screen as children meet it in their first minutes, driven in the real Paint
// scene: buttons never reach the picture, a stroke starts where the finger is, the tool chooser
// and the colour button show the colour that paints, painting comes back 0.5 s after the
// tutorial, the gate and the Back question (and stays off when the question or the gate opens
// again), and the simplest level shows no close button that does nothing. Then what a child
// sees and hears: buttons that cannot act look it and answer with a soft "no", the pick and a
// wrong gate answer are heard and every sound is short and soft, targets are 9 mm on a phone,
// the colour row shows that it scrolls with swatches drawn for their shape, and the Back
// question's three answers cannot be taken for each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/parental_control.h"
#include "painting/brush.h"
#include "painting/paint_bucket.h"
#include "painting/palette_tables.h"
#include "painting/tools_control.h"
#include "painting/ui_control.h"
#include "platform/audio/audio_source.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/system_services.h"
#include "platform/ui/button.h"
#include "platform/ui/disabled_button_feedback.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

constexpr const char* kColours = "Canvas/BottomBar/ColorMenu/Scroll View/Viewport/Content/";
constexpr const char* kTools = "Canvas/BottomBar/ToolsMenu/Scroll View/Viewport/Content/";
constexpr const char* kDigits = "GateCanvas/ParentalControl/Panel/Box/ButtonNumber";
constexpr const char* kDialog = "DialogCanvas/AlertModal";

bool Near(Rgba32 a, Rgba32 b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Str(Rgba32 c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

Rgba32 Listed(interfaceType level, int n) {
  Rgb c = PaletteBytes(level)[static_cast<size_t>(n)];
  return {c.r, c.g, c.b, 255};
}

class NoShareSheet : public ShareSheet {
 public:
  void Share(const std::string&, const std::string&, const std::string&,
             const std::string&) override {
    ++calls;
  }
  int calls = 0;
};

struct Screen {
  Screen(interfaceType level, bool mobile, bool seenTutorial = true, int width = 540,
         int height = 960)
      : level(level), app(Start(level, mobile, seenTutorial, width, height)) {
    tools = app.Get<ToolsControl>("Control");
    brush = app.Get<Brush>("Control");
    bucket = app.Get<PaintBucket>("Control");
    colour = app.Get<SpriteRenderer>("Picture/ColourLayer");
  }
  static AppDriver::Options Start(interfaceType level, bool mobile, bool seenTutorial, int width,
                                  int height) {
    AppDriver::Options o;
    o.settings.currentInterfaceType = level;
    o.paint.currentSelectedImage = "trelvo00";
    o.settings.hasSeenZoomTutorial = seenTutorial;
    o.scene = "Paint";
    o.mobile = mobile;
    o.width = width;
    o.height = height;
    return o;
  }

  // A point of the picture, u and v in 0..1 from its top-left corner, on the screen.
  Vec2 OnPicture(float u, float v) {
    const Vec2 a = app.ScreenPointOf("Picture/PointTopLeft");
    const Vec2 b = app.ScreenPointOf("Picture/PointRight");
    const Vec2 c = app.ScreenPointOf("Picture/PointBottom");
    return {a.x + (b.x - a.x) * u, a.y + (c.y - a.y) * v};
  }
  // The colour layer's pixel under picture point (u, v).
  Rgba32 LayerAt(float u, float v) {
    const Texture& t = *colour->sprite()->texture;
    const int x = static_cast<int>(u * static_cast<float>(t.width()));
    const int y = t.height() - 1 - static_cast<int>(v * static_cast<float>(t.height()));
    return t.data()[static_cast<size_t>(y * t.width() + x)];
  }
  std::vector<Rgba32> Layer() { return colour->sprite()->texture->GetPixels32(); }
  void PressColour(int n) {
    if (!app.Find("Canvas/BottomBar/ColorMenu")->activeInHierarchy())
      app.ClickObject("Canvas/BottomBar/ChooseColorButton");
    app.Get<Button>(kColours + std::to_string(n))->Click();
  }
  void ChooseTool(int tool) {
    app.ClickObject("Canvas/BottomBar/ChooseToolsButton");
    app.ClickObject(kTools + std::to_string(tool));
    app.Seconds(0.6);
  }
  // Screen pixels near `c` in the square of side `side` around `centre`.
  int CountNear(Vec2 centre, float side, Rgba32 c) {
    ScreenCapture shot = app.Screen();
    int n = 0;
    for (int dy = 0; dy < static_cast<int>(side); ++dy) {
      for (int dx = 0; dx < static_cast<int>(side); ++dx) {
        const int x = static_cast<int>(centre.x - side / 2) + dx;
        const int y = shot.height - 1 - (static_cast<int>(centre.y - side / 2) + dy);
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
        n += Near(shot.pixels[static_cast<size_t>(y * shot.width + x)], c) ? 1 : 0;
      }
    }
    return n;
  }
  // A bucket tap at (u, v) of the picture; whether it filled.
  bool TapFills(float u, float v) {
    const std::vector<Rgba32> before = Layer();
    app.Click(OnPicture(u, v));
    app.Frames(1);
    return !(Layer() == before);
  }
  void Unlock() {
    auto* gate = app.Get<ParentalControl>("GateCanvas/ParentalControl");
    app.ClickObject("Canvas/TopBar/UnlockButton");
    ASSERT_TRUE(gate->gameObject()->activeInHierarchy());
    for (int d : std::vector<int>(gate->password)) app.ClickObject(kDigits + std::to_string(d + 1));
    ASSERT_FALSE(gate->gameObject()->activeInHierarchy());
  }

  // How often a sound of the scene played (-1000, and a failure, when it has no such sound).
  int Plays(const char* sound) {
    auto* a = app.Get<AudioSource>(std::string("Sounds/") + sound);
    return a ? a->playCount() : -1000;
  }

  interfaceType level;
  AppDriver app;
  ToolsControl* tools = nullptr;
  Brush* brush = nullptr;
  PaintBucket* bucket = nullptr;
  SpriteRenderer* colour = nullptr;
};

const interfaceType kLevels[] = {interfaceType::simplest, interfaceType::simple,
                                 interfaceType::medium, interfaceType::complex};

// The share moves the camera to the capture framing inside a click (the gate's last digit,
// the share button asking the gate first); the pointer, mapped through that framing in the
// same frame, must not turn the release into a fill.
TEST(PaintScreenChildE2E, ShareNeverPaintsThePictureAtAnyLevelWithMouseOrTouch) {
  for (interfaceType level : kLevels) {
    for (bool mobile : {false, true}) {
      SCOPED_TRACE("level " + std::to_string(static_cast<int>(level)) +
                   (mobile ? " touch" : " mouse"));
      Screen s(level, mobile);
      ASSERT_TRUE(s.app.ok());
      NoShareSheet sheet;
      s.app.engine().services().share = &sheet;
      const std::vector<Rgba32> before = s.Layer();
      s.app.ClickObject("Canvas/TopBar/ShareButton");
      auto* gate = s.app.Get<ParentalControl>("GateCanvas/ParentalControl");
      ASSERT_TRUE(gate->gameObject()->activeInHierarchy());
      for (int d : std::vector<int>(gate->password))
        s.app.ClickObject(kDigits + std::to_string(d + 1));
      s.app.Frames(3);
      s.app.engine().services().share = nullptr;
      EXPECT_EQ(sheet.calls, 1);
      EXPECT_TRUE(s.Layer() == before) << "the share button painted the picture";
    }
  }
}

// A stroke whose press came down on the bottom bar starts where the finger first reaches the
// picture, not with a line from the end of the previous stroke.
TEST(PaintScreenChildE2E, AStrokeStartedOnTheBarStartsWhereTheFingerIs) {
  for (bool mobile : {false, true}) {
    SCOPED_TRACE(mobile ? "touch" : "mouse");
    Screen s(interfaceType::complex, mobile);
    ASSERT_TRUE(s.app.ok());
    AppDriver& app = s.app;
    s.ChooseTool(4);
    ASSERT_EQ(s.tools->SelectedTools(), Tools::Brush);
    app.Drag(s.OnPicture(0.2f, 0.2f), s.OnPicture(0.4f, 0.2f), 10);
    const Rgba32 between = s.LayerAt(0.6f, 0.45f);
    ASSERT_NE(s.LayerAt(0.3f, 0.2f), between) << "the first stroke painted";

    // An empty stretch of the bottom bar, between the colour button and the pop-up buttons.
    const Vec2 bar = {s.app.width() * 160.0f / 360, s.app.height() - 112.0f * s.app.width() / 360};
    app.Move(bar);
    app.Press(bar);
    app.Frames(2);
    app.Move(s.OnPicture(0.8f, 0.7f));
    app.Frames(1);
    for (int i = 1; i <= 8; ++i) {
      app.Move(s.OnPicture(0.8f, 0.7f - 0.025f * static_cast<float>(i)));
      app.Frames(1);
    }
    app.Release(s.OnPicture(0.8f, 0.5f));
    app.Frames(2);
    EXPECT_NE(s.LayerAt(0.8f, 0.6f), between) << "the stroke from the bar painted nothing";
    EXPECT_EQ(s.LayerAt(0.6f, 0.45f), between)
        << "a straight line joined the previous stroke's end to the new one";
  }
}

// The chooser's colour overlay lies over its tool icon and shows the active colour after any
// number of presses on the chooser; for the eraser it is gone.
TEST(PaintScreenChildE2E, TheToolChooserKeepsShowingTheActiveColour) {
  struct Case {
    int tool;
    bool colourShown;
  };
  for (Case c : {Case{1, true}, Case{4, true}, Case{0, false}}) {
    SCOPED_TRACE("tool " + std::to_string(c.tool));
    Screen s(interfaceType::simple, /*mobile=*/false);
    ASSERT_TRUE(s.app.ok());
    const Rgba32 blue = Listed(interfaceType::simple, 23);
    s.PressColour(23);
    s.ChooseTool(c.tool);
    s.app.ClickObject("Canvas/BottomBar/ChooseToolsButton");  // and once more
    s.app.ClickObject("Canvas/BottomBar/ChooseColorButton");
    s.app.Frames(1);
    const Vec2 chooser = s.app.ScreenPointOf("Canvas/BottomBar/ChooseToolsButton");
    const float side = 60.0f * s.app.width() / 360;
    const int shown = s.CountNear(chooser, side, blue);
    if (c.colourShown) {
      EXPECT_GT(shown, 40) << "the active colour is not seen on the chooser";
    } else {
      EXPECT_EQ(shown, 0) << "the eraser shows a paint colour";
    }
  }
}

// The chooser draws one plate, its own: a tool icon shown over it is a tool, never a second,
// smaller plate (the simplest level's start sequence hands the icon the selected plate).
TEST(PaintScreenChildE2E, TheToolChooserDrawsOnePlate) {
  for (interfaceType level : kLevels) {
    SCOPED_TRACE("level " + std::to_string(static_cast<int>(level)));
    Screen s(level, /*mobile=*/false);
    ASSERT_TRUE(s.app.ok());
    s.app.Frames(2);
    const std::string icon = "Canvas/BottomBar/ChooseToolsButton/ToolIcon";
    if (!s.app.Find(icon)->activeInHierarchy()) continue;
    const SpritePtr shown = s.app.Get<Image>(icon)->sprite;
    for (int t = 0; t < kToolCount; ++t)
      EXPECT_NE(shown, SpritesOf(s.app.engine()).Load("toolSelected" + std::to_string(t)))
          << "a plate is drawn inside the chooser's plate";
  }
}

// The colour menu's button shows the colour that paints: pressed in the menu or picked.
TEST(PaintScreenChildE2E, TheColourButtonShowsTheActiveColour) {
  struct Case {
    interfaceType level;
    int colour;
  };
  for (Case c : {Case{interfaceType::simplest, 7}, Case{interfaceType::complex, 66}}) {
    SCOPED_TRACE("level " + std::to_string(static_cast<int>(c.level)));
    Screen s(c.level, /*mobile=*/false);
    ASSERT_TRUE(s.app.ok());
    const Vec2 button = s.app.ScreenPointOf("Canvas/BottomBar/ChooseColorButton");
    s.PressColour(c.colour);
    s.app.Frames(1);
    EXPECT_TRUE(Near(s.app.ScreenPixel(button), Listed(c.level, c.colour)))
        << Str(s.app.ScreenPixel(button));
    const Rgba32 picked{120, 40, 200, 255};
    s.tools->SelectColor(ToRgba(picked), true);
    s.app.Frames(1);
    EXPECT_TRUE(Near(s.app.ScreenPixel(button), picked)) << Str(s.app.ScreenPixel(button));
  }
}

// After each way back to the picture, painting returns 0.5 s later: not when the pointer leaves
// the panel, nor when the panel hides.
TEST(PaintScreenChildE2E, PaintingComesBackHalfASecondAfterEachWayBackToThePicture) {
  enum class Way { kTutorialOk, kGateRightAnswer, kQuestionClose, kBackKeyTwice };
  for (Way way :
       {Way::kTutorialOk, Way::kGateRightAnswer, Way::kQuestionClose, Way::kBackKeyTwice}) {
    SCOPED_TRACE("way " + std::to_string(static_cast<int>(way)));
    Screen s(interfaceType::medium, /*mobile=*/false,
             /*seenTutorial=*/way != Way::kTutorialOk);
    ASSERT_TRUE(s.app.ok());
    AppDriver& app = s.app;
    app.Move(s.OnPicture(0.5f, 0.5f));
    app.Frames(1);
    switch (way) {
      case Way::kTutorialOk:
        ASSERT_TRUE(app.Find("Canvas/ZoomTutorial")->activeSelf());
        app.ClickObject("Canvas/ZoomTutorial/OkButton");
        break;
      case Way::kGateRightAnswer:
        app.ClickObject("Canvas/TopBar/LockButton");
        s.Unlock();
        break;
      case Way::kQuestionClose:
        app.ClickObject("Canvas/TopBar/ExitButton");
        ASSERT_TRUE(app.Find(kDialog)->activeInHierarchy());
        app.ClickObject(std::string(kDialog) + "/Panel/CloseButton");
        break;
      case Way::kBackKeyTwice:
        app.PressKey(Key::kBack);
        ASSERT_TRUE(app.Find(kDialog)->activeInHierarchy());
        app.PressKey(Key::kBack);
        ASSERT_FALSE(app.Find(kDialog)->activeInHierarchy());
        break;
    }
    app.Seconds(0.42);     // the question has gone (0.4 s), the half second is not over
    app.SetSettle(false);  // taps at these exact moments
    EXPECT_FALSE(s.TapFills(0.1f, 0.08f)) << "painting came back early";
    app.Seconds(0.1);
    EXPECT_TRUE(s.TapFills(0.1f, 0.08f)) << "painting is not back 0.5 s later";
  }
}

// Every way out of the parental gate, whichever button opened it (the share button, the
// unlock button), brings painting back 0.5 s later: the right answer (the share, the unlock),
// its close button, the Back key, and a wrong answer followed by the close button. A share
// leaves painting on.
TEST(PaintScreenChildE2E, EveryWayOutOfTheGateBringsPaintingBackHalfASecondLater) {
  enum class Opener { kShare, kUnlock };
  enum class Way { kRightAnswer, kCloseButton, kBackKey, kWrongThenClose };
  for (Opener opener : {Opener::kShare, Opener::kUnlock}) {
    for (Way way : {Way::kRightAnswer, Way::kCloseButton, Way::kBackKey, Way::kWrongThenClose}) {
      for (bool mobile : {false, true}) {
        SCOPED_TRACE(std::string(opener == Opener::kShare ? "share" : "unlock") + ", way " +
                     std::to_string(static_cast<int>(way)) + (mobile ? ", touch" : ", mouse"));
        Screen s(interfaceType::simple, mobile);
        ASSERT_TRUE(s.app.ok());
        AppDriver& app = s.app;
        NoShareSheet sheet;
        app.engine().services().share = &sheet;
        auto* gate = app.Get<ParentalControl>("GateCanvas/ParentalControl");
        if (opener == Opener::kUnlock) app.ClickObject("Canvas/TopBar/LockButton");
        app.ClickObject(opener == Opener::kShare ? "Canvas/TopBar/ShareButton"
                                                 : "Canvas/TopBar/UnlockButton");
        ASSERT_TRUE(gate->gameObject()->activeInHierarchy());
        const std::string close = "GateCanvas/ParentalControl/Panel/CloseButton";
        switch (way) {
          case Way::kRightAnswer:
            for (int d : std::vector<int>(gate->password))
              app.ClickObject(kDigits + std::to_string(d + 1));
            break;
          case Way::kCloseButton:
            app.ClickObject(close);
            break;
          case Way::kBackKey:
            app.PressKey(Key::kBack);
            break;
          case Way::kWrongThenClose: {
            const int first = gate->password[0];
            for (int d : {first, first, first}) app.ClickObject(kDigits + std::to_string(d + 1));
            app.Seconds(2.1);  // the retry: the close button answers again
            app.ClickObject(close);
            break;
          }
        }
        ASSERT_FALSE(gate->gameObject()->activeInHierarchy());
        app.engine().services().share = nullptr;
        EXPECT_EQ(sheet.calls, opener == Opener::kShare && way == Way::kRightAnswer ? 1 : 0);
        app.Seconds(0.4);
        // A tap on the gate must not reach the picture: painting waits out the half second.
        // The Back key closes the gate with the pointer still on the top bar, whose area then
        // brings painting back as the pointer leaves it for the picture.
        if (way != Way::kBackKey) {
          EXPECT_FALSE(s.TapFills(0.1f, 0.08f)) << "painting came back early";
        }
        app.Seconds(0.15);
        EXPECT_TRUE(s.TapFills(0.1f, 0.08f)) << "painting is not back 0.5 s after the gate";
        EXPECT_EQ(app.Get<uiControl>("uiControl")->phase, uiControl::kPhasePainting);
      }
    }
  }
}

// A return to the picture that is still pending when the Back question or the gate opens again
// is cancelled: painting stays off behind them.
TEST(PaintScreenChildE2E, APendingReturnToPaintingIsCancelledByTheQuestionOrTheGate) {
  enum class Then { kQuestionAgain, kGate };
  for (Then then : {Then::kQuestionAgain, Then::kGate}) {
    SCOPED_TRACE(then == Then::kGate ? "gate" : "question");
    Screen s(interfaceType::simple, /*mobile=*/false);
    ASSERT_TRUE(s.app.ok());
    AppDriver& app = s.app;
    auto* exit = app.Get<uiControl>("uiControl");
    if (then == Then::kGate) app.ClickObject("Canvas/TopBar/LockButton");
    app.Move(s.OnPicture(0.5f, 0.5f));
    app.PressKey(Key::kBack);
    app.PressKey(Key::kBack);  // back to the picture: painting due in 0.5 s
    ASSERT_EQ(exit->phase, uiControl::kPhasePainting);
    if (then == Then::kGate) {
      app.ClickObject("Canvas/TopBar/UnlockButton");
      ASSERT_TRUE(app.Find("GateCanvas/ParentalControl")->activeSelf());
    } else {
      app.PressKey(Key::kBack);
      ASSERT_EQ(exit->phase, uiControl::kPhaseBack);
    }
    app.Seconds(0.8);
    EXPECT_FALSE(s.bucket->CanPaint()) << "painting came back behind the panel";
    EXPECT_FALSE(s.brush->CanPaint());
  }
}

// The colour menu cannot be closed at the simplest level, so it has no close button there.
TEST(PaintScreenChildE2E, TheCloseButtonIsShownOnlyWhereTheMenusClose) {
  for (interfaceType level : kLevels) {
    SCOPED_TRACE("level " + std::to_string(static_cast<int>(level)));
    Screen s(level, /*mobile=*/false);
    ASSERT_TRUE(s.app.ok());
    EXPECT_EQ(s.app.Find("Canvas/BottomBar/CloseMenuButton")->activeInHierarchy(),
              level != interfaceType::simplest);
  }
}

// Buttons that cannot act just now look it, and a tap on them gets the soft "no" instead of
// silence: undo with nothing to undo, the exit while the screen is locked (with its padlock).
TEST(PaintScreenChildE2E, ButtonsThatCannotActLookDisabledAndAnswerATapWithNo) {
  enum class Case { kUndoNothing, kUndoAfterFill, kExitLocked, kExitUnlocked };
  for (Case c :
       {Case::kUndoNothing, Case::kUndoAfterFill, Case::kExitLocked, Case::kExitUnlocked}) {
    SCOPED_TRACE("case " + std::to_string(static_cast<int>(c)));
    Screen s(interfaceType::complex, /*mobile=*/false);
    ASSERT_TRUE(s.app.ok());
    const bool undo = c == Case::kUndoNothing || c == Case::kUndoAfterFill;
    const bool dead = c == Case::kUndoNothing || c == Case::kExitLocked;
    if (c == Case::kUndoAfterFill) {
      ASSERT_TRUE(s.TapFills(0.1f, 0.08f));
    }
    if (c == Case::kExitLocked) s.app.ClickObject("Canvas/TopBar/LockButton");
    const std::string path = undo ? "Canvas/TopBar/UndoButton" : "Canvas/TopBar/ExitButton";
    s.app.Frames(1);
    auto* look = s.app.Get<DisabledButtonFeedback>(path);
    ASSERT_NE(look, nullptr);
    const Rgba tint = s.app.Get<Image>(path)->color;
    EXPECT_EQ(tint == look->disabledTint, dead) << "the look does not say whether it can act";
    EXPECT_EQ(tint == Rgba(1, 1, 1, 1), !dead);
    if (!undo) {
      EXPECT_EQ(s.app.Find(path + "/Padlock")->activeInHierarchy(), dead);
    }
    const int noBefore = s.Plays("Error"), pressBefore = s.Plays("Press");
    s.app.ClickObject(path);
    EXPECT_EQ(s.Plays("Error") - noBefore, dead ? 1 : 0);
    EXPECT_EQ(s.Plays("Press") - pressBefore, dead ? 0 : 1);
  }
}

// The eyedropper's pick and a wrong answer at the gate are heard.
TEST(PaintScreenChildE2E, APickAndAWrongGateAnswerAreHeard) {
  Screen s(interfaceType::complex, /*mobile=*/false);
  ASSERT_TRUE(s.app.ok());
  AppDriver& app = s.app;
  ASSERT_TRUE(s.TapFills(0.1f, 0.08f));
  app.Move(s.OnPicture(0.1f, 0.08f));
  app.Press(s.OnPicture(0.1f, 0.08f));
  app.Seconds(1.1);
  app.Release(s.OnPicture(0.1f, 0.08f));
  app.Frames(1);
  EXPECT_EQ(s.Plays("Pick"), 1) << "the pick was silent";

  app.ClickObject("Canvas/TopBar/LockButton");
  app.ClickObject("Canvas/TopBar/UnlockButton");
  auto* gate = app.Get<ParentalControl>("GateCanvas/ParentalControl");
  const std::vector<int> password = gate->password;
  const int before = s.Plays("Error");
  for (int d : {password[1], password[0], password[2]})
    app.ClickObject(kDigits + std::to_string(d + 1));
  ASSERT_EQ(gate->passwordField->text, ParentalControl::kRetryText);
  EXPECT_EQ(s.Plays("Error") - before, 1) << "the wrong answer was silent";
}

// Length in seconds and peak (0..1 of full scale) of a 16-bit PCM WAV file; {-1, -1} when it
// cannot be read.
struct WavLevel {
  double seconds = -1, peak = -1;
};
WavLevel ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
  auto u16 = [&](size_t i) { return static_cast<unsigned>(b[i] | b[i + 1] << 8); };
  auto u32 = [&](size_t i) { return u16(i) | u16(i + 2) << 16; };
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF") return {};
  unsigned rate = 0, channels = 0, bits = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    const size_t size = u32(at + 4), body = at + 8;
    if (body + size > b.size()) return {};
    if (id == "fmt ") {
      channels = u16(body + 2);
      rate = u32(body + 4);
      bits = u16(body + 14);
    } else if (id == "data" && rate > 0 && channels > 0 && bits == 16) {
      WavLevel w;
      const size_t samples = size / 2;
      w.seconds = static_cast<double>(samples / channels) / rate;
      w.peak = 0;
      for (size_t n = 0; n < samples; ++n) {
        const auto v = static_cast<int16_t>(u16(body + 2 * n));
        w.peak = std::max(w.peak, std::abs(static_cast<double>(v)) / 32768.0);
      }
      return w;
    }
    at = body + size + (size & 1);
  }
  return {};
}

// Every sound of the screen plays under a child's fingers many times a minute: each is short
// and soft (at most half a second, peaks at least 11 dB under full scale), and none is missing.
TEST(PaintScreenChildE2E, EverySoundIsShortAndSoft) {
  Screen s(interfaceType::complex, /*mobile=*/false);
  ASSERT_TRUE(s.app.ok());
  GameObject* sounds = s.app.Find("Sounds");
  ASSERT_NE(sounds, nullptr);
  ASSERT_GE(sounds->childCount(), 4u);
  const double kSoft = std::pow(10.0, -11.0 / 20);
  for (size_t i = 0; i < sounds->childCount(); ++i) {
    GameObject* o = sounds->GetChild(i);
    SCOPED_TRACE(o->name());
    auto* source = o->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip() && !source->clip()->isSilent()) << "the sound is missing";
    const WavLevel w = ReadWav(source->clip()->path());
    ASSERT_GT(w.seconds, 0) << "unreadable " << source->clip()->path();
    EXPECT_LE(w.seconds, 0.5);
    EXPECT_LE(w.peak, kSoft) << "peak " << 20 * std::log10(w.peak) << " dBFS";
  }
}

// Sizes on a 1080 x 1920 phone, measured at 401 pixels per inch (a 5.5-inch screen), so that
// 9 mm holds on every phone of that resolution from 5.5 inches up.
constexpr float kPixelsPerMm = 401.0f / 25.4f;

// Every target of the painting screen is at least 9 mm each way, where the layout leaves room.
TEST(PaintScreenChildE2E, TargetsAreAtLeastNineMillimetresOnAPhone) {
  Screen s(interfaceType::complex, /*mobile=*/true, /*seenTutorial=*/true, 1080, 1920);
  ASSERT_TRUE(s.app.ok());
  AppDriver& app = s.app;
  auto check = [&](const std::string& path) {
    auto* rt = app.Get<RectTransform>(path);
    ASSERT_NE(rt, nullptr);
    const RectF r = rt->ScreenRect();
    EXPECT_GE(r.w / kPixelsPerMm, 9.0f) << path << " is " << r.w / kPixelsPerMm << " mm wide";
    EXPECT_GE(r.h / kPixelsPerMm, 9.0f) << path << " is " << r.h / kPixelsPerMm << " mm high";
  };
  for (const char* b :
       {"ExitButton", "LockButton", "ShareButton", "UndoButton", "MoveButton", "PaintButton"})
    check(std::string("Canvas/TopBar/") + b);
  for (const char* b : {"ChooseToolsButton", "ChooseColorButton", "AlphaButton", "CloseMenuButton"})
    check(std::string("Canvas/BottomBar/") + b);
  app.ClickObject("Canvas/BottomBar/ChooseToolsButton");
  for (int t = 0; t < kToolCount; ++t) check(kTools + std::to_string(t));
  s.tools->OnPressSizeColorButton();
  s.tools->OnPressSizeBrushButton();
  app.Frames(1);
  for (const char* pop : {"ChangeColorAlphaMenu", "ChangeBrushSizeMenu"}) {
    check(std::string("Canvas/") + pop + "/Slider/Handle Slide Area/Handle");
    check(std::string("Canvas/") + pop + "/OkButton");
  }
  s.tools->HideSliders();
  app.ClickObject("Canvas/TopBar/ExitButton");
  for (const char* b : {"YesButton", "NoButton", "CloseButton"})
    check(std::string(kDialog) + "/Panel/" + b);
  app.PressKey(Key::kBack);
  app.Seconds(0.6);
  app.ClickObject("Canvas/TopBar/LockButton");
  app.ClickObject("Canvas/TopBar/UnlockButton");
  for (int d = 1; d <= 9; ++d) check(kDigits + std::to_string(d));
  check("GateCanvas/ParentalControl/Panel/CloseButton");
}

// The swatches are too many for 9 mm each: their hit areas touch, higher than wide, and a tap
// between two drawn swatches picks the nearer one.
TEST(PaintScreenChildE2E, ATapBetweenTwoSwatchesPicksTheNearer) {
  Screen s(interfaceType::simple, /*mobile=*/true, /*seenTutorial=*/true, 1080, 1920);
  ASSERT_TRUE(s.app.ok());
  AppDriver& app = s.app;
  for (int n = 0; n < 8; ++n) {
    const RectF a = app.Get<RectTransform>(kColours + std::to_string(n))->ScreenRect();
    const RectF b = app.Get<RectTransform>(kColours + std::to_string(n + 1))->ScreenRect();
    EXPECT_NEAR(a.xMax(), b.x, 0.5f)
        << "the hit areas of swatches " << n << " and " << n + 1 << " do not touch";
    EXPECT_GE(a.h / kPixelsPerMm, 9.0f);
  }
  struct Case {
    float fromEdge;  // screen pixels from the boundary of swatches 3 and 4
    int picked;
  };
  for (Case c : {Case{-4, 3}, Case{4, 4}}) {
    const RectF left = app.Get<RectTransform>(std::string(kColours) + "3")->ScreenRect();
    const Vec2 centre = app.ScreenPointOf(std::string(kColours) + "3");
    s.PressColour(0);
    app.Click({left.xMax() + c.fromEdge, centre.y});
    EXPECT_EQ(s.tools->ActiveColor(), Listed(interfaceType::simple, c.picked))
        << c.fromEdge << " px from the boundary";
  }
}

// Where the colour row scrolls, part of the next swatch shows at its edge; the nine colours of
// the simplest level are all whole.
TEST(PaintScreenChildE2E, TheColourRowShowsThatItScrolls) {
  for (interfaceType level : kLevels) {
    SCOPED_TRACE("level " + std::to_string(static_cast<int>(level)));
    Screen s(level, /*mobile=*/false);
    ASSERT_TRUE(s.app.ok());
    const RectF view =
        s.app.Get<RectTransform>("Canvas/BottomBar/ColorMenu/Scroll View/Viewport")->ScreenRect();
    const RectF ninth = s.app.Get<RectTransform>(std::string(kColours) + "8")->ScreenRect();
    EXPECT_LE(ninth.xMax(), view.xMax() + 0.5f) << "the ninth swatch is cut";
    if (level == interfaceType::simplest) continue;
    const RectF tenth = s.app.Get<RectTransform>(std::string(kColours) + "9")->ScreenRect();
    const float shown = (view.xMax() - tenth.x) / tenth.w;
    EXPECT_GT(shown, 0.3f) << "nothing of the tenth swatch shows";
    EXPECT_LT(shown, 0.7f) << "the tenth swatch is not cut";
    const Vec2 centre = s.app.ScreenPointOf(std::string(kColours) + "9");
    const float side = tenth.w * 0.3f;
    EXPECT_GT(s.CountNear({tenth.x + side / 2 + 1, centre.y}, side, Listed(level, 9)), 20)
        << "the tenth colour is not seen";
  }
}

// The swatch's picture is made for its shape: not a round sprite squashed into a tall button.
TEST(PaintScreenChildE2E, SwatchesAreDrawnForTheirShape) {
  Screen s(interfaceType::simple, /*mobile=*/false);
  ASSERT_TRUE(s.app.ok());
  const std::string swatch = std::string(kColours) + "0";
  const auto& t = s.app.Get<RawImage>(swatch)->texture;
  ASSERT_TRUE(t);
  const RectF r = s.app.Get<RectTransform>(swatch)->ScreenRect();
  const float drawn = static_cast<float>(t->width()) / static_cast<float>(t->height());
  EXPECT_NEAR(drawn / (r.w / r.h), 1.0f, 0.03f) << "the swatch picture is stretched";
}

// The Back question keeps its three answers, and their signs cannot be taken for each other:
// Yes a big green check, No (leave without saving) another sign in another colour, close the
// small cross in the panel's corner.
TEST(PaintScreenChildE2E, TheBackQuestionsThreeAnswersLookApart) {
  Screen s(interfaceType::simple, /*mobile=*/false);
  ASSERT_TRUE(s.app.ok());
  AppDriver& app = s.app;
  app.ClickObject("Canvas/TopBar/ExitButton");
  const std::string panel = std::string(kDialog) + "/Panel/";
  auto area = [&](const char* b) {
    const RectF r = app.Get<RectTransform>(panel + b)->ScreenRect();
    return r.w * r.h;
  };
  EXPECT_GT(area("YesButton"), area("NoButton") * 1.3f) << "Yes is not the big answer";
  // The close sign is drawn on a child of its wider (invisible) hit area.
  EXPECT_GT(area("NoButton"), area("CloseButton/Icon")) << "close is not the small one";
  const SpritePtr yes = app.Get<Image>(panel + "YesButton")->sprite;
  const SpritePtr no = app.Get<Image>(panel + "NoButton")->sprite;
  const SpritePtr close = app.Get<Image>(panel + "CloseButton/Icon")->sprite;
  EXPECT_EQ(yes, SpritesOf(app.engine()).Load("btnYes"));
  EXPECT_NE(no, close) << "No and close share a sign";
  EXPECT_NE(no, SpritesOf(app.engine()).Load("btnNo")) << "No is still a cross";
  // The plate's colour, left of the sign: three colours far apart.
  auto plate = [](const SpritePtr& sp) { return sp->texture->GetPixel(24, 76); };
  auto apart = [](Rgba a, Rgba b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.5f;
  };
  EXPECT_TRUE(apart(plate(yes), plate(no)));
  EXPECT_TRUE(apart(plate(no), plate(close)));
  const RectF card = app.Get<RectTransform>(std::string(kDialog) + "/Panel")->ScreenRect();
  const RectF x = app.Get<RectTransform>(panel + "CloseButton/Icon")->ScreenRect();
  EXPECT_NEAR(x.xMax(), card.xMax(), x.w) << "close is not in the panel's corner";
  EXPECT_NEAR(x.yMax(), card.yMax(), x.h);
}

}  // namespace
}  // namespace vel
