// The SDL2_ttf rasterizer over the app's font: wrapped lines line up as the style asks, so a
// centred box centres each of its lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sdl/sdl_text_rasterizer.h"

namespace vel {
namespace {

// The leftmost and rightmost inked columns of each band of inked rows (one band a line).
struct LineExtent {
  int left, right;
};
std::vector<LineExtent> Lines(const Texture& t) {
  std::vector<LineExtent> lines;
  bool inLine = false;
  // Texture rows run bottom-first: walk from the top row down, as the text reads.
  for (int y = t.height() - 1; y >= 0; --y) {
    int left = t.width(), right = -1;
    for (int x = 0; x < t.width(); ++x) {
      if (t.data()[static_cast<size_t>(y * t.width() + x)].a > 96) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (right < 0) {
      inLine = false;
      continue;
    }
    if (!inLine) lines.push_back({left, right});
    inLine = true;
    lines.back().left = std::min(lines.back().left, left);
    lines.back().right = std::max(lines.back().right, right);
  }
  return lines;
}

TEST(SdlTextRasterizer, WrappedLinesAreCentredOrLeftAlignedAsAsked) {
  SdlTextRasterizer rasterizer;
  if (!rasterizer.Open(VELURIM_ASSETS_DIR)) GTEST_SKIP() << "no font installed";
  // Two lines of clearly different widths.
  const std::string text = "Deseja salvar as alterações no desenho?";
  TextStyle style;
  style.pixelSize = 40;
  style.wrapWidth = 520;

  style.lineAlign = 0;
  auto left = rasterizer.Render(text, style);
  style.lineAlign = 0.5f;
  auto centred = rasterizer.Render(text, style);
  ASSERT_TRUE(left && centred);
  std::vector<LineExtent> l = Lines(*left), c = Lines(*centred);
  ASSERT_GE(l.size(), 2u);
  ASSERT_EQ(l.size(), c.size());
  // Left-aligned: every line starts at the same column.
  EXPECT_NEAR(l[0].left, l[1].left, 6);
  // Centred: each line's middle lies on the block's middle, so the lines start apart.
  const int width = centred->width();
  for (const LineExtent& line : c)
    EXPECT_NEAR((line.left + line.right) / 2.0, width / 2.0, 8) << line.left << ".." << line.right;
  EXPECT_GT(std::abs(c[0].left - c[1].left), 20);
}

}  // namespace
}  // namespace vel
