/*
 * Runs the whole app headless inside a test and plays the user: input is queued, frames are
 * stepped, then scenes, objects and pixels can be looked at. Pushed input waits for the next step,
 * so the compound gestures put Frames calls between their parts. Frames also notes when the
 * current scene changed, and Settle uses that time to hold back a press. Points passed in and
 * returned count y downwards from the top; ToInput turns them over for the input queue.
 */
#include "tests/support/app_driver.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/engine/replay.h"
#include "platform/render/camera.h"
#include "platform/storage/png_codec.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace vel {

AppDriver::AppDriver() : AppDriver(Options{}) {}

AppDriver::AppDriver(Options options) : options_(std::move(options)) {
  // An empty dataDir gets a fresh temporary folder, and only a folder made here is marked for
  // removal in the destructor. A folder given by the test stays, so a second driver can start on
  // the same data.
  data_dir_ = options_.dataDir;
  if (data_dir_.empty()) {
    std::string templ = (std::filesystem::temp_directory_path() / "velurim-e2e-XXXXXX").string();
    if (mkdtemp(templ.data())) {
      data_dir_ = templ;
      own_data_dir_ = true;
    }
  }
  AppOptions o;
  o.headless = true;
  // With a fixed step, frames convert to time exactly: 60 of them are one second of app time,
  // however fast the test runs.
  o.fixedDt = 1.0 / 60.0;
  o.windowWidth = options_.width;
  o.windowHeight = options_.height;
  o.mobile = options_.mobile;
  o.dataDir = data_dir_;
  o.scene = options_.scene;
  // State and seed go in before Start, so that anything Start reads or draws at random already
  // sees them.
  app_.context().settings = options_.settings;
  app_.context().paint = options_.paint;
  app_.context().links = options_.links;
  if (options_.randomSeed) app_.random().Seed(*options_.randomSeed);
  ok_ = app_.Start(o);
  if (!ok_) {
    ADD_FAILURE() << "the app did not start";
    return;
  }
  Frames(1);
}

AppDriver::~AppDriver() {
  // The app finishes before its data folder is removed, so nothing it writes while closing can
  // outlive the folder's removal.
  app_.Finish();
  if (own_data_dir_) {
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
  }
}

Vec2 AppDriver::ToInput(Vec2 p) const {
  return FlipScreenY(p, options_.height);
}

void AppDriver::Frames(int n) {
  for (int i = 0; i < n && app_.running(); ++i) {
    app_.Step();
    // The scene's start time is taken after the step that brought it in, so its age counts from
    // the first frame it was seen here.
    if (engine().scene() != seen_scene_) {
      seen_scene_ = engine().scene();
      scene_start_ = engine().time();
    }
  }
}

// Steps until the scene is at least kSettleSeconds old and the event system no longer holds
// presses back. It gives up after 120 frames, two seconds of app time, so a hold that never ends
// cannot hang the test.
void AppDriver::Settle() {
  if (!settle_) return;
  for (int i = 0; i < 120 && app_.running(); ++i) {
    const bool opening = engine().time() - scene_start_ < kSettleSeconds;
    const EventSystem* events = engine().services().events;
    const bool held = events && events->pressesHeld();
    if (!opening && !held) return;
    Frames(1);
  }
}

void AppDriver::Seconds(double seconds) {
  Frames(static_cast<int>(std::lround(seconds * 60.0)));
}

void AppDriver::Press(Vec2 p) {
  Settle();
  input().PushPointerButton(true, ToInput(p));
}
void AppDriver::Move(Vec2 p) {
  input().PushPointerMove(ToInput(p));
}
void AppDriver::Release(Vec2 p) {
  input().PushPointerButton(false, ToInput(p));
}

void AppDriver::Click(Vec2 p) {
  Move(p);
  Press(p);
  Frames(1);
  Release(p);
  Frames(1);
}

void AppDriver::Drag(Vec2 from, Vec2 to, int frames) {
  Move(from);
  Press(from);
  Frames(1);
  // The steps run from 1, so the last one lands exactly on the end point: with 4 frames, t is
  // 0.25, 0.5, 0.75 and 1.
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    Move(from + (to - from) * t);
    Frames(1);
  }
  Release(to);
  Frames(1);
}

