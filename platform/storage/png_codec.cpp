// PNG coding over libspng; see png_codec.h for the contract.
//
// Decoding reads rows progressively and writes each one straight into its flipped place
// (file row r -> picture row height - 1 - r), so no second pass or second buffer is needed;
// interlaced files work the same way because spng reports the row it is about to write.
// Encoding hands spng the rows top first in the same way and streams the output into the
// result vector.
#include "platform/storage/png_codec.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "platform/engine/log.h"
#include "platform/storage/crc32.h"

namespace vel {
namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Ancillary chunks (text, ICC profiles, EXIF, unknown chunks) are the only thing spng stores
// whole; these caps keep a hostile file from making it allocate more than a few MiB for
// them. They do not apply to the image data (IDAT), which is inflated as a stream.
constexpr size_t kMaxChunkBytes = 1u << 20;
constexpr size_t kMaxChunkCacheBytes = 4u << 20;

struct CtxDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using CtxPtr = std::unique_ptr<spng_ctx, CtxDeleter>;

std::string SpngError(const char* what, int err) {
  return std::string(what) + ": " + spng_strerror(err);
}

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

void PutU32Be(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Calls `visit(type, data, length)` for each whole chunk after the signature, in file order,
// until it returns false or the chunks run out (a chunk cut short ends the walk). Each step
// moves at least 12 bytes, so the walk is linear in the file's size.
template <typename Visit>
void ForEachChunk(std::span<const uint8_t> bytes, Visit visit) {
  if (bytes.size() < sizeof(kSignature) ||
      std::memcmp(bytes.data(), kSignature, sizeof(kSignature)) != 0)
    return;
  size_t at = sizeof(kSignature);
  while (bytes.size() - at >= 12) {
    const uint8_t* chunk = bytes.data() + at;
    const uint64_t length = ReadU32(chunk);
    if (length > bytes.size() - at - 12) return;
    if (!visit(chunk + 4, chunk + 8, static_cast<size_t>(length))) return;
    at += 12 + static_cast<size_t>(length);
  }
}

// The sum of the lengths of the IDAT chunks that are present whole.
uint64_t CompressedImageBytes(std::span<const uint8_t> bytes) {
  uint64_t total = 0;
  ForEachChunk(bytes, [&](const uint8_t* type, const uint8_t*, size_t length) {
    if (std::memcmp(type, "IDAT", 4) == 0) total += length;
    return std::memcmp(type, "IEND", 4) != 0;
  });
  return total;
}

// Fewest bytes of filtered image data a picture of this header can have: its pixels' bits,
// without the filter bytes (interlaced files only have more).
uint64_t MinimumRawBytes(const spng_ihdr& ihdr) {
  int channels = 1;
  switch (ihdr.color_type) {
    case SPNG_COLOR_TYPE_TRUECOLOR:
      channels = 3;
      break;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
      channels = 2;
      break;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
      channels = 4;
      break;
    default:
      channels = 1;
  }
  const uint64_t bits = static_cast<uint64_t>(ihdr.width) * ihdr.height *
                        static_cast<uint64_t>(channels) * ihdr.bit_depth;
  return bits / 8;
}

// spng stops at IEND without reading its checksum, so a file that lost its last bytes would
// still decode. Walks the chunk headers (each step moves at least 12 bytes) to an IEND that
// is complete: length 0 and its fixed CRC.
bool HasCompleteIend(std::span<const uint8_t> bytes) {
  constexpr uint8_t kIend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  size_t at = sizeof(kSignature);
  while (bytes.size() - at >= 12) {
    const uint8_t* chunk = bytes.data() + at;
    if (std::memcmp(chunk + 4, "IEND", 4) == 0) return std::memcmp(chunk, kIend, 12) == 0;
    const uint64_t length = ReadU32(chunk);
    if (length > bytes.size() - at - 12) return false;
    at += 12 + static_cast<size_t>(length);
  }
  return false;
}

// Returns the failure reason, or an empty string on success.
std::string DecodeInto(std::span<const uint8_t> bytes, DecodedImage& out) {
  if (bytes.empty()) return "empty input";
  if (bytes.size() < sizeof(kSignature) ||
      std::memcmp(bytes.data(), kSignature, sizeof(kSignature)) != 0) {
    return "not a PNG (bad signature)";
  }
  CtxPtr ctx(spng_ctx_new(0));
  if (!ctx) return "out of memory creating the decoder";
  spng_ctx* c = ctx.get();
  spng_set_image_limits(c, kPngMaxSide, kPngMaxSide);
  spng_set_chunk_limits(c, kMaxChunkBytes, kMaxChunkCacheBytes);
  // Critical chunks with a bad CRC fail; damaged ancillary chunks are dropped.
  spng_set_crc_action(c, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
  int err = spng_set_png_buffer(c, bytes.data(), bytes.size());
  if (err) return SpngError("reading", err);

  spng_ihdr ihdr{};
  err = spng_get_ihdr(c, &ihdr);
  if (err) return SpngError("header", err);
  // Our own bounds, checked before anything is sized from the header.
  if (ihdr.width < 1 || ihdr.height < 1 || ihdr.width > static_cast<uint32_t>(kPngMaxSide) ||
      ihdr.height > static_cast<uint32_t>(kPngMaxSide) ||
      static_cast<int64_t>(ihdr.width) * ihdr.height > kPngMaxPixels) {
    return "image of " + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) +
           " pixels is over the limits (" + std::to_string(kPngMaxSide) + " a side, " +
           std::to_string(kPngMaxPixels) + " in all)";
  }
  // Deflate's best case is about 1032:1; a little slack covers the zlib header and blocks.
  constexpr uint64_t kMaxDeflateRatio = 1032;
  constexpr uint64_t kDeflateSlack = 1024;
  const uint64_t compressed = CompressedImageBytes(bytes);
  if (compressed * kMaxDeflateRatio + kDeflateSlack < MinimumRawBytes(ihdr)) {
    return "image data of " + std::to_string(compressed) + " bytes is too short for " +
           std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) + " pixels";
  }
  const int width = static_cast<int>(ihdr.width);
  const int height = static_cast<int>(ihdr.height);
  const size_t row_bytes = static_cast<size_t>(width) * sizeof(Rgba32);

  size_t image_bytes = 0;
  err = spng_decoded_image_size(c, SPNG_FMT_RGBA8, &image_bytes);
  if (err) return SpngError("image size", err);
  if (image_bytes != row_bytes * static_cast<size_t>(height)) return "unexpected image size";

  err =
      spng_decode_image(c, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
  if (err) return SpngError("decoding", err);

  std::vector<Rgba32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (;;) {
    spng_row_info row{};
    err = spng_get_row_info(c, &row);
    if (err) break;
    if (row.row_num >= ihdr.height) return "row out of range";
    Rgba32* dst = pixels.data() + static_cast<size_t>(height - 1 - static_cast<int>(row.row_num)) *
                                      static_cast<size_t>(width);
    err = spng_decode_row(c, dst, row_bytes);
    if (err) break;
  }
  if (err != SPNG_EOI) return SpngError("decoding", err);
  // Read on to IEND so that a file cut after its image data is refused too.
  err = spng_decode_chunks(c);
  if (err) return SpngError("after the image data", err);
  if (!HasCompleteIend(bytes)) return "truncated or damaged end chunk (IEND)";

  out.width = width;
  out.height = height;
  out.pixels = std::move(pixels);
  return {};
}

int WriteToVector(spng_ctx*, void* user, void* src, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(user);
  const auto* p = static_cast<const uint8_t*>(src);
  out->insert(out->end(), p, p + length);
  return 0;
}

// Encodes `height` rows of `row_bytes` each; `row(i)` gives the file's row i (top first).
// Indexed colour: the palette and the alpha of its first entries, set before the image.
struct IndexedColours {
  spng_plte plte{};
  spng_trns trns{};
};

template <typename RowFn>
std::vector<uint8_t> Encode(const char* what, int width, int height, uint8_t color_type,
                            size_t row_bytes, const PngEncodeOptions& options, RowFn row,
                            uint8_t bit_depth = 8, const IndexedColours* indexed = nullptr) {
  auto fail = [&](const std::string& why) {
    Log::Error(std::string("EncodePng") + what + ": " + why);
    return std::vector<uint8_t>{};
  };
  CtxPtr ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return fail("out of memory creating the encoder");
  spng_ctx* c = ctx.get();

  std::vector<uint8_t> out;
  // Flat colouring pages compress to a few percent of their raw size; start there.
  out.reserve(row_bytes * static_cast<size_t>(height) / 16 + 1024);
  int err = spng_set_png_stream(c, WriteToVector, &out);
  if (err) return fail(SpngError("output", err));

  if (options.compressionLevel >= 0) {
    spng_set_option(c, SPNG_IMG_COMPRESSION_LEVEL, options.compressionLevel);
  }
  if (options.strategy >= 0) spng_set_option(c, SPNG_IMG_COMPRESSION_STRATEGY, options.strategy);
  if (options.filterChoice >= 0) spng_set_option(c, SPNG_FILTER_CHOICE, options.filterChoice);

  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(width);
  ihdr.height = static_cast<uint32_t>(height);
  ihdr.bit_depth = bit_depth;
  ihdr.color_type = color_type;
  err = spng_set_ihdr(c, &ihdr);
  if (err) return fail(SpngError("header", err));
  if (indexed) {
    IndexedColours copy = *indexed;  // spng takes the chunks by non-const pointer
    err = spng_set_plte(c, &copy.plte);
    if (!err && copy.trns.n_type3_entries > 0) err = spng_set_trns(c, &copy.trns);
    if (err) return fail(SpngError("palette", err));
  }

  err = spng_encode_image(c, nullptr, 0, SPNG_FMT_PNG,
                          SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
  if (err) return fail(SpngError("encoding", err));
  for (int i = 0; i < height; ++i) {
    err = spng_encode_row(c, row(i), row_bytes);
    if (err) break;
  }
  if (err != SPNG_EOI) return fail(SpngError("encoding", err));
  return out;
}

bool CheckSize(const char* what, size_t count, size_t per_pixel, int width, int height) {
  if (width < 1 || height < 1 || width > kPngMaxSide || height > kPngMaxSide) {
    Log::Error(std::string("EncodePng") + what + ": bad size " + std::to_string(width) + " x " +
               std::to_string(height));
    return false;
  }
  if (count != static_cast<size_t>(width) * static_cast<size_t>(height) * per_pixel) {
    Log::Error(std::string("EncodePng") + what + ": " + std::to_string(count) +
               " values given for " + std::to_string(width) + " x " + std::to_string(height));
    return false;
  }
  return true;
}

}  // namespace

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes, std::string* error) {
  DecodedImage image;
  std::string why = DecodeInto(bytes, image);
  if (why.empty()) return image;
  if (error) {
    *error = std::move(why);
  } else {
    Log::Error("DecodePng: " + why + " (" + std::to_string(bytes.size()) + " bytes)");
  }
  return std::nullopt;
}

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes) {
  return DecodePng(bytes, nullptr);
}

