// Stretched copies for SDL's software renderer: a texture drawn at a size other than its own
// is stretched once into a copy of the size it shows at, kept while the texels and the size
// stay the same, and that copy is drawn without a stretch.
//
// The pixels are the same as a stretched draw's: the software renderer stretches into exactly
// such a copy on every draw (SDL_SoftStretchLinear into a surface of the source's format and
// the destination's whole-pixel size, then a blit of it with the draw's colour, alpha and
// blending), and so does Get() (a copy in the source's format, made by a draw of the source
// with blending and colour off into a target of that size). What it saves is the stretch and
// two surfaces' allocation on every draw. One case differs and is left to SDL: a stretched
// draw that a clip rectangle cuts inside the window (SDL then stretches only the kept part).
//
// Only for the software renderer; a GPU stretches for nothing. Copies unused for kKeepFrames
// frames are freed at EndFrame().
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace vel {

class SdlScaledCopies {
 public:
  explicit SdlScaledCopies(SDL_Renderer* renderer);
  ~SdlScaledCopies();
  SdlScaledCopies(const SdlScaledCopies&) = delete;
  SdlScaledCopies& operator=(const SdlScaledCopies&) = delete;

  // Whether the renderer is SDL's software one (else Get always returns null).
  bool enabled() const { return enabled_; }

  // The copy of `source` (the texels of upload `version`, rectangle sx, sy, sw, sh in SDL's
  // top-left origin) stretched to w x h pixels; null when it cannot be made (then draw
  // `source` as usual). Changes the render target for a moment when a copy is made.
  // `lockable`: a streaming texture, whose texels SDL_LockTexture gives (for a tinted draw the
  // renderer blits itself); else a target texture (cheaper to make).
  SDL_Texture* Get(SDL_Texture* source, uint64_t version, int sx, int sy, int sw, int sh, int w,
                   int h, bool lockable = false);
  void EndFrame();
  void Clear();
  size_t size() const { return copies_.size(); }
  // The pixels of the copies kept, 4 bytes each (memory too: Clear() on a scene unload).
  size_t bytes() const;

  static constexpr uint64_t kKeepFrames = 120;

 private:
  struct Key {
    SDL_Texture* source;
    int sx, sy, sw, sh, w, h;
    bool lockable;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Copy {
    SDL_Texture* sdl = nullptr;
    int w = 0, h = 0;
    uint64_t version = 0;
    uint64_t last_used = 0;
  };
  SDL_Renderer* renderer_;
  bool enabled_ = false;
  uint64_t frame_ = 0;
  std::unordered_map<Key, Copy, KeyHash> copies_;
};

}  // namespace vel
