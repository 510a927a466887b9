// Undo snapshot and rectangle copies; the contract is in pixel_snapshot.h.
#include "painting/pixel_snapshot.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/engine/log.h"

namespace vel {

namespace {

// One row piece, 32 bytes at a time. Not memcpy: for row-sized copies between two arrays of
// the same layout (source and destination 4 KiB apart modulo the page, as two big heap
// arrays are) the library's string-move path stalls on 4K aliasing, several times slower.
void CopyRow(const Rgba32* src, Rgba32* dst, size_t n) {
  constexpr size_t kBlock = 32 / sizeof(Rgba32);
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    unsigned char block[32];
    std::memcpy(block, src + i, sizeof block);
    std::memcpy(static_cast<void*>(dst + i), block, sizeof block);
  }
  for (; i < n; ++i) dst[i] = src[i];
}

}  // namespace

void CopyPixelRect(std::span<const Rgba32> src, std::span<Rgba32> dst, int width, int height,
                   RectInt rect) {
  size_t n = size_t(std::max(width, 0)) * std::max(height, 0);
  assert(src.size() == n && dst.size() == n && "CopyPixelRect: arrays differ from the size");
  if (src.size() != n || dst.size() != n) return;
  RectInt r = RectInt::Clip(rect, width, height);
  if (r.empty()) return;
  if (r.x == 0 && r.w == width) {  // whole rows: one block
    std::memcpy(static_cast<void*>(dst.data() + size_t(r.y) * width),
                src.data() + size_t(r.y) * width, size_t(r.h) * width * sizeof(Rgba32));
    return;
  }
  for (int y = r.y; y < r.y + r.h; ++y) {
    size_t i = size_t(y) * width + r.x;
    CopyRow(src.data() + i, dst.data() + i, size_t(r.w));
  }
}

void ToRgbaPixels(std::span<const Rgba32> in, std::span<Rgba> out) {
  assert(in.size() == out.size() && "ToRgbaPixels: sizes differ");
  size_t n = std::min(in.size(), out.size());
  for (size_t i = 0; i < n; ++i) out[i] = vel::ToRgba(in[i]);
}

void PixelSnapshot::TakeFull(std::span<const Rgba32> layer, int width, int height) {
  assert(layer.size() == size_t(std::max(width, 0)) * std::max(height, 0) &&
         "PixelSnapshot: layer size does not match");
  if (width <= 0 || height <= 0 || layer.size() != size_t(width) * height) {
    Log::Error("PixelSnapshot: layer does not match its size; no snapshot taken");
    return;
  }
  pixels_.assign(layer.begin(), layer.end());  // keeps the buffer when the size is unchanged
  width_ = width;
  height_ = height;
  has_ = true;
  allChanged_ = false;
  changed_ = {};
}

void PixelSnapshot::Take(std::span<const Rgba32> layer, int width, int height) {
  if (!has_ || allChanged_ || width != width_ || height != height_ ||
      layer.size() != pixels_.size()) {
    TakeFull(layer, width, height);
    return;
  }
  CopyPixelRect(layer, pixels_, width_, height_, changed_);
  changed_ = {};
}

void PixelSnapshot::NoteChanged(const RectInt& rect) {
  changed_ = RectInt::Union(changed_, RectInt::Clip(rect, width_, height_));
}

RectInt PixelSnapshot::Restore(std::span<Rgba32> layer) {
  if (!has_ || layer.size() != pixels_.size()) {
    if (has_) Log::Error("PixelSnapshot: layer size changed since the snapshot; not restored");
    return {};
  }
  RectInt written = allChanged_ ? RectInt{0, 0, width_, height_} : changed_;
  CopyPixelRect(pixels_, layer, width_, height_, written);
  allChanged_ = false;
  changed_ = {};
  return written;
}

void PixelSnapshot::ToRgba(std::vector<Rgba>& out) const {
  out.resize(pixels_.size());
  ToRgbaPixels(pixels_, out);
}

}  // namespace vel
