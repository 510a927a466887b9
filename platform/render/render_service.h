// One-off renders and read-backs, for screenshots and sharing. The SDL renderer implements it;
// the App lends it to the engine's components (PlatformServices::render). Without one (unit
// tests on a bare engine) the callers log that there is no renderer and go on without the
// picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/color.h"

namespace vel {

class Camera;

struct ScreenCapture {
  int width = 0;
  int height = 0;
  std::vector<Rgba32> pixels;  // width * height, row 0 the BOTTOM row; empty on failure
};

class RenderService {
 public:
  virtual ~RenderService() = default;

  // Renders the world (sprite renderers, not the UI) through `camera` into an off-screen
  // target of w x h pixels, with the camera's aspect w / h for that render, and reads it back
  // as RGB8: 3 bytes a pixel, w * h pixels, row 0 the BOTTOM row (as EncodePngRgb takes it).
  // Empty on failure (logged) or for a size outside 1..8192.
  virtual std::vector<uint8_t> RenderCameraToRgb(const Camera& camera, int w, int h) = 0;

  // What the window shows now: the last frame drawn again (world and UI) into a target of the
  // screen's size and read back.
  virtual ScreenCapture CaptureScreenRgba() = 0;

  // Frames presented to the window so far (0 without a window).
  virtual uint64_t presentedFrames() const { return 0; }
};

// What the renderer draws over the world each frame: the UI. Kept as an interface so the
// renderer does not depend on the toolkit's types.
class RenderQueue;
class Scene;
class UiDrawSource {
 public:
  virtual ~UiDrawSource() = default;
  // Appends the screen-space quads of `scene`'s UI for a screen of w x h pixels.
  virtual void BuildDrawList(Scene& scene, int w, int h, RenderQueue& queue) = 0;
};

}  // namespace vel
