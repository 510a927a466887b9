#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/engine/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"

namespace vel {
namespace {

Uint8 Byte(float x) {
  return static_cast<Uint8>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f));
}

void SetTint(SDL_Texture* t, Rgba c) {
  SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(t, Byte(c.a));
}

// A bottom-left-origin rectangle on a target h pixels high, in SDL's top-left origin.
SDL_FRect ToSdl(const RectF& r, int h) {
  return {r.x, static_cast<float>(h) - r.y - r.h, r.w, r.h};
}

constexpr int kMaxSide = 8192;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer), textures_(renderer) {
  RenderService::Set(this);
  if (const char* path = std::getenv("VELURIM_FRAME_LOG"); path && *path) {
    frame_log_ = std::fopen(path, "w");
    if (frame_log_) {
      std::setvbuf(frame_log_, nullptr, _IOLBF, 0);
    } else {
      Log::Warning(std::string("frame log: cannot write '") + path + "'");
    }
  }
}

SdlRenderer::~SdlRenderer() {
  if (frame_log_) std::fclose(frame_log_);
  if (&RenderService::Get() == this) RenderService::Set(nullptr);
  textures_.Clear();
  if (frame_) SDL_DestroyTexture(frame_);
}

void SdlRenderer::OutputSize(int* w, int* h) const {
  if (SDL_GetRendererOutputSize(renderer_, w, h) != 0 || *w <= 0 || *h <= 0) {
    SDL_GetWindowSize(window_, w, h);
  }
}

