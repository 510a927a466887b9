// The one-level undo snapshot of the colour layer, and rectangle copies of pixel arrays.
//
// Pixel format: Rgba32 (channels 0..255); the Rgba form (each byte / 255, channels 0..1) is
// derived on demand and is exactly what reading the layer as floats gives. Row order:
// row-major, row 0 the BOTTOM row, index = y * width + x.
//
// The snapshot keeps one preallocated copy of the layer. It can also be kept up to date
// incrementally: whoever writes the layer reports the rectangle (NoteChanged), and the next
// Take copies only the union of what changed since the previous Take or Restore, so a tap that
// fills a small region costs a small copy whatever the picture size. Writes that are not
// reported must be followed by NoteAllChanged (for instance a layer reloaded from a file).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/rect.h"

namespace vel {

// dst := src inside `rect` (clipped to the picture); both arrays width * height pixels.
void CopyPixelRect(std::span<const Rgba32> src, std::span<Rgba32> dst, int width, int height,
                   RectInt rect);

// out[i] := ToRgba(in[i]); out.size() must equal in.size().
void ToRgbaPixels(std::span<const Rgba32> in, std::span<Rgba> out);

class PixelSnapshot {
 public:
  // Takes the snapshot: the picture as it is now. Copies the rectangle changed since the last
  // Take or Restore, or the whole layer for the first snapshot, after NoteAllChanged, or when
  // the size differs from the last one.
  void Take(std::span<const Rgba32> layer, int width, int height);
  // Always copies the whole layer.
  void TakeFull(std::span<const Rgba32> layer, int width, int height);

  // The layer was written inside `rect` (a fill, a stamp, a restore elsewhere).
  void NoteChanged(const RectInt& rect);
  // The layer was written in a way nobody measured.
  void NoteAllChanged() { allChanged_ = true; }

  // Writes the snapshot back into `layer` (which must have the snapshot's size), copying only
  // what changed since the snapshot when that is known; its own writes need no NoteChanged.
  // Returns the rectangle written, for the upload: empty when nothing changed since the
  // snapshot, when there is none, or when the size differs (then nothing is written).
  RectInt Restore(std::span<Rgba32> layer);

  bool has() const { return has_; }
  int width() const { return width_; }
  int height() const { return height_; }
  std::span<const Rgba32> pixels32() const { return pixels_; }
  Rgba pixel(int x, int y) const { return vel::ToRgba(pixels_[size_t(y) * width_ + x]); }
  // The snapshot as floats, into `out` (resized to width * height).
  void ToRgba(std::vector<Rgba>& out) const;

  size_t MemoryBytes() const { return pixels_.capacity() * sizeof(Rgba32); }

 private:
  std::vector<Rgba32> pixels_;
  int width_ = 0, height_ = 0;
  bool has_ = false;
  bool allChanged_ = true;
  RectInt changed_;  // where the layer may differ from pixels_, when !allChanged_
};

}  // namespace vel
