// A renderer with one streaming texture, for measuring texture uploads outside the app
// (bench/bench_upload.cpp). Names no SDL type.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/rect.h"
#include "platform/render/texture.h"

namespace vel {

class SdlUploadProbe {
 public:
  // A hidden window and an accelerated renderer (false: the software one on the offscreen
  // video driver), with a w x h texture. Null (logged) when that cannot be had.
  static std::unique_ptr<SdlUploadProbe> Open(bool accelerated, int w, int h);
  ~SdlUploadProbe();

  std::string rendererName() const;
  // The renderer's own path: rows written in reverse straight into the locked texture.
  bool UploadLocked(const Texture& source, const RectInt& rect);
  // The plain reference: flip the rows into a staging buffer, then SDL_UpdateTexture.
  bool UploadStaged(const Texture& source, const RectInt& rect);
  // Returns once the renderer has consumed the uploads (draws the texture, reads a pixel).
  void Sync();

 private:
  SdlUploadProbe() = default;
  struct Handles;
  std::unique_ptr<Handles> h_;
  std::vector<Rgba32> staging_;
};

}  // namespace vel
