#include "platform/sdl/sdl_texture_cache.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/engine/log.h"

namespace vel {

SdlTextureCache::~SdlTextureCache() {
  Clear();
}

bool SdlTextureCache::Upload(SDL_Texture* target, const Texture& source, const RectInt& r) {
  const RectInt rect = RectInt::Clip(r, source.width(), source.height());
  if (rect.empty()) return true;
  // SDL's rows count from the top: texture rows y .. y+h-1 are SDL rows H-y-h .. H-y-1.
  const SDL_Rect sdl_rect{rect.x, source.height() - rect.y - rect.h, rect.w, rect.h};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(target, &sdl_rect, &pixels, &pitch) != 0) {
    Log::Error(std::string("texture upload: ") + SDL_GetError());
    return false;
  }
  const Rgba32* src = source.data();
  const size_t row_bytes = static_cast<size_t>(rect.w) * sizeof(Rgba32);
  auto* dst = static_cast<uint8_t*>(pixels);
  for (int row = 0; row < rect.h; ++row) {
    // SDL row `row` of the locked rectangle is the texture's row y + h - 1 - row.
    const int ty = rect.y + rect.h - 1 - row;
    std::memcpy(dst + static_cast<size_t>(row) * static_cast<size_t>(pitch),
                src + static_cast<size_t>(ty) * static_cast<size_t>(source.width()) +
                    static_cast<size_t>(rect.x),
                row_bytes);
  }
  SDL_UnlockTexture(target);
  return true;
}

bool SdlTextureCache::RectOpaque(const Texture& source, const RectInt& r) {
  const RectInt rect = RectInt::Clip(r, source.width(), source.height());
  const Rgba32* px = source.data();
  if (!px) return false;
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    const Rgba32* row = px + static_cast<size_t>(y) * static_cast<size_t>(source.width());
    uint8_t all = 255;
    for (int x = rect.x; x < rect.x + rect.w; ++x) all &= row[x].a;
    if (all != 255) return false;
  }
  return true;
}

void SdlTextureCache::OpaqueRows(const Texture& source, int* top, int* bottom) {
  *top = *bottom = 0;
  const Rgba32* px = source.data();
  if (!px) return;
  const int w = source.width(), h = source.height();
  int run_start = 0;
  for (int sdl_row = 0; sdl_row <= h; ++sdl_row) {
    bool opaque = false;
    if (sdl_row < h) {
      // SDL's row r is the texture's row h - 1 - r.
      const Rgba32* row = px + static_cast<size_t>(h - 1 - sdl_row) * static_cast<size_t>(w);
      uint8_t all = 255;
      for (int x = 0; x < w; ++x) all &= row[x].a;
      opaque = all == 255;
    }
    if (opaque) continue;
    if (sdl_row - run_start > *bottom - *top) {
      *top = run_start;
      *bottom = sdl_row;
    }
    run_start = sdl_row + 1;
  }
}

SDL_Texture* SdlTextureCache::Get(const std::shared_ptr<Texture>& texture) {
  Info info;
  return Get(texture, &info);
}

SDL_Texture* SdlTextureCache::Get(const std::shared_ptr<Texture>& texture, Info* info) {
  *info = {};
  if (!texture) return nullptr;
  Entry& e = entries_[texture->id()];
  const bool stale = !e.sdl || e.width != texture->width() || e.height != texture->height() ||
                     e.size_generation != texture->sizeGeneration() || e.owner.expired();
  if (stale) {
    if (e.sdl) retired_.push_back(e.sdl);
    e.sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                              texture->width(), texture->height());
    if (!e.sdl) {
      Log::Error("texture " + std::to_string(texture->width()) + "x" +
                 std::to_string(texture->height()) + ": " + SDL_GetError());
      entries_.erase(texture->id());
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.sdl, SDL_BLENDMODE_BLEND);
    e.owner = texture;
    e.width = texture->width();
    e.height = texture->height();
    e.size_generation = texture->sizeGeneration();
    texture->TakePendingUpload();  // a new GPU texture always gets everything
    const RectInt all{0, 0, e.width, e.height};
    // Opacity is read before the upload, while the CPU copy is certainly there.
    e.opaque = RectOpaque(*texture, all);
    OpaqueRows(*texture, &e.opaque_top, &e.opaque_bottom);
    Upload(e.sdl, *texture, all);
    e.version = ++next_version_;
    e.since = 0;
    e.changed = {0, 0, e.width, e.height};
    *info = InfoOf(e);
    return e.sdl;
  }
  if (std::optional<Texture::Upload> up = texture->TakePendingUpload()) {
    const RectInt rect = up->full ? RectInt{0, 0, e.width, e.height} : up->rect;
    const bool rect_opaque = RectOpaque(*texture, rect);
    e.opaque = (up->full || e.opaque) && rect_opaque;
    if (up->full) {
      OpaqueRows(*texture, &e.opaque_top, &e.opaque_bottom);
    } else if (!rect_opaque) {
      e.opaque_top = e.opaque_bottom = 0;
    }
    Upload(e.sdl, *texture, rect);
    e.since = e.version;
    e.version = ++next_version_;
    // In SDL's rows (from the top).
    e.changed =
        RectInt::Clip({rect.x, e.height - rect.y - rect.h, rect.w, rect.h}, e.width, e.height);
  }
  *info = InfoOf(e);
  return e.sdl;
}

void SdlTextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      retired_.push_back(it->second.sdl);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlTextureCache::Retire() {
  for (auto& [id, e] : entries_) retired_.push_back(e.sdl);
  entries_.clear();
}

void SdlTextureCache::FreeRetired() {
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
  retired_.clear();
}

void SdlTextureCache::Clear() {
  Retire();
  FreeRetired();
}

}  // namespace vel