void AppDriver::ClickObject(std::string_view path) {
  // A missing object has already failed the test in Find; clicking anyway would hit the zero
  // point.
  if (Find(path)) Click(ScreenPointOf(path));
}

void AppDriver::TouchDown(int finger, Vec2 p) {
  // Only the first finger waits; settling for a later one could run frames in the middle of a
  // gesture.
  if (input().touchCount() == 0) Settle();
  input().PushTouchDown(finger, ToInput(p));  // Input makes the pointer of the fingers
}

void AppDriver::TouchMove(int finger, Vec2 p) {
  input().PushTouchMove(finger, ToInput(p));
}

void AppDriver::TouchUp(int finger, Vec2 p) {
  input().PushTouchUp(finger, ToInput(p));
}

void AppDriver::Pinch(Vec2 centre, float from_distance, float to_distance, int frames) {
  // The fingers lie level, half the distance to each side: a distance of 100 puts them 50 left and
  // 50 right of the centre.
  auto at = [&](float d, int side) { return centre + Vec2(side * d * 0.5f, 0); };
  TouchDown(0, at(from_distance, -1));
  TouchDown(1, at(from_distance, 1));
  Frames(1);
  for (int i = 1; i <= frames; ++i) {
    const float d = from_distance + (to_distance - from_distance) * static_cast<float>(i) /
                                        static_cast<float>(frames);
    TouchMove(0, at(d, -1));
    TouchMove(1, at(d, 1));
    Frames(1);
  }
  TouchUp(0, at(to_distance, -1));
  TouchUp(1, at(to_distance, 1));
  Frames(1);
}

void AppDriver::KeyDown(Key k) {
  input().PushKey(k, true);
}
void AppDriver::KeyUp(Key k) {
  input().PushKey(k, false);
}

void AppDriver::PressKey(Key k) {
  KeyDown(k);
  Frames(1);
  KeyUp(k);
  Frames(1);
}

void AppDriver::Scroll(float steps) {
  input().PushScroll(steps);
  Frames(1);
}

Scene& AppDriver::scene() {
  return *engine().scene();
}

GameObject* AppDriver::Find(std::string_view path) {
  GameObject* o = engine().scene() ? engine().scene()->Find(path) : nullptr;
  if (!o) ADD_FAILURE() << "no object at '" << path << "'";
  return o;
}

bool AppDriver::LoadScene(std::string_view name) {
  engine().LoadScene(name);
  const bool loaded = FramesUntil([&] {
    // The name alone is not enough: on a reload of the current scene, the old one already matches
    // while the load is pending.
    return !engine().isLoadingScene() && engine().scene() && engine().scene()->name() == name;
  });
  Frames(1);
  return loaded;
}

Vec2 AppDriver::ScreenPointOf(std::string_view path) {
  GameObject* o = Find(path);
  if (!o) return {};
  if (auto* rect = o->GetComponent<RectTransform>()) {
    const RectF r = rect->ScreenRect();
    return FlipScreenY({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, options_.height);
  }
  Camera* camera = Camera::main(engine());
  if (!camera) {
    ADD_FAILURE() << "no main camera to place '" << path << "'";
    return {};
  }
  return FlipScreenY(camera->WorldToScreenPoint(o->position()).xy(), options_.height);
}

ScreenCapture AppDriver::Screen() {
  RenderService* render = engine().services().render;
  return render ? render->CaptureScreenRgba() : ScreenCapture{};
}

Rgba32 AppDriver::ScreenPixel(Vec2 p) {
  ScreenCapture shot = Screen();
  const int x = static_cast<int>(std::floor(p.x));
  // Captured rows start at the bottom: in a capture 720 high, y = 0 reads row 719.
  const int y = shot.height - 1 - static_cast<int>(std::floor(p.y));
  if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) {
    ADD_FAILURE() << "pixel (" << p.x << ", " << p.y << ") is off the screen";
    return {};
  }
  return shot
      .pixels[static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)];
}

bool AppDriver::SaveScreenshot(const std::string& path) {
  ScreenCapture shot = Screen();
  if (shot.pixels.empty()) return false;
  const std::vector<uint8_t> png = EncodePngRgba(shot.pixels, shot.width, shot.height);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return !png.empty() && out.good();
}

}  // namespace vel
