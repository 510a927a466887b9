// Frames on demand, end to end: the painting screen left alone stops presenting (the main loop
// would sleep: no frame is wanted, however long it waits), and a tap that comes through the
// window's event queue, as a device's does, wakes it and fills on the frame it lands in.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/frame_need.h"
#include "platform/render/render_service.h"
#include "session/app_context.h"
#include "session/tool_level.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

void PushMouse(Uint32 type, Vec2 p) {
  SDL_Event e{};
  e.type = type;
  const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(FramesOnDemandE2E, ThePaintingScreenLeftAloneStopsPresentingAndATapFillsOnTheNextFrame) {
  AppDriver::Options o;
  o.paint.currentSelectedImage = "first01ball";
  o.settings.currentInterfaceType = interfaceType::simplest;  // a colour is chosen, the bucket on
  o.scene = "Paint";
  AppDriver app(o);
  ASSERT_TRUE(app.ok());
  app.Settle();
  // The sky of the picture: a large region, white until filled.
  const Vec2 a = app.ScreenPointOf("Picture/PointTopLeft");
  const Vec2 r = app.ScreenPointOf("Picture/PointRight");
  const Vec2 c = app.ScreenPointOf("Picture/PointBottom");
  const Vec2 sky{a.x + (r.x - a.x) * (100.5f / 1024), a.y + (c.y - a.y) * (100.5f / 1285)};

  ASSERT_TRUE(app.FramesUntil([&] { return !app.app().FrameWanted(); }, 300))
      << "the untouched painting screen kept wanting frames";
  EXPECT_EQ(app.engine().NextFrameNeed().waitSeconds, FrameNeed::kForever) << "something is due";
  const Rgba32 before = app.ScreenPixel(sky);
  const uint64_t presented = app.engine().services().render->presentedFrames();
  for (int i = 0; i < 100; ++i) ASSERT_FALSE(app.app().FrameWanted());
  EXPECT_EQ(app.engine().services().render->presentedFrames(), presented);

  PushMouse(SDL_MOUSEMOTION, sky);
  PushMouse(SDL_MOUSEBUTTONDOWN, sky);
  ASSERT_TRUE(app.app().FrameWanted()) << "a press did not wake the loop";
  app.Frames(1);
  EXPECT_TRUE(app.app().FrameWanted()) << "a held press must keep the frames coming";
  PushMouse(SDL_MOUSEBUTTONUP, sky);
  ASSERT_TRUE(app.app().FrameWanted());
  app.Frames(1);
  EXPECT_EQ(app.engine().services().render->presentedFrames(), presented + 2);
  const Rgba32 after = app.ScreenPixel(sky);
  EXPECT_FALSE(after.r == before.r && after.g == before.g && after.b == before.b)
      << "the tap did not fill on the frame of its release";

  // And it goes quiet again.
  EXPECT_TRUE(app.FramesUntil([&] { return !app.app().FrameWanted(); }, 300));
}

}  // namespace
}  // namespace vel
