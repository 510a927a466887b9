// The SDL event pump on SDL's offscreen driver: events pushed into SDL's queue come out as Input.
#include "platform/sdl/sdl_event_pump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace vel {
namespace {

// Runs a real SDL window and queue without a display. The helpers push hand-made events, the pump,
// attached as an engine system, turns them into Input during engine.Step(), and the tests then
// read that Input. Events pushed before one Step arrive in the same frame.
class SdlEventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driver is chosen during SDL_Init, so this must come before it; the last argument
    // replaces a value already set in the environment.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    window = SDL_CreateWindow("t", 0, 0, 100, 200, 0);
    ASSERT_NE(window, nullptr);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    pump = std::make_unique<SdlEventPump>(window, renderer);
    pump->SetLifecycleHandler([this](AppLifecycle e) { lifecycle.push_back(e); });
    engine.AddSystem(pump.get());
    // Gives Input the window's 100 by 200 size before any event arrives, since the y flip and the
    // scaling of finger positions depend on it.
    pump->UpdateScreenSize(engine.input());
    engine.RegisterScene("s", [](Scene& s) { s.CreateRoot("root"); });
    engine.LoadScene("s");
    // Making the window can queue events of its own; they are dropped so that the first Step sees
    // just what the test pushed.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // gtest also calls this when an ASSERT in SetUp failed, hence the null checks. The pump goes
  // before the renderer and window it was given, and SDL_Quit comes last.
  void TearDown() override {
    engine.RemoveSystem(pump.get());
    pump.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  // SDL copies the event into its queue, so callers may pass a local or change and reuse one.
  void Push(SDL_Event e) { SDL_PushEvent(&e); }
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, and motion and button events lay out their fields differently, so just
    // the member that matches the type is filled. The button's state field stays zero even for a
    // press, which leaves the type to tell down from up.
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  // SDL gives finger positions as fractions of the window: (0.5, 0.25) on 100 by 200 is pixel (50,
  // 50) from the top, which Input reports as (50, 149).
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  // Only the keycode is set and the scancode stays zero, so the pump has to recognise keys by
  // keycode.
  void KeyEvent(Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    Push(e);
  }
  Input& in() { return engine.input(); }

  Engine engine;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlEventPump> pump;
  std::vector<AppLifecycle> lifecycle;
};

TEST_F(SdlEventPumpTest, MouseGivesThePointerWithYUpAndTouchMouseEventsAreIgnored) {
  EXPECT_EQ(in().screenWidth(), 100);
  EXPECT_EQ(in().screenHeight(), 200);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 0);
  // Were this event taken, the pointer would end the frame at (90, 109) and not at (10, 199).
  Mouse(SDL_MOUSEMOTION, 90, 90, SDL_TOUCH_MOUSEID);  // made from a touch by SDL: ignored
  engine.Step();
  EXPECT_TRUE(in().GetMouseButtonDown());
  EXPECT_EQ(in().mousePosition(), Vec2(10, 199));
  Mouse(SDL_MOUSEMOTION, 20, 199);
  Mouse(SDL_MOUSEBUTTONUP, 20, 199);
  engine.Step();
  EXPECT_TRUE(in().GetMouseButtonUp());
  EXPECT_EQ(in().mousePosition(), Vec2(20, 0));
}

TEST_F(SdlEventPumpTest, FingersBecomeTouchesAndTheFirstOneDrivesThePointer) {
  in().SetTouchDrivesPointer(true);  // as Platform::Attach sets it
  Finger(SDL_FINGERDOWN, 555, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 777, 0.1f, 0.5f);
  engine.Step();
  ASSERT_EQ(in().touchCount(), 2);
  // SDL's own ids, 555 and 777, are replaced by small numbers handed out in order of arrival.
  EXPECT_EQ(in().GetTouch(0).fingerId, 0);
  EXPECT_EQ(in().GetTouch(0).position, Vec2(50, 149));
  EXPECT_EQ(in().GetTouch(1).fingerId, 1);
  EXPECT_TRUE(in().GetMouseButtonDown());
  EXPECT_EQ(in().mousePosition(), Vec2(50, 149));

  Finger(SDL_FINGERMOTION, 777, 0.2f, 0.5f);  // the second finger does not move the pointer
  engine.Step();
  EXPECT_EQ(in().mousePosition(), Vec2(50, 149));
  EXPECT_EQ(in().GetTouch(1).phase, TouchPhase::kMoved);
  EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::kStationary);

  Finger(SDL_FINGERUP, 555, 0.5f, 0.25f);
  engine.Step();
  // Finger 777 is still down, but the pointer is released and not passed on to it. The lifted
  // touch stays listed for this one frame with phase kEnded.
  EXPECT_TRUE(in().GetMouseButtonUp());
  EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::kEnded);
  // A new finger takes the smallest free id and, with no finger driving it, the pointer.
  Finger(SDL_FINGERDOWN, 999, 0.0f, 0.0f);
  engine.Step();
  ASSERT_EQ(in().touchCount(), 2);
  // The index into the touches is not the finger id: 777 has moved up to index 0 and keeps id 1,
  // while the new finger sits at index 1 with the freed id 0.
  EXPECT_EQ(in().GetTouch(1).fingerId, 0);
  EXPECT_TRUE(in().GetMouseButtonDown());
}

TEST_F(SdlEventPumpTest, KeysWheelFocusAndLifecycle) {
  KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
  KeyEvent(SDL_KEYDOWN, SDLK_k);
  engine.Step();
  EXPECT_TRUE(in().GetKeyDown(Key::kBack));
  EXPECT_TRUE(in().GetKeyDown(Key::kK));
  KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, 1);  // a repeat changes nothing
  KeyEvent(SDL_KEYUP, SDLK_ESCAPE);
  engine.Step();
  EXPECT_TRUE(in().GetKeyUp(Key::kBack));
  // The Back key of Android maps to the same Key::kBack as Escape.
  KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK);
  engine.Step();
  EXPECT_TRUE(in().GetKeyDown(Key::kBack));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // The whole-number wheel.y is left at zero, so the result must come from preciseY, with its sign
  // turned by the flipped direction.
  wheel.wheel.preciseY = 1.0f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Push(wheel);
  engine.Step();
  EXPECT_FLOAT_EQ(in().GetAxis("Mouse ScrollWheel"), -1.0f);

  // Two keys are still held here, K since the first step and kBack since the AC_BACK press, and no
  // key-up event was pushed for either.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  engine.Step();
  EXPECT_TRUE(in().GetKeyUp(Key::kBack)) << "focus loss releases what was held";
  EXPECT_TRUE(in().GetKeyUp(Key::kK));

  SDL_Event e{};
  e.type = SDL_APP_DIDENTERBACKGROUND;
  Push(e);
  e.type = SDL_QUIT;
  Push(e);
  engine.Step();
  // Both events are handled in one Step and reach the handler in the order pushed. The handler
  // only appends to the list, so the quit request on the engine does not come from it.
  EXPECT_EQ(lifecycle, (std::vector<AppLifecycle>{AppLifecycle::kBackground, AppLifecycle::kQuit}));
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace vel
