// Flood fill kernel; the contract (pixel format, row order, which pixels are taken) is in
// flood_fill.h.
//
// How it stays equal to the plain breadth-first fill: inside rows 1..H-1 x columns 1..W-1
// every neighbour step is allowed both ways, so the breadth-first fill takes exactly the
// 4-connected open components that its entry pixels touch, and a span fill computes the same
// components. Row 0 and column 0 can only be entered along themselves, so they are walked
// separately from a seed that lies in them, and their pixels hand entry pixels up (row 0) or
// right (column 0) into the interior. In the map their open cells read "open edge", which
// a fill of the interior never takes: they stop the interior's scans on the left and below
// without a bounds test.
#include "painting/flood_fill.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/engine/log.h"

namespace vel {

// --- FillMap ---

template <typename AlphaOpen>
void FillMap::Build(int width, int height, AlphaOpen open) {
  width_ = width;
  height_ = height;
  cells_.assign(static_cast<size_t>(width) * height + 2 * kPad, kLine);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      size_t i = static_cast<size_t>(y) * width + x;
      if (!open(i)) continue;
      cells_[kPad + i] = (x == 0 || y == 0) ? kOpenEdge : 0;
    }
  }
  generation_ = 0;
}

FillMap::FillMap(std::span<const Rgba32> lineArt, int width, int height) {
  assert(width > 0 && height > 0 && lineArt.size() == static_cast<size_t>(width) * height &&
         "FillMap: line art does not match its size");
  if (width <= 0 || height <= 0 || lineArt.size() != static_cast<size_t>(width) * height) {
    Log::Error("FillMap: line art of " + std::to_string(lineArt.size()) +
               " pixels does not match " + std::to_string(width) + " x " + std::to_string(height) +
               "; the bucket fills nothing");
    return;
  }
  Build(width, height, [&](size_t i) { return IsOpenAlpha(lineArt[i].a); });
}

FillMap FillMap::FromFloat(std::span<const Rgba> lineArt, int width, int height) {
  FillMap map;
  assert(width > 0 && height > 0 && lineArt.size() == static_cast<size_t>(width) * height &&
         "FillMap::FromFloat: line art does not match its size");
  if (width <= 0 || height <= 0 || lineArt.size() != static_cast<size_t>(width) * height) {
    Log::Error("FillMap: float line art does not match its size; the bucket fills nothing");
    return map;
  }
  map.Build(width, height, [&](size_t i) { return IsOpenAlpha(lineArt[i].a); });
  return map;
}

size_t FillMap::MemoryBytes() const {
  return cells_.capacity() * sizeof(uint16_t) + stack_.capacity() * sizeof(Entry);
}

// --- the fill ---

namespace {

// p[0..n) := v, 32 bytes at a time (fixed-size copies become vector stores on every target,
// whatever the optimiser's cost model thinks of a loop of unknown length).
template <typename T>
void FillRun(T* p, size_t n, T v) {
  constexpr size_t kBlock = 32 / sizeof(T);
  size_t i = 0;
  if (n >= kBlock) {
    T block[kBlock];
    for (T& b : block) b = v;
    for (; i + kBlock <= n; i += kBlock) {
      std::memcpy(static_cast<void*>(p + i), block, sizeof block);
    }
  }
  for (; i < n; ++i) p[i] = v;
}

// Scans test eight cells at a time as two 64-bit words of four cells. With every fill number
// g below 0x8000, a cell v is not free exactly when v >= g: either its top bit is set (line,
// open edge) or (v | 0x8000) - g keeps the top bit. The lanes cannot borrow from each other
// since every lane of (x | kHigh) is at least 0x8000 > g.
constexpr int kScanBlock = 8;  // FillMap::kPad covers the overread
constexpr uint64_t kHigh = 0x8000800080008000ull;

inline uint64_t AnyNotFree(uint64_t x, uint64_t gs) {
  return (x | ((x | kHigh) - gs)) & kHigh;
}

inline bool BlockFree(const uint16_t* p, uint64_t gs) {
  uint64_t a, b;
  std::memcpy(&a, p, sizeof a);
  std::memcpy(&b, p + 4, sizeof b);
  return (AnyNotFree(a, gs) | AnyNotFree(b, gs)) == 0;
}

// The first index at or after i whose cell is not free for fill g.
inline int ScanFreeRight(const uint16_t* c, int i, uint16_t g) {
  const uint64_t gs = g * 0x0001000100010001ull;
  while (BlockFree(c + i, gs)) i += kScanBlock;
  while (c[i] < g) ++i;
  return i;
}

// The leftmost index of the run of free cells that ends at the free cell i.
inline int ScanFreeLeft(const uint16_t* c, int i, uint16_t g) {
  const uint64_t gs = g * 0x0001000100010001ull;
  while (BlockFree(c + i - kScanBlock, gs)) i -= kScanBlock;
  while (c[i - 1] < g) --i;
  return i;
}

}  // namespace