std::vector<uint8_t> WithPngText(std::span<const uint8_t> png, const std::string& keyword,
                                 const std::string& value) {
  constexpr size_t kIhdrEnd = sizeof(kSignature) + 12 + 13;
  if (png.size() < kIhdrEnd || std::memcmp(png.data(), kSignature, sizeof(kSignature)) != 0 ||
      ReadU32(png.data() + 8) != 13 || std::memcmp(png.data() + 12, "IHDR", 4) != 0)
    return {};
  if (keyword.empty() || keyword.size() > 79 || value.find('\0') != std::string::npos ||
      value.size() > kMaxChunkBytes / 2)
    return {};
  for (unsigned char c : keyword)
    if (c < 0x20 || c == 0x7f) return {};
  std::vector<uint8_t> chunk;
  PutU32Be(chunk, static_cast<uint32_t>(keyword.size() + 1 + value.size()));
  chunk.insert(chunk.end(), {'t', 'E', 'X', 't'});
  chunk.insert(chunk.end(), keyword.begin(), keyword.end());
  chunk.push_back(0);
  chunk.insert(chunk.end(), value.begin(), value.end());
  PutU32Be(chunk, Crc32(chunk.data() + 4, chunk.size() - 4));

  std::vector<uint8_t> out;
  out.reserve(png.size() + chunk.size());
  out.insert(out.end(), png.begin(), png.begin() + kIhdrEnd);
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), png.begin() + kIhdrEnd, png.end());
  return out;
}

