/*
 * Pins down the colour list of each interface level: its size, its first colour, and which colours
 * the lists share. It also converts BuildPalette's float colours back to bytes, so a channel that
 * is off by even one fails.
 */
#include "painting/palette_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vel {
namespace {

constexpr interfaceType kLevels[] = {interfaceType::simplest, interfaceType::simple,
                                     interfaceType::medium, interfaceType::complex};

bool SameRgb(const Rgb& a, const Rgb& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

bool Contains(std::span<const Rgb> list, Rgb c) {
  return std::any_of(list.begin(), list.end(), [&](const Rgb& x) { return SameRgb(x, c); });
}

TEST(PaletteTables, SizesAndFirstColour) {
  const size_t sizes[] = {9, 36, 64, 120};
  for (int i = 0; i < 4; ++i) {
    auto list = PaletteBytes(kLevels[i]);
    EXPECT_EQ(list.size(), sizes[i]);
    EXPECT_TRUE(SameRgb(list[0], Rgb{238, 17, 34}));
  }
}

TEST(PaletteTables, EveryEntryRoundTripsThroughRgbaToItsExactBytes) {
  for (interfaceType level : kLevels) {
    auto bytes = PaletteBytes(level);
    std::vector<Rgba> colours = BuildPalette(level);
    // Stops the test on a length mismatch, since the loop below indexes both lists by the byte
    // list's size.
    ASSERT_EQ(colours.size(), bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
      EXPECT_EQ(colours[i].a, 1.0f);
      Rgba32 back = ToRgba32(colours[i]);
      EXPECT_EQ(back, Rgba32(bytes[i].r, bytes[i].g, bytes[i].b, 255))
          << "level " << static_cast<int>(level) << " entry " << i;
    }
  }
}

TEST(PaletteTables, RelationsBetweenTheLists) {
  auto simplest = PaletteBytes(interfaceType::simplest);
  auto simple = PaletteBytes(interfaceType::simple);
  auto medium = PaletteBytes(interfaceType::medium);
  auto complex = PaletteBytes(interfaceType::complex);

  // Simple is a subsequence of medium: same colours in the same order.
  size_t at = 0;
  // Here at is the index of the next simple colour to find, so it reaches 36 only if all appear in
  // order.
  for (const Rgb& c : medium)
    if (at < simple.size() && SameRgb(c, simple[at])) ++at;
  EXPECT_EQ(at, simple.size());
  for (const Rgb& c : medium) EXPECT_TRUE(Contains(complex, c));

  // Simplest holds this colour but simple does not, so the smaller list is not a subset of the
  // larger.
  EXPECT_FALSE(Contains(simple, Rgb{255, 67, 164}));
  EXPECT_FALSE(Contains(simple, Rgb{255, 190, 170}));
  EXPECT_TRUE(Contains(simplest, Rgb{255, 67, 164}));
  EXPECT_FALSE(Contains(medium, Rgb{255, 190, 170}));
  EXPECT_FALSE(Contains(complex, Rgb{255, 190, 170}));

  // Neighbouring entries 88 and 89 are equal, so a colour alone does not identify its index.
  EXPECT_TRUE(SameRgb(complex[88], Rgb{255, 29, 206}));
  EXPECT_TRUE(SameRgb(complex[89], Rgb{255, 29, 206}));
}

}  // namespace
}  // namespace vel
