// A texture: W x H pixels of Rgba32 kept on the CPU side, uploaded by the renderer when
// applied.
//
// The CPU copy: a texture that is only drawn (an interface sprite, a thumbnail) need not keep
// its pixels once the renderer has them. SetDrawnOnly(reload) says so: after the renderer has
// uploaded the whole texture it calls ReleaseAfterUpload(), which gives the pixels back; when
// they are needed again (the renderer lost its copy and uploads afresh, or someone reads or
// writes them) `reload` makes them again (the sprite library decodes the file anew). A read of
// a released texture works but logs a warning: whatever reads a texture's pixels must hold a
// texture that keeps them (KeepPixels, the library's LoadReadable), so that the pixels are not
// decoded twice. Textures keep their pixels unless told otherwise, and a texture written as a
// whole (SetPixels, LoadImage, Resize, assignment) keeps them from then on. A drawn-only
// texture is read-only: pixels written through data() would be lost at the next release.
//
// Pixel order follows the picture pixel array convention: row-major, row 0 the BOTTOM row,
// index = y * width + x. (PNG files and SDL textures run top to bottom; the PNG codec and the
// renderer flip rows.)
//
// Upload protocol: writes change only the CPU copy. Apply() marks the whole texture for
// upload, Apply(rect) only a rectangle; marks accumulate (their union) until the renderer
// takes them with TakePendingUpload(). A resize (LoadImage, Resize) always uploads in full.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/rect.h"

namespace vel {

class Texture {
 public:
  // Brings back the pixels of a drawn-only texture: exactly width() * height() pixels, or
  // nullopt (logged by the reloader), which leaves the texture transparent.
  using Reloader = std::function<std::optional<std::vector<Rgba32>>()>;

  // A new texture is transparent black (0, 0, 0, 0). Sizes below 1 become 1 (with a log line);
  // sizes above kMaxSide are clamped the same way.
  Texture(int width, int height);
  static std::shared_ptr<Texture> Create(int width, int height) {
    return std::make_shared<Texture>(width, height);
  }
  // A drawn-only texture whose pixels are not made yet: `reload` makes them when they are first
  // needed (the first upload), so a sprite that is never drawn costs no pixels.
  static std::shared_ptr<Texture> CreateDeferred(int width, int height, Reloader reload);
  // A copy with the same pixels and a new identity: none of the source's pending marks carry
  // over, and like every new texture it is pending a full upload.
  std::shared_ptr<Texture> Duplicate() const;
  // Copies keep ids unique: a copy gets a new id, an assigned-to texture keeps its own; both
  // are pending a full upload.
  Texture(const Texture& other);
  Texture& operator=(const Texture& other);

  static constexpr int kMaxSide = 8192;

  int width() const { return width_; }
  int height() const { return height_; }
  // Unique per texture object, for the renderer's cache.
  uint64_t id() const { return id_; }

  // The pixels may be given back once uploaded (see the top of this file).
  void SetDrawnOnly(Reloader reload);
  // The pixels stay from now on (brought back first when they were given back).
  void KeepPixels();
  bool drawnOnly() const { return static_cast<bool>(reload_); }
  // Whether the CPU copy is held now (false only for a drawn-only texture after its upload).
  bool hasPixels() const { return !released_; }

  // Reads: new arrays in the picture pixel array convention.
  std::vector<Rgba> GetPixels() const;
  std::vector<Rgba32> GetPixels32() const;
  // One pixel; coordinates outside the texture are clamped to the nearest edge pixel.
  Rgba GetPixel(int x, int y) const;
  Rgba32 GetPixel32(int x, int y) const;

  // Writes of the whole texture; an array of the wrong length logs one line and changes
  // nothing (returns false). Rgba values are converted with ToRgba32.
  bool SetPixels32(std::span<const Rgba32> pixels);
  bool SetPixels(std::span<const Rgba> pixels);

  // Direct access for pixel kernels that work in place; call Apply(rect) after writing.
  Rgba32* data() { return Pixels().data(); }
  const Rgba32* data() const { return Pixels().data(); }
  size_t pixelCount() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }

  // Marks everything, or a rectangle (clipped to the texture), for upload.
  void Apply();
  void Apply(const RectInt& changed);
  // How many times any texture was marked so far: the renderer compares it with what it has
  // drawn, so that pixels changed outside a frame's drawing still get a frame.
  static uint64_t ChangeCount();

  // Changes the size; pixels become transparent black; uploads in full.
  void Resize(int width, int height);
  // Decodes PNG bytes and takes their size and pixels; on failure logs one line, keeps the
  // texture as it was and returns false.
  bool LoadImage(std::span<const uint8_t> png_bytes);
  // Encodes as RGBA PNG; empty on failure.
  std::vector<uint8_t> EncodeToPNG() const;

  // --- renderer side ---
  struct Upload {
    RectInt rect;       // in texture pixels, rows counted from the bottom
    bool full = false;  // the whole texture (also after a resize)
  };
  // The pending upload, if any, and clears it.
  std::optional<Upload> TakePendingUpload();
  bool hasPendingUpload() const { return pending_full_ || !pending_rect_.empty(); }
  // Bumped by every resize, so the renderer knows to recreate its GPU texture.
  uint64_t sizeGeneration() const { return size_generation_; }
  // After the renderer has uploaded the whole texture: a drawn-only texture gives its pixels
  // back (nothing for any other).
  void ReleaseAfterUpload();
  // Before a fresh upload of a released texture: the pixels made again, without the warning of
  // a read.
  void RestorePixels() const;

 private:
  int width_ = 1, height_ = 1;
  uint64_t id_;
  uint64_t size_generation_ = 0;
  // The pixels, brought back first if they were given back (with a warning: a read).
  std::vector<Rgba32>& Pixels() const;

  // Mutable: a read of a released texture brings its pixels back.
  mutable std::vector<Rgba32> pixels_;
  mutable bool released_ = false;
  Reloader reload_;
  RectInt pending_rect_;
  bool pending_full_ = true;  // a new texture has never been uploaded
};

}  // namespace vel