std::optional<std::string> PngText(std::span<const uint8_t> png, const std::string& keyword) {
  std::optional<std::string> found;
  ForEachChunk(png, [&](const uint8_t* type, const uint8_t* data, size_t length) {
    if (std::memcmp(type, "IEND", 4) == 0) return false;
    if (std::memcmp(type, "tEXt", 4) != 0 || length < keyword.size() + 1) return true;
    if (std::memcmp(data, keyword.data(), keyword.size()) != 0 || data[keyword.size()] != 0)
      return true;
    if (Crc32(type, length + 4) != ReadU32(data + length)) return true;  // damaged: look on
    found.emplace(reinterpret_cast<const char*>(data + keyword.size() + 1),
                  length - keyword.size() - 1);
    return false;
  });
  return found;
}

std::vector<uint8_t> EncodePngRgba(std::span<const Rgba32> pixels, int width, int height,
                                   const PngEncodeOptions& options) {
  if (!CheckSize("Rgba", pixels.size(), 1, width, height)) return {};
  const size_t w = static_cast<size_t>(width);
  return Encode(
      "Rgba", width, height, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, w * sizeof(Rgba32), options,
      [&](int i) {
        return static_cast<const void*>(pixels.data() + static_cast<size_t>(height - 1 - i) * w);
      });
}

