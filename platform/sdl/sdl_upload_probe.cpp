/*
 * Sets up a hidden window, a renderer and a streaming texture, then offers two ways to fill the
 * same rectangle so that they can be compared. Both clip and reverse the rows alike: UploadLocked
 * goes through SdlTextureCache::Upload, UploadStaged through a buffer reused between calls. Sync,
 * called after an upload, makes the renderer work through it.
 */
#include "platform/sdl/sdl_upload_probe.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/sdl/sdl_texture_cache.h"

namespace vel {

struct SdlUploadProbe::Handles {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
};

std::unique_ptr<SdlUploadProbe> SdlUploadProbe::Open(bool accelerated, int w, int h) {
  // SDL chooses its video driver during initialisation, so the variable has to be set first.
  if (!accelerated) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("upload probe: ") + SDL_GetError());
    return nullptr;
  }
  // From here on a failed step can just return: destroying p frees what exists and balances
  // SDL_InitSubSystem.
  std::unique_ptr<SdlUploadProbe> p(new SdlUploadProbe());
  p->h_ = std::make_unique<Handles>();
  Handles& m = *p->h_;
  m.window = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  if (m.window)
    m.renderer = SDL_CreateRenderer(m.window, -1,
                                    accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
  if (m.renderer)
    m.texture =
        SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!m.texture) {
    Log::Error(std::string("upload probe: ") + SDL_GetError());
    return nullptr;
  }
  return p;
}

SdlUploadProbe::~SdlUploadProbe() {
  if (!h_) return;
  // Dependents go first: the texture belongs to the renderer, and the renderer draws into the
  // window.
  if (h_->texture) SDL_DestroyTexture(h_->texture);
  if (h_->renderer) SDL_DestroyRenderer(h_->renderer);
  if (h_->window) SDL_DestroyWindow(h_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlUploadProbe::rendererName() const {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(h_->renderer, &info);
  return info.name ? info.name : "?";
}

bool SdlUploadProbe::UploadLocked(const Texture& source, const RectInt& rect) {
  return SdlTextureCache::Upload(h_->texture, source, rect);
}

bool SdlUploadProbe::UploadStaged(const Texture& source, const RectInt& r) {
  const RectInt rect = RectInt::Clip(r, source.width(), source.height());
  if (rect.empty()) return true;
  staging_.resize(static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h));
  for (int row = 0; row < rect.h; ++row) {
    // For rect.y = 1 and rect.h = 4, rows 0 to 3 read texture rows 4 down to 1.
    const Rgba32* src =
        source.data() + static_cast<size_t>(rect.y + rect.h - 1 - row) * source.width() + rect.x;
    std::copy_n(src, rect.w, staging_.data() + static_cast<size_t>(row) * rect.w);
  }
  const SDL_Rect sdl_rect{rect.x, source.height() - rect.y - rect.h, rect.w, rect.h};
  return SDL_UpdateTexture(h_->texture, &sdl_rect, staging_.data(),
                           rect.w * static_cast<int>(sizeof(Rgba32))) == 0;
}

void SdlUploadProbe::Sync() {
  const SDL_Rect one{0, 0, 1, 1};
  SDL_RenderCopy(h_->renderer, h_->texture, &one, &one);
  Uint32 pixel = 0;
  // Reading back forces the queued copy to run; 4 is the pitch in bytes of a one-pixel row.
  SDL_RenderReadPixels(h_->renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

}  // namespace vel
