// Line-art generators; see line_art_fixtures.h.
#include "reference/line_art_fixtures.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace vel::reference {

namespace {

// Deterministic on every platform (the standard distributions are not).
uint32_t Below(std::mt19937& rng, uint32_t n) {
  // The zero test avoids a division by zero and takes no number from rng, so the sequence stays
  // where it was.
  return n == 0 ? 0 : rng() % n;
}

void DrawRing(Picture& p, float cx, float cy, float radius, int line) {
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (d >= radius - line * 0.5f && d < radius + line * 0.5f) p.at(x, y) = kLinePixel;
    }
  }
}

// Fills columns x0..x1-1 and rows y0..y1-1. Clamping first lets callers pass boxes that overhang
// the picture; an empty or inverted box draws nothing.
void DrawRect(Picture& p, int x0, int y0, int x1, int y1, Rgba32 c) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, p.width);
  y1 = std::min(y1, p.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) p.at(x, y) = c;
  }
}

void DrawFrame(Picture& p, int x0, int y0, int x1, int y1, int line) {
  DrawRect(p, x0, y0, x1, y0 + line, kLinePixel);
  DrawRect(p, x0, y1 - line, x1, y1, kLinePixel);
  DrawRect(p, x0, y0, x0 + line, y1, kLinePixel);
  DrawRect(p, x1 - line, y0, x1, y1, kLinePixel);
}

}  // namespace

// The first string sets the width: longer rows are cut, and shorter ones leave open pixels at
// their right end.
Picture LineArtFromRows(const std::vector<std::string>& rowsTopDown) {
  int h = static_cast<int>(rowsTopDown.size());
  int w = h > 0 ? static_cast<int>(rowsTopDown.front().size()) : 0;
  Picture p(w, h);
  // The text runs top down while row 0 is the bottom, so the first string lands in row h - 1.
  int y = h - 1;
  for (const std::string& row : rowsTopDown) {
    for (int x = 0; x < w && x < static_cast<int>(row.size()); ++x) {
      char c = row[x];
      if (c == '#') {
        p.at(x, y) = kLinePixel;
      } else if (c >= '0' && c <= '9') {
        p.at(x, y) = Rgba32(0, 0, 0, static_cast<uint8_t>(c - '0'));
      }
    }
    --y;
  }
  return p;
}

Picture CellGrid(int width, int height, int pitch, int line) {
  Picture p(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (x % pitch < line || y % pitch < line) p.at(x, y) = kLinePixel;
    }
  }
  return p;
}

Picture ColouringPage(int width, int height, int line) {
  Picture p(width, height);
  DrawFrame(p, 8, 8, width - 8, height - 8, line);
  // Scales the ring radii by the shorter side: 1024 pixels give 40, 80, 120 and 160, and 512 give
  // half of that. The line thickness is not scaled.
  float s = std::min(width, height) / 1024.0f;
  // Concentric rings in the upper half.
  for (int r = 1; r <= 4; ++r) DrawRing(p, width * 0.35f, height * 0.68f, 40.0f * r * s, line);
  DrawRing(p, width * 0.75f, height * 0.78f, 90.0f * s, line);
  // A house: a rectangle with a band of cells (windows) in the lower half.
  int hx0 = width / 2, hy0 = height / 6, hx1 = width - width / 8, hy1 = height / 2;
  DrawFrame(p, hx0, hy0, hx1, hy1, line);
  for (int x = hx0; x < hx1; x += 60) DrawRect(p, x, hy0, x + line, hy0 + 80, kLinePixel);
  DrawRect(p, hx0, hy0 + 80, hx1, hy0 + 80 + line, kLinePixel);
  // A diagonal stroke of the pen across the lower left.
  for (int t = 0; t < std::min(width, height) / 3; ++t) {
    // Each piece is two rows high and moves up by one, so neighbouring pieces overlap and the
    // stroke has no gap for a fill to pass.
    DrawRect(p, width / 10 + t, height / 10 + t, width / 10 + t + line, height / 10 + t + 2,
             kLinePixel);
  }
  return p;
}

