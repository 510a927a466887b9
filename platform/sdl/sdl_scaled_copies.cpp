/*
 * Looks up a stretched copy by source texture, source rectangle, size and kind, and stretches
 * again only when the texel version differs. Get stamps the entry it returns with the current
 * frame number; EndFrame, meant to run once per frame, advances that number and frees entries
 * whose stamp is too old. The map's entries own their textures, while the renderer and the source
 * textures belong to the caller.
 */
#include "platform/sdl/sdl_scaled_copies.h"

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/engine/log.h"

namespace vel {

SdlScaledCopies::SdlScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  enabled_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
             std::strcmp(info.name, "software") == 0 &&
             (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

// The copies are textures of renderer_, and SDL frees a renderer's textures with it, so this must
// run before the renderer is destroyed.
SdlScaledCopies::~SdlScaledCopies() {
  Clear();
}

size_t SdlScaledCopies::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.source);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, int(k.lockable)})
    h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

SDL_Texture* SdlScaledCopies::Get(SDL_Texture* source, uint64_t version, int sx, int sy, int sw,
                                  int sh, int w, int h, bool lockable) {
  if (!enabled_ || !source || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return nullptr;
  const Key key{source, sx, sy, sw, sh, w, h, lockable};
  // Creates an empty entry on a first request; the failure paths below erase it, so that no entry
  // without a texture stays behind.
  Copy& c = copies_[key];
  c.last_used = frame_;
  // With a new version the key still matches, so the same texture is kept and its pixels are
  // overwritten below.
  if (c.sdl && c.version == version) return c.sdl;
  Uint32 format = 0;
  if (SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr) != 0) {
    copies_.erase(key);
    return nullptr;
  }
  if (!c.sdl) {
    c.sdl = SDL_CreateTexture(
        renderer_, format, lockable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET, w, h);
    if (!c.sdl) {
      Log::Error(std::string("stretched copy: ") + SDL_GetError());
      copies_.erase(key);
      return nullptr;
    }
  }
  // A lockable copy is stretched into a target first and read from it (the same format: the
  // same bytes).
  SDL_Texture* into =
      lockable ? SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h) : c.sdl;
  if (!into) {
    Log::Error(std::string("stretched copy: ") + SDL_GetError());
    SDL_DestroyTexture(c.sdl);
    copies_.erase(key);
    return nullptr;
  }
  // A change of target drops the clip rectangle (SDL keeps it only for the window): the draw
  // this copy is for may be clipped, so it comes back with the previous target.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  SDL_Rect clip{};
  if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
  SDL_SetRenderTarget(renderer_, into);
  // These settings stay on the source afterwards, so a caller that then draws the source itself
  // must set its own blending, colour and alpha again.
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  const SDL_Rect src{sx, sy, sw, sh}, dst{0, 0, w, h};
  int rc = SDL_RenderCopy(renderer_, source, &src, &dst);
  if (lockable) {
    void* pixels = nullptr;
    int pitch = 0;
    if (rc == 0) rc = SDL_LockTexture(c.sdl, nullptr, &pixels, &pitch);
    if (rc == 0) {
      // Reads from the current target, so it has to come before the previous target is set back.
      rc = SDL_RenderReadPixels(renderer_, nullptr, format, pixels, pitch);
      SDL_UnlockTexture(c.sdl);
    }
  }
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  if (lockable) SDL_DestroyTexture(into);
  if (rc != 0) {
    Log::Error(std::string("stretched copy: ") + SDL_GetError());
    SDL_DestroyTexture(c.sdl);
    copies_.erase(key);
    return nullptr;
  }
  // Recorded only after success, so a failed stretch is not taken for a current copy.
  c.version = version;
  c.w = w;
  c.h = h;
  return c.sdl;
}

size_t SdlScaledCopies::bytes() const {
  size_t sum = 0;
  for (const auto& [key, c] : copies_)
    sum += static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 4;
  return sum;
}

void SdlScaledCopies::EndFrame() {
  ++frame_;
  for (auto it = copies_.begin(); it != copies_.end();) {
    // A copy last used in frame 10 survives the call that makes frame_ 130 (a difference of 120)
    // and is freed by the next one.
    if (frame_ - it->second.last_used > kKeepFrames) {
      SDL_DestroyTexture(it->second.sdl);
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlScaledCopies::Clear() {
  for (auto& [key, c] : copies_) SDL_DestroyTexture(c.sdl);
  copies_.clear();
}

}  // namespace vel