class FloodFiller {
 public:
  FloodFiller(FillMap& map, Rgba32* colour, Rgba32 paint)
      : map_(map), w_(map.width_), h_(map.height_), colour_(colour), paint_(paint) {
    if (map_.generation_ >= FillMap::kLastGeneration) {
      // Out of fill numbers: forget every mark (the one pass over the picture, once every
      // kFillsPerReset fills).
      for (uint16_t& c : map_.cells_) {
        if (c < FillMap::kOpenEdge) c = 0;
      }
      map_.generation_ = 0;
    }
    gen_ = ++map_.generation_;
    cells_ = map_.cells_.data() + FillMap::kPad;
    map_.stack_.clear();
  }

  FillResult Run(int sx, int sy) {
    if (sy == 0) WalkRow0(sx);
    if (sx == 0) WalkColumn0(sy);
    if (sx >= 1 && sy >= 1) {
      // Interior seed: its in-bounds neighbours are the entries. An open seed next to an open
      // neighbour lies in that neighbour's component and is painted with it.
      if (sy - 1 >= 1) Interior(sx, sy - 1);
      if (sy + 1 <= h_ - 1) Interior(sx, sy + 1);
      if (sx + 1 <= w_ - 1) Interior(sx + 1, sy);
      if (sx - 1 >= 1) Interior(sx - 1, sy);
    }
    FillResult result;
    result.pixelsWritten = count_;
    if (count_ > 0) result.dirty = {x0_, y0_, x1_ - x0_ + 1, y1_ - y0_ + 1};
    return result;
  }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
  bool Open(int x, int y) const { return cells_[Index(x, y)] != FillMap::kLine; }
  // Open, in the interior, and not yet taken by this fill.
  bool Free(uint16_t cell) const { return cell < gen_; }

  void Grow(int xa, int xb, int y) {
    x0_ = std::min(x0_, xa);
    x1_ = std::max(x1_, xb);
    y0_ = std::min(y0_, y);
    y1_ = std::max(y1_, y);
  }

  // A pixel of row 0 or column 0; these are never part of the interior.
  void TakeEdgePixel(int x, int y) {
    colour_[Index(x, y)] = paint_;
    ++count_;
    Grow(x, x, y);
  }

  // A seed in row 0: row 0 is walked left and right from the seed, and the seed and every
  // pixel walked hand (x, 1) to the interior.
  void WalkRow0(int sx) {
    int right = sx;
    while (right + 1 <= w_ - 1 && Open(right + 1, 0)) TakeEdgePixel(++right, 0);
    int left = sx;
    while (left - 1 >= 1 && Open(left - 1, 0)) TakeEdgePixel(--left, 0);
    bool neighbourTaken = right > sx || left < sx;
    if (sx >= 1 && Open(sx, 0) && neighbourTaken) TakeEdgePixel(sx, 0);
    if (h_ < 2) return;
    for (int x = std::max(left, 1); x <= right; ++x) Interior(x, 1);
  }

  // A seed in column 0, the same walk turned by a quarter: up and down column 0, handing
  // (1, y) to the interior.
  void WalkColumn0(int sy) {
    int top = sy;
    while (top + 1 <= h_ - 1 && Open(0, top + 1)) TakeEdgePixel(0, ++top);
    int bottom = sy;
    while (bottom - 1 >= 1 && Open(0, bottom - 1)) TakeEdgePixel(0, --bottom);
    bool neighbourTaken = top > sy || bottom < sy;
    if (sy >= 1 && Open(0, sy) && neighbourTaken) TakeEdgePixel(0, sy);
    if (w_ < 2) return;
    for (int y = std::max(bottom, 1); y <= top; ++y) Interior(1, y);
  }

