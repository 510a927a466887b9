// Drives the whole app in-process for end-to-end tests: headless (SDL's offscreen video, the
// software renderer, no sound), a fixed 60 Hz clock, a fresh data folder, scripted input.
//
// Screen coordinates given to and returned by the driver are pixels with the origin at the
// TOP-left corner, y down, as a person reads them off a screenshot (and as the replay format
// writes them). The driver converts them to Input's bottom-left convention.
//
//   AppDriver app;                                   // the UiTest scene, 540 x 960
//   app.ClickObject("Canvas/PlayButton");
//   EXPECT_EQ(app.Get<Text>("Canvas/Count")->text, "Toques: 1");
//   app.SaveScreenshot("/tmp/after.png");
//
// Input calls push events for the next frame; the calls that say so also step frames.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/engine/input.h"
#include "platform/engine/vec.h"
#include "platform/render/render_service.h"
#include "platform/render/texture.h"
#include "session/app_context.h"

namespace vel {

class AppDriver {
 public:
  struct Options {
    std::string scene = "UiTest";
    int width = 540, height = 960;
    bool mobile = false;
    // Empty: a fresh folder under the temp dir, removed when the driver goes.
    std::string dataDir;
    // The settings the app's context starts from (a new process starts from the defaults), and
    // the picture a first scene "Paint" opens.
    Settings settings;
    PaintRequest paint;
    // The web sites of the app's links (the build's unless a test names others).
    LinkSites links = LinkSites::FromBuild();
    // A fixed seed for the app's random numbers (the gate's digits), or the device's.
    std::optional<uint32_t> randomSeed;
  };

  // Starts the app and runs its first frame, so the scene is live and drawn.
  AppDriver();
  explicit AppDriver(Options options);
  ~AppDriver();
  AppDriver(const AppDriver&) = delete;
  AppDriver& operator=(const AppDriver&) = delete;

  bool ok() const { return ok_; }

  // --- time: each frame is 1/60 s ---
  void Frames(int n = 1);
  void Seconds(double seconds);  // rounded to whole frames
  // Steps until `done()` holds, at most max_frames; whether it held.
  template <class Done>
  bool FramesUntil(Done done, int max_frames = 600) {
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // A child's next tap comes a moment after a screen opens or a dialog closes: before a press
  // (or a first finger) the driver waits out the painting screen's opening (kSettleSeconds
  // after any scene's first frame) and the UI's hold of presses. SetSettle(false) presses at
  // once, for tests of what a hurried double tap does.
  static constexpr double kSettleSeconds = 0.5;
  void SetSettle(bool on) { settle_ = on; }
  void Settle();

  // --- the pointer (a mouse; on a touch device the first finger) ---
  void Press(Vec2 p);
  void Move(Vec2 p);
  void Release(Vec2 p);
  // Press, one frame, release, one frame.
  void Click(Vec2 p);
  // Press at `from`, `frames` frames of moves to `to`, release, one frame.
  void Drag(Vec2 from, Vec2 to, int frames = 10);
  // Clicks the centre of the object at `path` (see ScreenPointOf).
  void ClickObject(std::string_view path);

  // --- touches: the first finger down also drives the pointer, as on a device ---
  void TouchDown(int finger, Vec2 p);
  void TouchMove(int finger, Vec2 p);
  void TouchUp(int finger, Vec2 p);
  // Two fingers on either side of `centre`, horizontally, from `from_distance` apart to
  // `to_distance` apart over `frames` frames, then lifted (one frame each way).
  void Pinch(Vec2 centre, float from_distance, float to_distance, int frames = 10);

  // --- keys and the wheel ---
  void KeyDown(Key k);
  void KeyUp(Key k);
  // Down, one frame, up, one frame.
  void PressKey(Key k);
  // Wheel steps (up positive) for the next frame, then one frame.
  void Scroll(float steps);

  // --- the scene ---
  App& app() { return app_; }
  Engine& engine() { return app_.engine(); }
  // The app's one context, and its settings.
  AppContext& context() { return app_.context(); }
  Settings& settings() { return app_.context().settings; }
  Scene& scene();
  // The object at a path from a root ("Canvas/PlayButton"); null, and a test failure, when
  // absent.
  GameObject* Find(std::string_view path);
  template <class T>
  T* Get(std::string_view path) {
    GameObject* o = Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (o && !c) ADD_FAILURE() << "'" << path << "' has no such component";
    return c;
  }
  // Loads a scene and steps until it is the current one.
  bool LoadScene(std::string_view name);
  // Where an object appears on the screen: the centre of a UI element's rect, or a world
  // object's position through the main camera.
  Vec2 ScreenPointOf(std::string_view path);

  // --- pixels ---
  // What the window shows now (rows bottom-first, as captured).
  ScreenCapture Screen();
  // One pixel of the screen at `p`.
  Rgba32 ScreenPixel(Vec2 p);
  bool SaveScreenshot(const std::string& path);
  // A texture's CPU pixels (rows bottom-first).
  static std::vector<Rgba32> TexturePixels(const Texture& t) { return t.GetPixels32(); }

  const std::string& dataDir() const { return data_dir_; }
  int width() const { return options_.width; }
  int height() const { return options_.height; }

 private:
  Vec2 ToInput(Vec2 p) const;
  Input& input() { return app_.engine().input(); }

  Options options_;
  App app_;
  const void* seen_scene_ = nullptr;
  double scene_start_ = 0;
  bool settle_ = true;
  std::string data_dir_;
  bool own_data_dir_ = false;
  bool ok_ = false;
};

}  // namespace vel
