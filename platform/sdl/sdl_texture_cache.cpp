#include "platform/sdl/sdl_texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace vel {

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
              std::strcmp(info.name, "software") == 0;
}

// Must run while the renderer still exists, because SDL_DestroyRenderer also frees the renderer's
// textures.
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
    // With a 10 x 8 source and rect {2, 1, 3, 4}, the lock covers SDL rows 3 to 6, and row 0 reads
    // texture row 4 from pixel 42. Rows are copied singly because pitch may exceed row_bytes.
    std::memcpy(dst + static_cast<size_t>(row) * static_cast<size_t>(pitch),
                src + static_cast<size_t>(ty) * static_cast<size_t>(source.width()) +
                    static_cast<size_t>(rect.x),
                row_bytes);
  }
  SDL_UnlockTexture(target);
  return true;
}

bool SdlTextureCache::UploadStatic(SDL_Texture* target, const Texture& source, const RectInt& r) {
  const RectInt rect = RectInt::Clip(r, source.width(), source.height());
  if (rect.empty()) return true;
  // A static texture cannot be locked: its rows go through SDL_UpdateTexture, top row first,
  // from a small staging buffer of whole rows (so a big upload never makes a second copy of the
  // whole picture).
  const size_t row_pixels = static_cast<size_t>(rect.w);
  const int rows_per_chunk =
      std::max(1, static_cast<int>(kStagingPixels / std::max<size_t>(1, row_pixels)));
  std::vector<Rgba32> staging(row_pixels * static_cast<size_t>(std::min(rows_per_chunk, rect.h)));
  const Rgba32* src = source.data();
  const int top = source.height() - rect.y - rect.h;  // SDL row of the rectangle's top
  for (int done = 0; done < rect.h; done += rows_per_chunk) {
    const int rows = std::min(rows_per_chunk, rect.h - done);
    for (int row = 0; row < rows; ++row) {
      // SDL row top + done + row is the texture's row H - 1 - (top + done + row).
      const int ty = source.height() - 1 - (top + done + row);
      std::memcpy(static_cast<void*>(staging.data() + static_cast<size_t>(row) * row_pixels),
                  src + static_cast<size_t>(ty) * static_cast<size_t>(source.width()) +
                      static_cast<size_t>(rect.x),
                  row_pixels * sizeof(Rgba32));
    }
    const SDL_Rect sdl_rect{rect.x, top + done, rect.w, rows};
    if (SDL_UpdateTexture(target, &sdl_rect, staging.data(),
                          static_cast<int>(row_pixels * sizeof(Rgba32))) != 0) {
      Log::Error(std::string("texture upload: ") + SDL_GetError());
      return false;
    }
  }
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
    // A drawn-only texture is written once: on a GPU renderer a static SDL texture, which keeps
    // no CPU copy of its own (a streaming one keeps a locking buffer of its whole size); on the
    // software renderer a streaming one is its surface, locked in place by the tinted blits.
    e.is_static = texture->drawnOnly() && !software_;
    e.sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                              e.is_static ? SDL_TEXTUREACCESS_STATIC : SDL_TEXTUREACCESS_STREAMING,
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
    texture->RestorePixels();      // given back after an earlier upload: made again
    const RectInt all{0, 0, e.width, e.height};
    // Opacity is read before the upload, while the CPU copy is certainly there (a drawn-only
    // texture gives it back right after).
    e.opaque = RectOpaque(*texture, all);
    OpaqueRows(*texture, &e.opaque_top, &e.opaque_bottom);
    if (e.is_static ? UploadStatic(e.sdl, *texture, all) : Upload(e.sdl, *texture, all))
      texture->ReleaseAfterUpload();
    e.version = ++next_version_;
    e.since = 0;
    e.changed = {0, 0, e.width, e.height};
    *info = InfoOf(e);
    return e.sdl;
  }
  if (std::optional<Texture::Upload> up = texture->TakePendingUpload()) {
    const RectInt rect = up->full ? RectInt{0, 0, e.width, e.height} : up->rect;
    texture->RestorePixels();  // a fresh upload of what was given back: made again, quietly
    const bool rect_opaque = RectOpaque(*texture, rect);
    e.opaque = (up->full || e.opaque) && rect_opaque;
    if (up->full) {
      OpaqueRows(*texture, &e.opaque_top, &e.opaque_bottom);
    } else if (!rect_opaque) {
      e.opaque_top = e.opaque_bottom = 0;
    }
    if (e.is_static ? UploadStatic(e.sdl, *texture, rect) : Upload(e.sdl, *texture, rect))
      texture->ReleaseAfterUpload();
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

size_t SdlTextureCache::bytes() const {
  size_t sum = 0;
  for (const auto& [id, e] : entries_)
    sum += static_cast<size_t>(e.width) * static_cast<size_t>(e.height) * 4;
  return sum;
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
