// The renderer through the UiTest scene: partial texture uploads land where the texture says,
// and a camera renders into an off-screen target read back bottom row first. Frames go straight
// to the window: a capture draws the last frame again, the same pixels as the plain path's
// frame target, also after the scene has changed since; opacity follows the texels.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "painting/tools_control.h"
#include "platform/render/camera.h"
#include "platform/render/render_service.h"
#include "platform/render/sprite_renderer.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/storage/png_codec.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

// Where texel (tx, ty) of the picture's sprite shows on the screen, top-left origin.
Vec2 TexelOnScreen(AppDriver& app, const SpriteRenderer& r, float tx, float ty) {
  const RectF b = r.WorldBounds();
  const Texture& t = *r.sprite()->texture;
  const Vec3 world{b.x + b.w * (tx + 0.5f) / t.width(), b.y + b.h * (ty + 0.5f) / t.height(), 0};
  const Vec3 s = Camera::main(app.engine())->WorldToScreenPoint(world);
  return FlipScreenY(s.xy(), app.height());
}

TEST(RenderE2E, ARectangleUploadShowsOnlyThatRectangleTheRightWayUp) {
  AppDriver app;
  ASSERT_TRUE(app.ok());
  auto* renderer = app.Get<SpriteRenderer>("Picture");
  Texture& tex = *renderer->sprite()->texture;
  // Paint a block near the texture's top-left corner (rows count from the bottom).
  const RectInt block{10, 200, 30, 30};
  for (int y = block.y; y < block.y + block.h; ++y)
    for (int x = block.x; x < block.x + block.w; ++x)
      tex.data()[y * tex.width() + x] = {0, 0, 255, 255};
  tex.Apply(block);
  // And one pixel outside it without Apply: it must not reach the screen yet.
  const RectInt hidden{200, 20, 20, 20};
  for (int y = hidden.y; y < hidden.y + hidden.h; ++y)
    for (int x = hidden.x; x < hidden.x + hidden.w; ++x)
      tex.data()[y * tex.width() + x] = {255, 0, 0, 255};
  app.Frames(1);

  const Rgba32 inside = app.ScreenPixel(TexelOnScreen(app, *renderer, 25, 215));
  EXPECT_EQ(inside, Rgba32(0, 0, 255, 255));
  // The mirror image of the block (a row flip gone wrong) stays background.
  const Rgba32 mirrored = app.ScreenPixel(TexelOnScreen(app, *renderer, 25, 255 - 215));
  EXPECT_NE(mirrored, Rgba32(0, 0, 255, 255));
  EXPECT_NE(app.ScreenPixel(TexelOnScreen(app, *renderer, 210, 30)), Rgba32(255, 0, 0, 255));

  tex.Apply(hidden);
  app.Frames(1);
  EXPECT_EQ(app.ScreenPixel(TexelOnScreen(app, *renderer, 210, 30)), Rgba32(255, 0, 0, 255));
}

TEST(RenderE2E, CameraRendersIntoAnOffScreenTargetBottomRowFirst) {
  AppDriver app;
  ASSERT_TRUE(app.ok());
  const Camera& camera = *app.Get<Camera>("Main Camera");
  const int w = 1024, h = 1280;
  const std::vector<uint8_t> rgb = app.engine().services().render->RenderCameraToRgb(camera, w, h);
  ASSERT_EQ(rgb.size(), size_t(w) * h * 3);
  auto at = [&](int x, int y_from_bottom) {
    const size_t i = (size_t(y_from_bottom) * w + x) * 3;
    return Rgba32(rgb[i], rgb[i + 1], rgb[i + 2], 255);
  };
  // Size 4 over 1280 rows: 160 pixels per unit. The flower's yellow heart, at world (0, 1), is
  // 160 rows above the middle; the UI (the orange button lower down) is not part of the render.
  const Rgba32 heart = at(512, 640 + 160);
  EXPECT_NEAR(heart.r, 250, 3);
  EXPECT_NEAR(heart.g, 199, 3);
  EXPECT_NEAR(heart.b, 62, 3);
  const Rgba32 background = at(20, 20);
  EXPECT_NEAR(background.r, 252, 2);
  EXPECT_NEAR(background.g, 245, 2);
  EXPECT_NEAR(background.b, 224, 2);
  // The camera itself is left as it was: the window's aspect, not the target's.
  EXPECT_FALSE(camera.hasTargetSize());
  EXPECT_FALSE(EncodePngRgb(rgb, w, h).empty());
  EXPECT_TRUE(app.engine().services().render->RenderCameraToRgb(camera, 0, 10).empty());
}