std::vector<uint8_t> EncodePngRgba(std::span<const Rgba32> pixels, int width, int height) {
  return EncodePngRgba(pixels, width, height, PngEncodeOptions{});
}

std::vector<uint8_t> EncodePngRgb(std::span<const uint8_t> rgb, int width, int height,
                                  const PngEncodeOptions& options) {
  if (!CheckSize("Rgb", rgb.size(), 3, width, height)) return {};
  const size_t row_bytes = static_cast<size_t>(width) * 3;
  return Encode("Rgb", width, height, SPNG_COLOR_TYPE_TRUECOLOR, row_bytes, options, [&](int i) {
    return static_cast<const void*>(rgb.data() + static_cast<size_t>(height - 1 - i) * row_bytes);
  });
}

std::vector<uint8_t> EncodePngRgb(std::span<const uint8_t> rgb, int width, int height) {
  return EncodePngRgb(rgb, width, height, PngEncodeOptions{});
}

std::vector<uint8_t> EncodePngCompact(std::span<const Rgba32> pixels, int width, int height) {
  if (!CheckSize("Compact", pixels.size(), 1, width, height)) return {};
  const size_t w = static_cast<size_t>(width);
  const auto file_row = [&](int i) {
    return pixels.data() + static_cast<size_t>(height - 1 - i) * w;
  };
  bool two_colour = true, grey = true;
  for (const Rgba32& p : pixels) {
    const bool line = p == Rgba32(0, 0, 0, 255), open = p == Rgba32(0, 0, 0, 0);
    two_colour = two_colour && (line || open);
    grey = grey && p.r == p.g && p.g == p.b;
  }
  // Made once when the assets are built, so the search may be slow: every filter tried on
  // every row, zlib's best level and its full match search.
  const PngEncodeOptions best{9, 0, SPNG_FILTER_CHOICE_ALL};
  std::vector<uint8_t> row;
  if (two_colour) {
    // Index 0 transparent black, 1 opaque black; eight pixels a byte, the first the high bit.
    IndexedColours colours;
    colours.plte.n_entries = 2;
    colours.plte.entries[0] = {0, 0, 0, 0};
    colours.plte.entries[1] = {0, 0, 0, 0};
    colours.trns.n_type3_entries = 1;
    colours.trns.type3_alpha[0] = 0;
    const size_t row_bytes = (w + 7) / 8;
    row.resize(row_bytes);
    // Filters work on whole bytes, eight pixels here, and gain nothing on two colours.
    const PngEncodeOptions indexed_best{9, 0, SPNG_DISABLE_FILTERING};
    return Encode(
        "Compact", width, height, SPNG_COLOR_TYPE_INDEXED, row_bytes, indexed_best,
        [&](int i) {
          std::fill(row.begin(), row.end(), uint8_t{0});
          const Rgba32* r = file_row(i);
          for (size_t x = 0; x < w; ++x) {
            if (r[x].a != 0) row[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
          }
          return static_cast<const void*>(row.data());
        },
        1, &colours);
  }
  if (grey) {
    row.resize(w * 2);
    return Encode("Compact", width, height, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, w * 2, best,
                  [&](int i) {
                    const Rgba32* r = file_row(i);
                    for (size_t x = 0; x < w; ++x) {
                      row[2 * x] = r[x].r;
                      row[2 * x + 1] = r[x].a;
                    }
                    return static_cast<const void*>(row.data());
                  });
  }
  return EncodePngRgba(pixels, width, height, best);
}

}  // namespace vel
