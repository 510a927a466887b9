// PNG coding over libspng.
//
// Decoded pixels follow the picture pixel array convention: row-major, row 0 the BOTTOM row
// of the image (the file's last row), RGBA8. Any PNG colour type and bit depth decodes to
// RGBA8 (16-bit channels are reduced to 8 bits).
//
// Untrusted input is bounded: more than kMaxSide pixels on a side or kMaxPixels in all, a
// truncated file, a bad checksum or something that is not a PNG gives std::nullopt and one
// log line; nothing is allocated from a header before it has been checked against the bounds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/color.h"

namespace vel {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<Rgba32> pixels;  // width * height, row 0 the bottom row
};

inline constexpr int kPngMaxSide = 8192;
inline constexpr int64_t kPngMaxPixels = 40'000'000;

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes);

// Encodes width * height pixels (row 0 the bottom row). Empty on failure (logged).
std::vector<uint8_t> EncodePngRgba(std::span<const Rgba32> pixels, int width, int height);
// RGB8: 3 bytes a pixel, row 0 the BOTTOM row, as a render read-back delivers it.
std::vector<uint8_t> EncodePngRgb(std::span<const uint8_t> rgb, int width, int height);

}  // namespace vel
