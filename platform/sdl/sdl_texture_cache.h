// The GPU side of Textures: one SDL texture per Texture, found by Texture::id(), created on
// first use and updated from the Texture's pending upload (only the changed rectangle where
// the Texture says so; in full after a resize).
//
// Rows: Texture rows run bottom-first, SDL's top-first, so every upload writes the rows in
// reverse, straight into the locked streaming texture (one copy, no staging buffer). A
// drawn-only Texture (Texture::SetDrawnOnly) gets a static SDL texture instead, written through
// a staging buffer of a few rows, and gives its own pixels back once it is uploaded.
// Entries hold a weak pointer to their Texture; an entry whose Texture is gone is freed by
// Sweep(), and Clear() frees everything (on scene unload).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/engine/rect.h"
#include "platform/render/texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace vel {

class SdlTextureCache {
 public:
  explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlTextureCache();
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;

  // The SDL texture for `texture`, with its pending upload applied; null on failure (logged).
  SDL_Texture* Get(const std::shared_ptr<Texture>& texture);
  void Sweep();
  void Clear();
  size_t size() const { return entries_.size(); }
  // The pixels of every texture held, 4 bytes each.
  size_t bytes() const;

  // Writes `rect` (texture pixels, rows counted from the bottom) of `source` into `target`,
  // an SDL streaming texture of the same size in SDL_PIXELFORMAT_RGBA32. False on failure.
  static bool Upload(SDL_Texture* target, const Texture& source, const RectInt& rect);
  // The same into a static SDL texture (SDL_UpdateTexture), through at most kStagingPixels of
  // staging.
  static bool UploadStatic(SDL_Texture* target, const Texture& source, const RectInt& rect);
  static constexpr size_t kStagingPixels = 64 * 1024;

 private:
  struct Entry {
    std::weak_ptr<Texture> owner;
    SDL_Texture* sdl = nullptr;
    int width = 0, height = 0;
    uint64_t size_generation = 0;
    bool is_static = false;  // SDL_TEXTUREACCESS_STATIC: written with UploadStatic
  };
  SDL_Renderer* renderer_;
  std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace vel
