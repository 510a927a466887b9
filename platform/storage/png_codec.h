// PNG coding over libspng.
//
// Decoded pixels follow the picture pixel array convention: row-major, row 0 the BOTTOM row
// of the image (the file's last row), RGBA8. Any PNG colour type and bit depth decodes to
// RGBA8 (16-bit channels are reduced to 8 bits).
//
// Untrusted input is bounded: more than kMaxSide pixels on a side or kMaxPixels in all, a
// truncated file, a bad checksum or something that is not a PNG gives std::nullopt and one
// log line; nothing is allocated from a header before it has been checked against the bounds,
// nor before the file's compressed image data (IDAT) is found plausible for the size it claims
// (deflate packs at most about 1032 bytes into one, so a few bytes cannot hold a huge image).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/color.h"

namespace vel {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<Rgba32> pixels;  // width * height, row 0 the bottom row
};

inline constexpr int kPngMaxSide = 8192;
inline constexpr int64_t kPngMaxPixels = 40'000'000;

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes);
// The same, but a failure writes its reason to *error instead of logging it (for callers that
// log their own line with more context). A null `error` logs as above.
std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes, std::string* error);

// Encoder settings; -1 leaves a setting to libspng. The defaults are what the app saves with,
// chosen by measurement on a colouring page (bench/bench_png.cpp, docs/PERFORMANCE.md): the
// Up filter turns flat fills into runs of zeros, which zlib's run-length strategy packs about
// as well as a full search in a fraction of the time (libspng's own choice, level 6 with every
// filter tried on every row, takes about five times as long for a file 7% smaller).
struct PngEncodeOptions {
  int compressionLevel = 1;  // zlib level 0..9 (0 stores; with RLE any level above 0 is alike)
  int strategy = 3;          // zlib strategy: 0 default, 1 filtered, 2 Huffman only, 3 RLE, 4 fixed
  int filterChoice = 32;     // spng filter mask: 0 no filtering, 8 none, 16 sub, 32 up, 64 average,
                             // 128 Paeth (several ORed: the encoder picks one per row)
  // Everything left to libspng (its own defaults), the reference in the benchmark.
  static constexpr PngEncodeOptions LibraryDefaults() { return {-1, -1, -1}; }
};

// Text chunks (tEXt): a Latin-1 keyword of 1 to 79 printable characters and a value without
// NUL bytes. WithPngText gives `png` with one tEXt chunk `keyword`=`value` inserted right after
// its header chunk (IHDR), replacing none; empty when `png` does not start with a whole IHDR or
// the keyword or value is not valid. PngText gives the value of the first tEXt chunk named
// `keyword` whose checksum matches, or nullopt; it walks the chunk headers only and never
// decodes the image.
std::vector<uint8_t> WithPngText(std::span<const uint8_t> png, const std::string& keyword,
                                 const std::string& value);
std::optional<std::string> PngText(std::span<const uint8_t> png, const std::string& keyword);

// Encodes width * height pixels (row 0 the bottom row). Empty on failure (logged).
std::vector<uint8_t> EncodePngRgba(std::span<const Rgba32> pixels, int width, int height);
// RGB8: 3 bytes a pixel, row 0 the BOTTOM row, as a render read-back delivers it.
std::vector<uint8_t> EncodePngRgb(std::span<const uint8_t> rgb, int width, int height);
// The smallest lossless file of the pixels, for assets made once when they are built (slow:
// zlib's best level, every filter tried on every row): a picture whose every pixel is
// transparent black (0, 0, 0, 0) or opaque black (0, 0, 0, 255), such as a line art, as 1-bit
// indexed colour with a transparent entry; one whose every pixel is grey (r == g == b), such
// as a thumbnail, as grey + alpha; anything else as RGBA. DecodePng gives back exactly the
// same pixels. Empty on failure (logged).
std::vector<uint8_t> EncodePngCompact(std::span<const Rgba32> pixels, int width, int height);
// With explicit encoder settings (benchmarks and tests).
std::vector<uint8_t> EncodePngRgba(std::span<const Rgba32> pixels, int width, int height,
                                   const PngEncodeOptions& options);
std::vector<uint8_t> EncodePngRgb(std::span<const uint8_t> rgb, int width, int height,
                                  const PngEncodeOptions& options);

}  // namespace vel