SdlRenderer* Renderer(AppDriver& app) {
  return dynamic_cast<SdlRenderer*>(app.engine().services().render);
}

// The app's frame path and the plain one (a frame target, everything blended, nothing left
// out) give the same pixels on every screen, the phone's size included (stretched copies).
TEST(RenderE2E, TheDirectFrameHasThePlainPathsPixelsOnEveryScreen) {
  struct Case {
    const char* scene;
    int w, h;
  };
  for (const Case c : {Case{"UiTest", 540, 960}, Case{"ChooseImage", 540, 960},
                       Case{"ChooseImage", 1081, 2401}, Case{"Paint", 1081, 2401}}) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    AppDriver::Options options;
    options.scene = c.scene;
    options.width = c.w;
    options.height = c.h;
    AppDriver app(options);
    ASSERT_TRUE(app.ok());
    app.Frames(5);
    SdlRenderer* renderer = Renderer(app);
    ASSERT_NE(renderer, nullptr);
    const ScreenCapture direct = app.Screen();
    // The window's own pixels too (what the software renderer drew there, its own blits
    // among them), not only the capture's drawing of the frame again.
    const ScreenCapture window = renderer->ReadWindowRgba();
    EXPECT_EQ(window.pixels, direct.pixels);
    renderer->SetPlainFrames(true);
    app.Frames(1);
    const ScreenCapture plain = app.Screen();
    renderer->SetPlainFrames(false);
    ASSERT_EQ(direct.width, c.w);
    ASSERT_EQ(direct.height, c.h);
    ASSERT_EQ(plain.pixels.size(), direct.pixels.size());
    size_t differ = 0;
    for (size_t i = 0; i < direct.pixels.size(); ++i) differ += direct.pixels[i] != plain.pixels[i];
    EXPECT_EQ(differ, 0u);
  }
}

