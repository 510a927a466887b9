// The GPU side of Textures: one SDL texture per Texture, found by Texture::id(), created on
// first use and updated from the Texture's pending upload (only the changed rectangle where
// the Texture says so; in full after a resize).
//
// Rows: Texture rows run bottom-first, SDL's top-first, so every upload writes the rows in
// reverse, straight into the locked streaming texture (one copy, no staging buffer). A
// drawn-only Texture (Texture::SetDrawnOnly) gets a static SDL texture instead on a GPU renderer
// (a streaming one keeps a locking buffer of its whole size there), written through a staging
// buffer of a few rows; on every renderer it gives its own pixels back once it is uploaded (after
// the opacity below is read from them: nothing of the renderer reads a given-back copy, and the
// software renderer's stretched copies are made from the SDL texture).
// Entries hold a weak pointer to their Texture; an entry whose Texture is gone is let go by
// Sweep(), and Retire() lets go of everything (on scene unload). What is let go, and an SDL
// texture replaced after a resize, stays alive until FreeRetired(): the renderer keeps the last
// frame's draws to draw it again for a capture, and calls FreeRetired() when it drops them, at
// the start of the next frame (before that frame makes its own textures). Clear() frees
// everything at once.
//
// Opacity: each entry knows whether every texel it holds has alpha 255, so the renderer can
// draw it with blending off. A full upload decides it afresh from the texels; a partial one can
// only keep it (when the changed rectangle is opaque too) or lose it, so an entry that lost it
// gets it back at its next full upload (conservative: a texture wrongly called opaque would
// show black where it should be see-through; one wrongly called translucent only costs time).
// The same holds for the run of fully opaque rows (a bar's middle between its rounded ends):
// a partial upload that is not wholly opaque empties it until the next full upload.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/rect.h"
#include "platform/render/texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace vel {

class SdlTextureCache {
 public:
  explicit SdlTextureCache(SDL_Renderer* renderer);
  ~SdlTextureCache();
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;

  // The SDL texture for `texture`, with its pending upload applied; null on failure (logged).
  SDL_Texture* Get(const std::shared_ptr<Texture>& texture);
  // The same, and what the renderer needs to know of its texels.
  struct Info {
    bool opaque = false;   // every texel has alpha 255
    uint64_t version = 0;  // changes with every upload (unique across entries)
    // The longest run of rows whose every texel has alpha 255, in SDL's rows (from the top):
    // opaque_top .. opaque_bottom - 1 (empty when equal).
    int opaque_top = 0, opaque_bottom = 0;
    // What the last upload changed: the version before it (0: none, a new texture) and its
    // texels, in SDL's rows (from the top). A renderer that saw `since` needs to redraw only
    // what shows `changed`.
    uint64_t since = 0;
    RectInt changed;
  };
  SDL_Texture* Get(const std::shared_ptr<Texture>& texture, Info* info);
  void Sweep();
  void Retire();
  void FreeRetired();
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
  // Whether every pixel of `rect` (clipped to the texture) has alpha 255.
  static bool RectOpaque(const Texture& source, const RectInt& rect);
  // The longest run of fully opaque rows of `source`, as Info has it (SDL's rows).
  static void OpaqueRows(const Texture& source, int* top, int* bottom);

 private:
  struct Entry {
    std::weak_ptr<Texture> owner;
    SDL_Texture* sdl = nullptr;
    int width = 0, height = 0;
    uint64_t size_generation = 0;
    bool is_static = false;  // SDL_TEXTUREACCESS_STATIC: written with UploadStatic
    bool opaque = false;
    uint64_t version = 0;
    int opaque_top = 0, opaque_bottom = 0;
    uint64_t since = 0;
    RectInt changed;
  };
  static Info InfoOf(const Entry& e) {
    return {e.opaque, e.version, e.opaque_top, e.opaque_bottom, e.since, e.changed};
  }
  SDL_Renderer* renderer_;
  // SDL's software renderer: a streaming texture there is its surface, locked in place (no
  // second copy), and the software path's own blits lock it, so drawn-only textures stay
  // streaming there.
  bool software_ = false;
  std::unordered_map<uint64_t, Entry> entries_;
  std::vector<SDL_Texture*> retired_;
  uint64_t next_version_ = 0;
};

}  // namespace vel
