// Integer and float rectangles.
#pragma once

#include <algorithm>

namespace vel {

// A rectangle of whole pixels: columns x .. x + w - 1, rows y .. y + h - 1.
struct RectInt {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const RectInt&) const = default;
  // The smallest rectangle holding both; an empty side is ignored.
  static RectInt Union(const RectInt& a, const RectInt& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The part of `r` inside 0..width-1 x 0..height-1 (empty when none).
  static RectInt Clip(const RectInt& r, int width, int height) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const RectF&) const = default;
  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  float xMax() const { return x + w; }
  float yMax() const { return y + h; }
};

}  // namespace vel
