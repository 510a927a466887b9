// Draws each frame with SDL2's renderer: clear to the main camera's background, the world's
// sprite renderers through the main camera (ascending sortingOrder, then hierarchy order),
// the UI draw list over them, then present.
//
// Every frame is drawn into a frame target texture of the output's size, which is then copied
// to the window; CaptureScreenRgba reads that target back, so a capture is exactly what the
// window shows (also on drivers whose back buffer cannot be read after presenting).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/render_queue.h"
#include "platform/render/render_service.h"
#include "platform/render/sprite.h"
#include "platform/sdl/sdl_texture_cache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace vel {

class Camera;

class SdlRenderer : public EngineSystem, public RenderService {
 public:
  // Does not own the window or the renderer.
  SdlRenderer(SDL_Window* window, SDL_Renderer* renderer);
  ~SdlRenderer() override;

  void Render(Engine& engine) override;
  // While the engine is held (a phone sideways): the app's background and, centred, the
  // drawing that asks to turn the phone (sprite kTurnPhoneSprite), nothing else.
  void RenderHeld(Engine& engine) override;
  static constexpr const char* kTurnPhoneSprite = "turnPhone";
  void OnSceneUnloading(Engine& engine) override;
  // A texture was marked for upload since the last frame was drawn.
  bool HasUndrawnChanges(const Engine& engine) const override;
  uint64_t presentedFrames() const override { return presented_; }

  std::vector<uint8_t> RenderCameraToRgb(const Camera& camera, int w, int h) override;
  ScreenCapture CaptureScreenRgba() override;

  void SetUiSource(UiDrawSource* source) { ui_ = source; }
  // The renderer's output in pixels (the window's drawable size).
  void OutputSize(int* w, int* h) const;
  SdlTextureCache& textures() { return textures_; }

 private:
  // The projection of one draw: where the camera looks and the target's size.
  struct View {
    Vec3 eye;
    float size = 5;
    int w = 1, h = 1;
  };
  bool EnsureFrameTarget(int w, int h);
  void DrawWorld(const Scene& scene, const View& view);
  // Screen-space quads on a target h pixels high.
  void DrawQuads(const RenderQueue& queue, int h);
  void DrawFrame(Engine& engine, int w, int h);
  // Presents and counts the frame; with VELURIM_FRAME_LOG set, also writes the moment (seconds
  // of the steady clock, one line each) into that file, for the idle benchmark.
  void Present();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SdlTextureCache textures_;
  UiDrawSource* ui_ = nullptr;
  RenderQueue queue_;
  SDL_Texture* frame_ = nullptr;
  int frame_w_ = 0, frame_h_ = 0;
  bool frame_valid_ = false;
  uint64_t frames_drawn_ = 0;
  uint64_t presented_ = 0;
  uint64_t drawn_changes_ = 0;
  std::FILE* frame_log_ = nullptr;
  std::shared_ptr<Sprite> turn_phone_;
};

}  // namespace vel