Picture ConcentricRings(int width, int height, int spacing, int thickness) {
  Picture p(width, height);
  float cx = width * 0.5f, cy = height * 0.5f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The distance is cut to whole pixels before the modulo: spacing 10 and thickness 2 draw
      // distances 0, 1, 10, 11 and so on.
      int d = static_cast<int>(std::hypot(x - cx, y - cy));
      if (d % spacing < thickness) p.at(x, y) = kLinePixel;
    }
  }
  return p;
}

Picture Maze(int width, int height, uint32_t seed) {
  // Corridor cells at odd (x, y); walls everywhere else until carved. Iterative depth-first
  // carving keeps the stack on the heap.
  Picture p(width, height, kLinePixel);
  // Cell (cx, cy) lies at pixel (2 * cx + 1, 2 * cy + 1). Width 9 gives 4 cells, at columns 1, 3,
  // 5 and 7; width 10 also gives 4 and leaves two wall columns on the right.
  int cw = (width - 1) / 2, ch = (height - 1) / 2;
  if (cw <= 0 || ch <= 0) return p;
  std::mt19937 rng(seed);
  std::vector<uint8_t> seen(size_t(cw) * ch, 0);
  std::vector<std::pair<int, int>> stack{{0, 0}};
  seen[0] = 1;
  p.at(1, 1) = kOpenPixel;
  const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
  while (!stack.empty()) {
    auto [cx, cy] = stack.back();
    int options[4], n = 0;
    for (int d = 0; d < 4; ++d) {
      int nx = cx + dx[d], ny = cy + dy[d];
      if (nx >= 0 && nx < cw && ny >= 0 && ny < ch && !seen[size_t(ny) * cw + nx]) options[n++] = d;
    }
    // A dead end: step back along the path to a cell that still has an unseen neighbour. The
    // carving ends when the stack is empty.
    if (n == 0) {
      stack.pop_back();
      continue;
    }
    int d = options[Below(rng, n)];
    int nx = cx + dx[d], ny = cy + dy[d];
    seen[size_t(ny) * cw + nx] = 1;
    // Opens the wall pixel between the two cells, then the new cell. Each cell is entered once, so
    // exactly one route joins any two cells.
    p.at(2 * cx + 1 + dx[d], 2 * cy + 1 + dy[d]) = kOpenPixel;
    p.at(2 * nx + 1, 2 * ny + 1) = kOpenPixel;
    stack.push_back({nx, ny});
  }
  return p;
}

Picture RandomBlobs(int width, int height, uint32_t seed) {
  std::mt19937 rng(seed);
  Picture p(width, height);
  const uint8_t openAlphas[] = {0, 0, 0, 1, 2};
  // The repeated entries are weights: alpha 0 is picked about three times in five.
  for (Rgba32& px : p.pixels) px.a = openAlphas[Below(rng, 5)];
  const uint8_t lineAlphas[] = {3, 4, 128, 255, 255};
  int blobs = std::max(1, width * height / 60);
  for (int b = 0; b < blobs; ++b) {
    int cx = static_cast<int>(Below(rng, width)), cy = static_cast<int>(Below(rng, height));
    int r = 1 + static_cast<int>(Below(rng, 3));
    uint8_t a = lineAlphas[Below(rng, 5)];
    for (int y = cy - r; y <= cy + r; ++y) {
      for (int x = cx - r; x <= cx + r; ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        int ddx = x - cx, ddy = y - cy;
        // Keeps a ring, not a disc: with r = 2, offsets (2, 0) and (1, 1) pass, while (1, 0) and
        // the centre do not.
        if (ddx * ddx + ddy * ddy <= r * r && (ddx * ddx + ddy * ddy) * 2 >= r * r) {
          p.at(x, y).a = a;
        }
      }
    }
  }
  // Scattered single line pixels.
  for (int i = 0; i < width * height / 25; ++i) {
    p.at(static_cast<int>(Below(rng, width)), static_cast<int>(Below(rng, height))).a =
        lineAlphas[Below(rng, 5)];
  }
  return p;
}

}  // namespace vel::reference