  // Rows outside the interior hold no free cells; row H does not exist.
  void Push(int x1, int x2, int y, int dy) {
    if (y >= 1 && y <= h_ - 1) map_.stack_.push_back({x1, x2, y, dy});
  }

  void Take(size_t row, int a, int b, int y) {  // columns a .. b-1 of row y
    FillRun(cells_ + row + a, static_cast<size_t>(b - a), gen_);
    FillRun(colour_ + row + a, static_cast<size_t>(b - a), paint_);
    count_ += b - a;
    Grow(a, b - 1, y);
  }

  // Span fill of the interior component holding (ex, ey), unless it is a line or taken: the
  // combined scan-and-fill, which looks at the parent row only where a span overhangs it.
  // Scans need no bounds tests: column 0 (open edge or line) stops them on the left, column 0
  // of the next row (or the padding past the end) on the right.
  void Interior(int ex, int ey) {
    if (!Free(cells_[Index(ex, ey)])) return;
    auto& stack = map_.stack_;
    Push(ex, ex, ey, 1);
    Push(ex, ex, ey - 1, -1);
    while (!stack.empty()) {
      FillMap::Entry e = stack.back();
      stack.pop_back();
      const size_t row = static_cast<size_t>(e.y) * w_;
      const uint16_t* c = cells_ + row;
      int x1 = e.x1, x2 = e.x2, y = e.y, dy = e.dy;
      int x = x1;
      if (Free(c[x])) {
        x = ScanFreeLeft(c, x, gen_);
        if (x < x1) Push(x, x1 - 1, y - dy, -dy);
      }
      while (x1 <= x2) {
        x1 = ScanFreeRight(c, x1, gen_);
        if (x1 > x) {
          Take(row, x, x1, y);
          Push(x, x1 - 1, y + dy, dy);
        }
        if (x1 - 1 > x2) Push(x2 + 1, x1 - 1, y - dy, -dy);
        ++x1;
        while (x1 < x2 && !Free(c[x1])) ++x1;
        x = x1;
      }
    }
  }

  FillMap& map_;
  int w_, h_;
  uint16_t* cells_ = nullptr;
  uint16_t gen_ = 0;
  Rgba32* colour_;
  Rgba32 paint_;
  int count_ = 0;
  int x0_ = 1 << 30, y0_ = 1 << 30, x1_ = -1, y1_ = -1;
};

FillResult FloodFill(FillMap& map, std::span<Rgba32> colour, int seedX, int seedY, Rgba32 paint) {
  size_t n = static_cast<size_t>(map.width()) * map.height();
  assert(colour.size() == n && "FloodFill: colour layer and line art differ in size");
  if (map.empty() || colour.size() != n) {
    Log::Error("FloodFill: colour layer of " + std::to_string(colour.size()) +
               " pixels does not match the line art; nothing filled");
    return {};
  }
  if (seedX < 0 || seedX >= map.width() || seedY < 0 || seedY >= map.height()) return {};
  FloodFiller filler(map, colour.data(), paint);
  return filler.Run(seedX, seedY);
}

// --- the bucket's steps ---

std::optional<PixelPos> BucketSeed(Vec2 pos, int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  float column = std::ceil(pos.x);
  float row = std::ceil(static_cast<float>(height) - pos.y) - 4.0f;
  if (std::isnan(column) || !(row >= 0.0f && row <= static_cast<float>(height - 1))) {
    return std::nullopt;
  }
  PixelPos seed;
  seed.x = column <= 0.0f                            ? 0
           : column >= static_cast<float>(width - 1) ? width - 1
                                                     : static_cast<int>(column);
  seed.y = static_cast<int>(row);
  return seed;
}

BucketTapResult BucketTap(FillMap& map, std::span<Rgba32> colour, Vec2 pos, Rgba paint) {
  BucketTapResult result;
  std::optional<PixelPos> seed = BucketSeed(pos, map.width(), map.height());
  if (!seed || colour.size() != static_cast<size_t>(map.width()) * map.height()) return result;
  result.seeded = true;
  result.seed = *seed;
  Rgba32 clicked = colour[static_cast<size_t>(seed->y) * map.width() + seed->x];
  result.clickedColor = ToRgba(clicked);
  if (HasPaintColor(clicked, paint)) {
    result.alreadyPainted = true;
    return result;
  }
  result.fill = FloodFill(map, colour, seed->x, seed->y, ToRgba32(paint));
  return result;
}

}  // namespace vel