bool SdlRenderer::EnsureFrameTarget(int w, int h) {
  if (frame_ && frame_w_ == w && frame_h_ == h) return true;
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  frame_valid_ = false;
  if (!frame_) {
    Log::Error(std::string("frame target: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  frame_w_ = w;
  frame_h_ = h;
  return true;
}

void SdlRenderer::DrawWorld(const Scene& scene, const View& view) {
  std::vector<const SpriteRenderer*> list;
  scene.ForEachObject([&](GameObject* o) {
    if (!o->activeInHierarchy()) return;
    for (const auto& c : o->components())
      if (auto* r = dynamic_cast<const SpriteRenderer*>(c.get()); r && r->enabled())
        list.push_back(r);
  });
  std::stable_sort(list.begin(), list.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    return a->sortingOrder() < b->sortingOrder();
  });
  const float ppu = static_cast<float>(view.h) / (2.0f * view.size);
  const float half_w = static_cast<float>(view.w) * 0.5f,
              half_h = static_cast<float>(view.h) * 0.5f;
  for (const SpriteRenderer* r : list) {
    if (!r->sprite() || !r->sprite()->texture) continue;
    const RectF b = r->WorldBounds();
    const RectF screen{(b.x - view.eye.x) * ppu + half_w, (b.y - view.eye.y) * ppu + half_h,
                       b.w * ppu, b.h * ppu};
    if (screen.xMax() < 0 || screen.yMax() < 0 || screen.x > static_cast<float>(view.w) ||
        screen.y > static_cast<float>(view.h) || screen.w <= 0 || screen.h <= 0)
      continue;
    SDL_Texture* t = textures_.Get(r->sprite()->texture);
    if (!t) continue;
    SetTint(t, r->color());
    const Vec3 scale = r->gameObject()->lossyScale();
    int flip = SDL_FLIP_NONE;
    if (scale.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (scale.y < 0) flip |= SDL_FLIP_VERTICAL;
    const SDL_FRect dst = ToSdl(screen, view.h);
    if (flip == SDL_FLIP_NONE) {
      SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    } else {
      SDL_RenderCopyExF(renderer_, t, nullptr, &dst, 0.0, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
    }
  }
}

void SdlRenderer::DrawQuads(const RenderQueue& queue, int h) {
  for (const DrawQuad& q : queue.quads()) {
    if (q.clip) {
      const RectF& c = *q.clip;
      const SDL_Rect clip{static_cast<int>(std::floor(c.x)),
                          static_cast<int>(std::floor(static_cast<float>(h) - c.yMax())),
                          static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(renderer_, &clip);
    }
    const SDL_FRect dst = ToSdl(q.dest, h);
    if (q.texture) {
      SDL_Texture* t = textures_.Get(q.texture);
      if (t) {
        SetTint(t, q.tint);
        if (q.source.w > 0 && q.source.h > 0) {
          const int th = q.texture->height();
          const SDL_Rect src{
              static_cast<int>(std::lround(q.source.x)),
              static_cast<int>(std::lround(static_cast<float>(th) - q.source.yMax())),
              static_cast<int>(std::lround(q.source.w)), static_cast<int>(std::lround(q.source.h))};
          SDL_RenderCopyF(renderer_, t, &src, &dst);
        } else {
          SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        }
      }
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, Byte(q.tint.r), Byte(q.tint.g), Byte(q.tint.b),
                             Byte(q.tint.a));
      SDL_RenderFillRectF(renderer_, &dst);
    }
    if (q.clip) SDL_RenderSetClipRect(renderer_, nullptr);
  }
}

void SdlRenderer::DrawFrame(Engine& engine, int w, int h) {
  const Camera* camera = Camera::main();
  const Rgba bg = camera ? camera->backgroundColor() : Rgba{0, 0, 0, 1};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderClear(renderer_);
  Scene* scene = engine.scene();
  if (!scene) return;
  if (camera) {
    View view{camera->gameObject()->position(), camera->orthographicSize(), w, h};
    DrawWorld(*scene, view);
  }
  if (ui_) {
    queue_.Clear();
    ui_->BuildDrawList(*scene, w, h, queue_);
    DrawQuads(queue_, h);
  }
}

void SdlRenderer::Present() {
  SDL_RenderPresent(renderer_);
  ++presented_;
  if (frame_log_) {
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::fprintf(frame_log_, "%.6f\n", now);
  }
}

bool SdlRenderer::HasUndrawnChanges(const Engine& /*engine*/) const {
  return Texture::ChangeCount() != drawn_changes_;
}

void SdlRenderer::Render(Engine& engine) {
  drawn_changes_ = Texture::ChangeCount();
  int w = 0, h = 0;
  OutputSize(&w, &h);
  if (w <= 0 || h <= 0) return;
  if (!EnsureFrameTarget(w, h)) {
    // No target: draw straight to the window; captures then have nothing to read.
    SDL_SetRenderTarget(renderer_, nullptr);
    DrawFrame(engine, w, h);
    Present();
    return;
  }
  SDL_SetRenderTarget(renderer_, frame_);
  DrawFrame(engine, w, h);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
  Present();
  frame_valid_ = true;
  if (++frames_drawn_ % 120 == 0) textures_.Sweep();
}

void SdlRenderer::RenderHeld(Engine& /*engine*/) {
  int w = 0, h = 0;
  OutputSize(&w, &h);
  if (w <= 0 || h <= 0) return;
  const bool target = EnsureFrameTarget(w, h);
  SDL_SetRenderTarget(renderer_, target ? frame_ : nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 255, 245, 224, 255);  // the gallery's background
  SDL_RenderClear(renderer_);
  if (!turn_phone_) turn_phone_ = SpriteLibrary::Instance().Load(kTurnPhoneSprite);
  if (turn_phone_ && turn_phone_->texture) {
    if (SDL_Texture* t = textures_.Get(turn_phone_->texture)) {
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
      const float side = 0.8f * static_cast<float>(std::min(w, h));
      const SDL_FRect dst{(static_cast<float>(w) - side) / 2, (static_cast<float>(h) - side) / 2,
                          side, side};
      SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    }
  }
  if (target) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    frame_valid_ = true;
  }
  Present();
}

void SdlRenderer::OnSceneUnloading(Engine& /*engine*/) {
  textures_.Clear();
  queue_.Clear();
}

std::vector<uint8_t> SdlRenderer::RenderCameraToRgb(const Camera& camera, int w, int h) {
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
    Log::Error("RenderCameraToRgb: bad size " + std::to_string(w) + "x" + std::to_string(h));
    return {};
  }
  if (!Engine::HasCurrent() || !Engine::Current().scene() || !camera.gameObject()) {
    Log::Error("RenderCameraToRgb: no scene to render");
    return {};
  }
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) {
    Log::Error(std::string("RenderCameraToRgb: ") + SDL_GetError());
    return {};
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target);
  const Rgba bg = camera.backgroundColor();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderClear(renderer_);
  DrawWorld(*Engine::Current().scene(),
            View{camera.gameObject()->position(), camera.orthographicSize(), w, h});
  std::vector<uint8_t> top_first(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  const int rc =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, top_first.data(), w * 3);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_DestroyTexture(target);
  if (rc != 0) {
    Log::Error(std::string("RenderCameraToRgb: read back failed: ") + SDL_GetError());
    return {};
  }
  // Rows bottom-first, as the picture pixel arrays and EncodePngRgb have them.
  std::vector<uint8_t> out(top_first.size());
  const size_t row = static_cast<size_t>(w) * 3;
  for (int y = 0; y < h; ++y)
    std::copy_n(top_first.data() + static_cast<size_t>(h - 1 - y) * row, row,
                out.data() + static_cast<size_t>(y) * row);
  return out;
}

ScreenCapture SdlRenderer::CaptureScreenRgba() {
  ScreenCapture shot;
  if (!frame_ || !frame_valid_) {
    Log::Error("CaptureScreenRgba: no frame drawn yet");
    return shot;
  }
  std::vector<Rgba32> top_first(static_cast<size_t>(frame_w_) * static_cast<size_t>(frame_h_));
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, frame_);
  const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, top_first.data(),
                                      frame_w_ * 4);
  SDL_SetRenderTarget(renderer_, previous);
  if (rc != 0) {
    Log::Error(std::string("CaptureScreenRgba: ") + SDL_GetError());
    return shot;
  }
  shot.width = frame_w_;
  shot.height = frame_h_;
  shot.pixels.resize(top_first.size());
  const size_t row = static_cast<size_t>(frame_w_);
  for (int y = 0; y < frame_h_; ++y) {
    const Rgba32* src = top_first.data() + static_cast<size_t>(frame_h_ - 1 - y) * row;
    Rgba32* dst = shot.pixels.data() + static_cast<size_t>(y) * row;
    for (size_t x = 0; x < row; ++x) dst[x] = {src[x].r, src[x].g, src[x].b, 255};
  }
  return shot;
}

}  // namespace vel