// On the software renderer a frame redraws only what changed since the last one, on the pixels
// the window kept: after every frame of a brush stroke, a button's press, a dialog opening and
// closing, and a gallery scroll (and a still time after it), the window itself (read back)
// holds exactly the frame's pixels drawn in full (the capture draws the frame's list again,
// whole, into a target).
TEST(RenderE2E, TheWindowHoldsTheWholeFramesPixelsAfterEveryPartialFrame) {
  struct Step {
    const char* what;
    std::function<void(AppDriver&, const std::function<void()>&)> run;
  };
  const auto stroke = [](AppDriver& app, const std::function<void()>& check) {
    app.Get<ToolsControl>("Control")->OnSelectTool(4);  // the brush
    app.Frames(1);
    const ScreenCapture before = app.Screen();
    const Vec2 from(300, 900), to(800, 1500);
    app.Press(from);
    app.Frames(1);
    check();
    for (int i = 1; i <= 8; ++i) {
      app.Move(from + (to - from) * (float(i) / 8.0f));
      app.Frames(1);
      check();
    }
    app.Release(to);
    app.Frames(1);
    check();
    EXPECT_NE(app.Screen().pixels, before.pixels);  // it painted
  };
  const auto click = [](const char* path) {
    return [path](AppDriver& app, const std::function<void()>& check) {
      const Vec2 at = app.ScreenPointOf(path);
      app.Press(at);
      app.Frames(1);
      check();
      app.Release(at);
      for (int i = 0; i < 20; ++i) {  // the press's and the dialog's movement
        app.Frames(1);
        check();
      }
    };
  };
  const auto scroll = [](AppDriver& app, const std::function<void()>& check) {
    const Vec2 from(540, 1700), to(540, 900);
    app.Press(from);
    app.Frames(1);
    for (int i = 1; i <= 10; ++i) {
      app.Move(from + (to - from) * (float(i) / 10.0f));
      app.Frames(1);
      check();
    }
    app.Release(to);
    for (int i = 0; i < 15; ++i) {  // the fling
      app.Frames(1);
      check();
    }
    // A long still time: kept stretched copies the partial frames did not use are given back
    // meanwhile, and made again for the capture (inside the capture's clip rectangles).
    app.Frames(200);
    check();
  };
  struct Case {
    const char* scene;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"Paint",
       {{"a brush stroke", stroke},
        {"a colour's press", click("Canvas/BottomBar/ChooseColorButton")},
        {"the exit dialog opening", click("Canvas/TopBar/ExitButton")},
        {"the exit dialog closing", click("DialogCanvas/AlertModal/Panel/CloseButton")},
        {"a stroke after it", stroke}}},
      {"ChooseImage",
       {{"a scroll", scroll}, {"a tab's press", click("Canvas/TabBar/StudioButton")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    AppDriver::Options options;
    options.scene = c.scene;
    options.width = 1081;
    options.height = 2401;
    options.settings.hasSettedAge = true;
    options.settings.hasSeenZoomTutorial = true;
    options.settings.currentInterfaceType = interfaceType::complex;
    AppDriver app(options);
    ASSERT_TRUE(app.ok());
    app.Frames(5);
    SdlRenderer* renderer = Renderer(app);
    ASSERT_NE(renderer, nullptr);
    app.Settle();
    const uint64_t partial_before = renderer->partialFrames();
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.what);
      int frame = 0;
      step.run(app, [&] {
        ++frame;
        const ScreenCapture window = renderer->ReadWindowRgba();
        const ScreenCapture whole = app.Screen();
        ASSERT_EQ(window.pixels.size(), whole.pixels.size());
        size_t differ = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i)
          differ += window.pixels[i] != whole.pixels[i];
        EXPECT_EQ(differ, 0u) << "frame " << frame;
      });
    }
    // The frames above were mostly partial ones: the test saw the partial path at work.
    EXPECT_GT(renderer->partialFrames(), partial_before + 5);
  }
}

// A capture after the frame in which the scene was replaced shows that frame (the old scene,
// drawn from textures the cache let go of but has not freed yet), and the next frame's capture
// the new scene.
TEST(RenderE2E, ACaptureShowsTheFrameDrawnAlsoAfterTheSceneChanged) {
  AppDriver app;
  ASSERT_TRUE(app.ok());
  app.Frames(3);
  const ScreenCapture before = app.Screen();
  app.engine().LoadScene("ChooseImage");
  app.Frames(1);  // draws the UiTest scene, then replaces it
  const ScreenCapture after = app.Screen();
  EXPECT_EQ(after.pixels, before.pixels);
  app.Frames(2);
  EXPECT_NE(app.Screen().pixels, before.pixels);
}

// A texture drawn opaque (blending off) turns see-through where a partial upload makes it so.
TEST(RenderE2E, AnOpaqueTextureMadeSeeThroughByAPartialUploadIsBlendedAgain) {
  AppDriver app;
  ASSERT_TRUE(app.ok());
  auto* renderer = app.Get<SpriteRenderer>("Picture");
  Texture& tex = *renderer->sprite()->texture;
  for (size_t i = 0; i < tex.pixelCount(); ++i) tex.data()[i] = {0, 200, 0, 255};
  tex.Apply();
  app.Frames(1);
  const Vec2 at = TexelOnScreen(app, *renderer, 25, 25);
  EXPECT_EQ(app.ScreenPixel(at), Rgba32(0, 200, 0, 255));
  const RectInt hole{10, 10, 30, 30};
  for (int y = hole.y; y < hole.y + hole.h; ++y)
    for (int x = hole.x; x < hole.x + hole.w; ++x) tex.data()[y * tex.width() + x] = {0, 0, 0, 0};
  tex.Apply(hole);
  app.Frames(1);
  // The camera's background shows through, not the transparent texels' black.
  const Rgba32 seen = app.ScreenPixel(at);
  EXPECT_NEAR(seen.r, 252, 2);
  EXPECT_NEAR(seen.g, 245, 2);
  EXPECT_NEAR(seen.b, 224, 2);
}

}  // namespace
}  // namespace vel
