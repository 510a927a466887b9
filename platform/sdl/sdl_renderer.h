// Draws each frame with SDL2's renderer: clear to the main camera's background, the world's
// sprite renderers through the main camera (ascending sortingOrder, then hierarchy order),
// the UI draw list over them, then present.
//
// Frames are drawn straight to the window. A render target is made only for a frame that is
// to be read back: CaptureScreenRgba draws the last frame again into a target of its size,
// reads it and frees the target (the window's back buffer cannot be read after presenting on
// every driver; a WebGL context checks its framebuffer, a round trip to the GPU process, at
// every change of target). The last frame's draws are kept for that, with the SDL textures
// they name (the texture cache frees what it lets go only when the next frame starts), so a
// capture is exactly what the window shows even after the scene changed since.
//
// No work that does not show (frame_plan.h): draws wholly off the screen or outside their clip
// are left out, so is everything under the last opaque full-screen draw (a solid one becomes
// the clear's colour). Opaque draws (solid rectangles of alpha 1, textures whose texels are all
// opaque drawn with alpha 1) go with blending off, which gives the same pixels; a texture drawn
// at its own size (to a hundredth of a pixel) is copied without a stretch.
//
// On the software renderer, where every pixel costs: a stretched texture is stretched once and
// kept (sdl_scaled_copies.h); a translucent texture's fully opaque rows are drawn with blending
// off; the clear paints only what no opaque draw paints over.
//
// Only what changed (frame_damage.h), on the software renderer drawing to its window surface
// only: that surface keeps the last frame's pixels after a present, so a frame redraws just the
// rectangles where its draws differ from the last frame's (a brush's dabs, a pressed button),
// every draw that meets one, in order, clipped to it. Every draw made there gives the same
// pixels clipped as unclipped (blits and fills clip exactly; stretched textures come from their
// kept copies); should one not (a stretch SDL makes itself), the frame is drawn again in full.
// In full also: the first frame, after a resize, an expose or any other window event, a scene
// change, the held picture or a plain frame, and when the changes cover half the screen. A GPU
// renderer (the browser's WebGL, a desktop's OpenGL) keeps nothing between frames: it always
// draws in full.
//
// The plain path (SetPlainFrames, for the frame benchmark's reference): every frame through a
// frame target copied to the window, every draw blended, nothing left out.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/frame_damage.h"
#include "platform/render/frame_plan.h"
#include "platform/render/render_queue.h"
#include "platform/render/render_service.h"
#include "platform/render/sprite.h"
#include "platform/sdl/sdl_scaled_copies.h"
#include "platform/sdl/sdl_texture_cache.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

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
  const SdlScaledCopies& scaledCopies() const { return scaled_; }
  void SetPlainFrames(bool plain);
  // What the window shows now, read back from the window itself (SDL's software renderer
  // only, whose window surface keeps it; empty elsewhere): for tests of the partial frames.
  ScreenCapture ReadWindowRgba();
  // Whether frames may redraw only what changed (on by default; where the window keeps its
  // pixels): off for the frame benchmark's floor, a clear and a present of the whole window.
  void SetPartialFrames(bool on) { partial_ = on; }
  // Frames drawn in full and in part so far (the partial frames' tests and benchmark).
  uint64_t fullFrames() const { return full_frames_; }
  uint64_t partialFrames() const { return partial_frames_; }

 private:
  // The projection of one draw: where the camera looks and the target's size.
  struct View {
    Vec3 eye;
    float size = 5;
    int w = 1, h = 1;
  };
  // One draw of the frame, world or UI, in screen pixels (origin bottom-left).
  struct Draw {
    SDL_Texture* texture = nullptr;  // null: a solid rectangle of `tint`
    int texture_w = 0, texture_h = 0;
    bool whole = true;  // the whole texture; else `source`
    RectInt source;     // texels, SDL's top-left origin
    int flip = 0;       // SDL_RendererFlip bits
    Rgba tint{1, 1, 1, 1};
    uint64_t version = 0;                   // of the texels (SdlTextureCache::Info)
    int opaque_top = 0, opaque_bottom = 0;  // its fully opaque rows (SdlTextureCache::Info)
    uint64_t since = 0;                     // what its last upload changed (the same)
    RectInt changed;
  };
  bool EnsureFrameTarget(int w, int h);
  // Appends the world's draws through `view` and their plan entries.
  void CollectWorld(const Scene& scene, const View& view);
  // Appends the UI's quads.
  void CollectQuads(const RenderQueue& queue);
  void Collect(const DrawQuad& q, Draw d, const SdlTextureCache::Info& info);
  // A stretched draw through a kept stretched copy (SdlScaledCopies), when it gives the same
  // pixels; false: draw it as usual.
  // `own_clip`: the draw's own clip rectangle, if any (an area being redrawn may clip more).
  bool CopyThroughScaled(const Draw& d, const PlannedDraw& p, const SDL_Rect& src,
                         const SDL_FRect& dst, int w, int h, const SDL_Rect* own_clip);
  // On the software renderer, a texture drawn at its own size (src and `to` of one size) with
  // rows from..to-1 of `to` opaque: those rows with blending off (the same pixels: a blend of
  // an opaque texel is a copy of it), the rest blended.
  void CopyBanded(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& to, int opaque_from,
                  int opaque_to);
  // On the software renderer's window surface, texture `t` (with the colour, alpha and blend
  // it is set to) at its own size from `src` to `to` by BlitTinted, which gives the pixels of
  // the blit SDL would make for it; false when SDL would pick another blitter (no tint, other
  // formats, a target texture, ...): then draw it through SDL.
  bool CopyTintedToWindow(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& to);
  // A software draw of `d` at its own size; false when it is not one.
  bool CopyUnscaledBanded(const Draw& d, const PlannedDraw& p, const SDL_Rect& src,
                          const SDL_FRect& dst);
  // Clears to `bg` and makes the collected draws on a target w x h pixels.
  void DrawCollected(Rgba bg, int w, int h);
  // Makes draw i, also clipped to `area` when given; false when it went through a path whose
  // pixels a clip of `area` may change (a stretch SDL makes itself, a flip).
  bool DrawOne(size_t i, int w, int h, const SDL_Rect* area);
  // Redraws only `areas` of the kept window (the clear's colour, then every draw that meets
  // one, clipped to it); false when a draw there could not be made exactly (then draw in full).
  bool DrawAreas(Rgba bg, int w, int h, const std::vector<RectInt>& areas);
  // This frame's draws as the damage compares them (damage_).
  void DescribeDraws(int w, int h);
  // The collected frame onto the window: only what changed where the window kept the last
  // frame, else in full.
  void DrawToWindow(Rgba bg, int w, int h);
  // A window event: the window's pixels may be lost or resized (SDL event watch).
  static int WatchWindow(void* self, SDL_Event* event);
  // The clear (colour and blending already set), only where no opaque draw from `first` on
  // paints every pixel.
  void ClearUncovered(size_t first, int w, int h);
  // Draws the kept last frame again on the current target.
  void DrawLastFrame();
  // The world through `view` (no UI) after a clear to `bg`.
  void DrawWorldFrame(const Scene& scene, const View& view, Rgba bg);
  void DrawFrame(Engine& engine, int w, int h);
  void DrawHeld(int w, int h);
  // Presents and counts the frame; with VELURIM_FRAME_LOG set, also writes the moment (seconds
  // of the steady clock, one line each) into that file, for the idle benchmark.
  void Present();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SdlTextureCache textures_;
  SdlScaledCopies scaled_;
  UiDrawSource* ui_ = nullptr;
  RenderQueue queue_;
  std::vector<Draw> draws_;
  std::vector<PlannedDraw> plan_;
  std::vector<RectInt> covers_;
  std::vector<SDL_Rect> clear_rects_;
  bool plain_ = false;
  // The plain path's frame target.
  SDL_Texture* frame_ = nullptr;
  int frame_w_ = 0, frame_h_ = 0;
  // The last frame, kept for a capture to draw it again: draws_ and plan_, and these.
  bool drawn_ = false, held_ = false;
  Rgba last_bg_;
  int last_w_ = 0, last_h_ = 0;
  uint64_t frames_drawn_ = 0;
  uint64_t presented_ = 0;
  uint64_t drawn_changes_ = 0;
  std::FILE* frame_log_ = nullptr;
  std::shared_ptr<Sprite> turn_phone_;
  // The partial frames: this frame's draws and the last one's as the damage compares them,
  // whether the window holds the last frame drawn from prev_damage_ (and its size, colour).
  std::vector<DamageDraw> damage_, prev_damage_;
  bool partial_ = true;
  bool window_kept_ = false;
  int kept_w_ = 0, kept_h_ = 0;
  uint32_t kept_bg_ = 0;
  std::atomic<bool> window_lost_{true};
  uint64_t full_frames_ = 0, partial_frames_ = 0;
};

}  // namespace vel
