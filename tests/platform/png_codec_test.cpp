/*
 * Encodes small pictures and hand-built byte streams, then checks what EncodePngRgba,
 * EncodePngRgb, EncodePngCompact and DecodePng make of them. The central rule is row order: pixel
 * arrays hold the bottom row first, while a PNG file stores the top row first, so the codec flips
 * in both directions. To keep two matching mistakes from cancelling out, the helpers build and
 * read files without the codec, either chunk by chunk or through spng directly. The refusal tests
 * also pin down the reporting: one error line in the log, or a message in the caller's string and
 * a silent log.
 */
#include "platform/storage/png_codec.h"

#include <gtest/gtest.h>
#include <spng.h>
#include <sys/resource.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace vel {
namespace {

using Bytes = std::vector<uint8_t>;

// CRC-32 as PNG chunks use it, worked out bit by bit without a table. The register starts as all
// ones and is inverted at the end; a different start or finish would make every hand-built chunk
// fail its check before the property under test is reached.
uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only when a 1 is shifted out, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// Highest byte first, as PNG stores its integers: 13 becomes 00 00 00 0D.
void PutU32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Adds one chunk: length, type, data, CRC. The length counts the data alone, while the CRC covers
// type and data, hence the + 4 in the last line. `type` must point to at least four characters.
void AppendChunk(Bytes& out, const char* type, const Bytes& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  // Remembers where the type begins, as an offset and not a pointer, because the inserts below may
  // move the buffer.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(out.data() + start, data.size() + 4));
}

// A signature and an IHDR with a correct CRC (RGBA 8-bit), then an empty IDAT and IEND.
Bytes HeaderOnlyPng(uint32_t width, uint32_t height) {
  Bytes png = {137, 80, 78, 71, 13, 10, 26, 10};
  Bytes ihdr;
  PutU32(ihdr, width);
  PutU32(ihdr, height);
  // The last five IHDR bytes: bit depth 8, colour type 6 (RGBA), then compression, filter and
  // interlace methods 0. With the two sizes this makes the 13 bytes an IHDR must have.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  AppendChunk(png, "IHDR", ihdr);
  AppendChunk(png, "IDAT", {});
  AppendChunk(png, "IEND", {});
  return png;
}

// Owns one spng context, so it is freed on each way out of a helper.
struct SpngCtx {
  explicit SpngCtx(int flags) : ctx(spng_ctx_new(flags)) {}
  ~SpngCtx() { spng_ctx_free(ctx); }
  spng_ctx* ctx;
};

// Writes a PNG with spng directly: `raw` holds the file's packed rows, top row first.
Bytes WriteRawPng(uint32_t width, uint32_t height, uint8_t color_type, uint8_t bit_depth,
                  const Bytes& raw, const spng_plte* plte = nullptr,
                  const spng_trns* trns = nullptr, uint8_t interlace = 0) {
  // Encodes into memory, not to a stream; the option has to be set before encoding starts. The
  // header and the optional palette and transparency chunks are also set first, since spng writes
  // them ahead of the image data.
  SpngCtx enc(SPNG_CTX_ENCODER);
  spng_set_option(enc.ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = width;
  ihdr.height = height;
  ihdr.bit_depth = bit_depth;
  ihdr.color_type = color_type;
  ihdr.interlace_method = interlace;
  EXPECT_EQ(spng_set_ihdr(enc.ctx, &ihdr), 0);
  if (plte) {
    EXPECT_EQ(spng_set_plte(enc.ctx, const_cast<spng_plte*>(plte)), 0);
  }
  if (trns) {
    EXPECT_EQ(spng_set_trns(enc.ctx, const_cast<spng_trns*>(trns)), 0);
  }
  // SPNG_FMT_PNG says that `raw` is already in the file's own layout, so spng converts nothing and
  // low bit depths stay packed. SPNG_ENCODE_FINALIZE also writes the closing IEND.
  int err = spng_encode_image(enc.ctx, raw.data(), raw.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  EXPECT_EQ(err, 0) << spng_strerror(err);
  size_t len = 0;
  // spng hands over ownership of this buffer, so it is copied into `out` and then released with
  // free.
  void* buf = spng_get_png_buffer(enc.ctx, &len, &err);
  Bytes out(static_cast<uint8_t*>(buf), static_cast<uint8_t*>(buf) + len);
  free(buf);
  return out;
}

// The file's rows as spng gives them, top row first (no flip), RGBA8.
std::vector<Rgba32> FileRowsTopFirst(const Bytes& png) {
  SpngCtx dec(0);
  spng_set_png_buffer(dec.ctx, png.data(), png.size());
  size_t len = 0;
  EXPECT_EQ(spng_decoded_image_size(dec.ctx, SPNG_FMT_RGBA8, &len), 0);
  // The decoded size is in bytes, and an RGBA8 pixel takes four.
  std::vector<Rgba32> out(len / 4);
  EXPECT_EQ(spng_decode_image(dec.ctx, out.data(), len, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS), 0);
  return out;
}

const Rgba32 kRed(255, 0, 0, 255);

// 5 x 4, every pixel different, a few translucent; row 0 (the bottom row) all red.
std::vector<Rgba32> TestPicture() {
  std::vector<Rgba32> px(5 * 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      // For example, x = 1, y = 1 gives (40, 60, 18, 155). Alpha cycles through 255, 205 and 155,
      // and the largest products stay below 256, so the casts cut nothing off.
      px[y * 5 + x] = y == 0 ? kRed
                             : Rgba32(static_cast<uint8_t>(40 * x), static_cast<uint8_t>(60 * y),
                                      static_cast<uint8_t>(7 * x + 11 * y),
                                      static_cast<uint8_t>(255 - 50 * ((x + y) % 3)));
    }
  }
  return px;
}

// Compression settings may change the file's size but not its pixels, so the same picture goes
// through several of them. Reading the file again without a flip catches an encoder and decoder
// that both forget to turn the rows, which the round trip alone would miss.
TEST(PngCodec, RgbaRoundTripKeepsPixelsAndWritesTheBottomRowLast) {
  const std::vector<Rgba32> px = TestPicture();
  const PngEncodeOptions settings[] = {PngEncodeOptions{},
                                       PngEncodeOptions::LibraryDefaults(),
                                       {9, 0, 8 | 16 | 32 | 64 | 128},
                                       {1, 0, 0},
                                       {6, 1, 64},
                                       {0, 0, 128}};
  for (const PngEncodeOptions& o : settings) {
    SCOPED_TRACE(testing::Message() << "level " << o.compressionLevel << " strategy " << o.strategy
                                    << " filter " << o.filterChoice);
    Bytes png = EncodePngRgba(px, 5, 4, o);
    ASSERT_FALSE(png.empty());
    auto image = DecodePng(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 4);
    EXPECT_EQ(image->pixels, px);
    // In the file itself the red row comes last.
    std::vector<Rgba32> file = FileRowsTopFirst(png);
    // Checked with ASSERT because the loop below indexes up to 3 * 5 + 4 = 19. File row 3 is
    // picture row 0, the red one; file row 0 is picture row 3, whose green is 180 and so cannot
    // equal red.
    ASSERT_EQ(file.size(), px.size());
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(file[3 * 5 + x], kRed);
      EXPECT_NE(file[0 * 5 + x], kRed);
    }
  }
}

// The asset form picks the colour type from the pixels and gives back exactly the same pixels,
// bottom row first: 1-bit indexed colour for a line art (a width that is not a whole number of
// bytes), grey + alpha for grey pixels (a half-covered line pixel, a transparent white one),
// RGBA for anything else.
TEST(PngCodec, CompactFormKeepsThePixelsInTheSmallestColourType) {
  // A row of 13 one-bit pixels needs two bytes with three bits left over, so a mistake in the row
  // padding would show.
  const int w = 13, h = 5;
  std::vector<Rgba32> line_art(static_cast<size_t>(w) * h, Rgba32(0, 0, 0, 0));
  for (int i = 0; i < w * h; ++i) {
    // Gives an uneven pattern: indices 0 and 3 are black, 1, 2 and 4 clear. The last pixel, index
    // 64, would be clear (448 % 5 = 3) but is forced to black, so the end of the last row carries
    // a value too.
    if ((i * 7) % 5 < 2 || i == w * h - 1) line_art[static_cast<size_t>(i)] = Rgba32(0, 0, 0, 255);
  }
  std::vector<Rgba32> grey = line_art;
  grey[3] = Rgba32(0, 0, 0, 128);
  grey[4] = Rgba32(255, 255, 255, 0);
  grey[5] = Rgba32(90, 90, 90, 255);
  std::vector<Rgba32> colour = grey;
  // One step of green is enough to make a pixel not grey, so this single pixel must push the whole
  // picture to RGBA.
  colour[6] = Rgba32(90, 91, 90, 255);
  struct Case {
    const std::vector<Rgba32>* pixels;
    uint8_t bit_depth, colour_type;  // the IHDR's
  };
  const Case cases[] = {{&line_art, 1, 3}, {&grey, 8, 4}, {&colour, 8, 6}};
  for (const Case& c : cases) {
    // The cast prints the type as a number; a uint8_t would be streamed as a character.
    SCOPED_TRACE(static_cast<int>(c.colour_type));
    const Bytes png = EncodePngCompact(*c.pixels, w, h);
    // The offsets below follow from the fixed start of a PNG: 8 signature bytes, 4 of length, 4 of
    // type, 4 of width and 4 of height put the bit depth at 24 and the colour type at 25.
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[24], c.bit_depth);
    EXPECT_EQ(png[25], c.colour_type);
    const auto image = DecodePng(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, w);
    EXPECT_EQ(image->height, h);
    EXPECT_EQ(image->pixels, *c.pixels);
  }
}

TEST(PngCodec, RgbRoundTripIsOpaqueWithTheSameRowOrder) {
  // 3 x 2: bottom row red, green, blue; top row greys.
  const Bytes rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 10, 10, 128, 128, 128, 250, 250, 250};
  Bytes png = EncodePngRgb(rgb, 3, 2);
  auto image = DecodePng(png);
  ASSERT_TRUE(image);
  const std::vector<Rgba32> want = {kRed,
                                    {0, 255, 0, 255},
                                    {0, 0, 255, 255},
                                    {10, 10, 10, 255},
                                    {128, 128, 128, 255},
                                    {250, 250, 250, 255}};
  EXPECT_EQ(image->pixels, want);
  EXPECT_EQ(FileRowsTopFirst(png)[3 * 1], kRed);  // file row 1 (the last) starts red
}

// A file made without the codec, and the pixels DecodePng must give for it. `png` is written top
// row first and `want` is listed bottom row first.
struct ColourTypeCase {
  const char* name;
  Bytes png;
  std::vector<Rgba32> want;  // row 0 the bottom row
};

std::vector<ColourTypeCase> ColourTypeCases() {
  std::vector<ColourTypeCase> cases;
  // In the 1-bit case each row takes two bytes: 0xB3 0x80 is 1011001110 followed by six padding
  // bits. A decoder that read the padding as pixels would shift the second row.
  const Rgba32 k(0, 0, 0, 255), w(255, 255, 255, 255);
  // Grey 1-bit, 10 x 2: top row 1011001110, bottom row its inverse.
  cases.push_back({"grey 1-bit",
                   WriteRawPng(10, 2, SPNG_COLOR_TYPE_GRAYSCALE, 1, {0xB3, 0x80, 0x4C, 0x40}),
                   {k, w, k, k, w, w, k, k, k, w, w, k, w, w, k, k, w, w, w, k}});
  cases.push_back({"grey 8-bit",
                   WriteRawPng(2, 2, SPNG_COLOR_TYPE_GRAYSCALE, 8, {0, 64, 128, 255}),
                   {{128, 128, 128, 255}, w, k, {64, 64, 64, 255}}});
  cases.push_back({"grey+alpha 8-bit",
                   WriteRawPng(2, 1, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8, {200, 0, 30, 128}),
                   {{200, 200, 200, 0}, {30, 30, 30, 128}}});
  {
    // The palette entries' fourth field is 0 throughout, yet the last pixel must come out opaque:
    // alpha is taken from tRNS, and an entry beyond the tRNS list counts as 255.
    spng_plte plte{};
    plte.n_entries = 3;
    plte.entries[0] = {255, 0, 0, 0};
    plte.entries[1] = {0, 255, 0, 0};
    plte.entries[2] = {0, 0, 255, 0};
    spng_trns trns{};
    trns.n_type3_entries = 2;
    trns.type3_alpha[0] = 0;
    trns.type3_alpha[1] = 100;  // entry 2 has none: opaque
    cases.push_back({"palette 8-bit with tRNS",
                     WriteRawPng(3, 1, SPNG_COLOR_TYPE_INDEXED, 8, {0, 1, 2}, &plte, &trns),
                     {{255, 0, 0, 0}, {0, 255, 0, 100}, {0, 0, 255, 255}}});
  }
  {
    // For RGB, tRNS names one colour that is transparent. Only an exact match counts: (10, 20, 30)
    // gets alpha 0 and keeps its colour, while (10, 20, 31) stays opaque.
    spng_trns trns{};
    trns.red = 10;
    trns.green = 20;
    trns.blue = 30;
    cases.push_back(
        {"RGB 8-bit with a tRNS colour key",
         WriteRawPng(2, 1, SPNG_COLOR_TYPE_TRUECOLOR, 8, {10, 20, 30, 10, 20, 31}, nullptr, &trns),
         {{10, 20, 30, 0}, {10, 20, 31, 255}}});
  }
  // 16-bit RGBA, 1 x 2, channels big-endian; v * 257 reduces to exactly v.
  cases.push_back({"RGBA 16-bit",
                   WriteRawPng(1, 2, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 16,
                               {0x12, 0x12, 0x34, 0x34, 0x56, 0x56, 0xFF, 0xFF,    // top
                                0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80, 0x40, 0x40}),  // bottom
                   {{255, 0, 128, 64}, {0x12, 0x34, 0x56, 255}}});
  {
    // Adam7-interlaced 9 x 9: every pixel distinct, so misplaced rows or passes show.
    Bytes raw;
    // Nine pixels a side is one more than Adam7's 8 x 8 pattern, so the passes also have to cope
    // with a partly filled block.
    std::vector<Rgba32> want(81);
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 9; ++x) {
        Rgba32 p(static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 20),
                 static_cast<uint8_t>(x * y), 255);
        raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        // `raw` grows from the top row down, so file row 0 belongs in picture row 8 and file row 8
        // in row 0.
        want[(8 - y) * 9 + x] = p;
      }
    }
    cases.push_back({"RGBA 8-bit interlaced",
                     WriteRawPng(9, 9, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, raw, nullptr, nullptr,
                                 SPNG_INTERLACE_ADAM7),
                     want});
  }
  return cases;
}

// Valid files in each listed form must decode without a word in the log, so a warning about a less
// common colour type would fail here as well.
TEST(PngCodec, DecodesEveryColourTypeToRgba8) {
  for (const ColourTypeCase& c : ColourTypeCases()) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto image = DecodePng(c.png);
    ASSERT_TRUE(image);
    EXPECT_EQ(static_cast<size_t>(image->width) * image->height, c.want.size());
    EXPECT_EQ(image->pixels, c.want);
    EXPECT_TRUE(log.lines().empty());
  }
}

// Each bad input must give nullopt and exactly one log line, at error level. Counting the lines as
// well as the errors catches a second message from a deeper layer.
TEST(PngCodec, BadFilesGiveNulloptAndOneErrorLine) {
  const Bytes good = EncodePngRgba(TestPicture(), 5, 4);
  ASSERT_GT(good.size(), 60u);
  struct Case {
    std::string name;
    Bytes bytes;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"7 bytes", Bytes(good.begin(), good.begin() + 7)},
      {"wrong signature",
       [&] {
         Bytes b = good;
         b[1] = 'Q';
         return b;
       }()},
      {"not a PNG at all", Bytes(100, 'x')},
      {"100000 x 100000 header", HeaderOnlyPng(100000, 100000)},
      {"9000 x 10 header", HeaderOnlyPng(9000, 10)},
      {"10 x 9000 header", HeaderOnlyPng(10, 9000)},
      {"8192 x 8192 header (over the pixel total)", HeaderOnlyPng(8192, 8192)},
      {"0 x 10 header", HeaderOnlyPng(0, 10)},
  };
  // The cuts fall on chunk borders and inside chunks: 8 leaves the signature alone, 20 ends within
  // IHDR, 33 (8 + 25) ends right after it, and 41 keeps just the next chunk's length and type. At
  // the end, size - 12 drops exactly the IEND chunk and size - 1 only the last byte of its CRC.
  for (size_t cut : {size_t{8}, size_t{20}, size_t{33}, size_t{41}, good.size() / 2,
                     good.size() - 13, good.size() - 12, good.size() - 5, good.size() - 1}) {
    cases.push_back({"truncated to " + std::to_string(cut) + " of " + std::to_string(good.size()),
                     Bytes(good.begin(), good.begin() + static_cast<long>(cut))});
  }
  {
    // Find the first IDAT and flip a byte of its data: the chunk CRC no longer matches.
    Bytes b = good;
    // Starts after the signature and hops from chunk to chunk. `at` points to a chunk's length and
    // at + 4 to its type; a chunk takes 12 bytes plus its data, so IHDR moves `at` from 8 to 33.
    // The loop relies on `good` having an IDAT, as it has no other end.
    size_t at = 8;
    while (std::memcmp(&b[at + 4], "IDAT", 4) != 0) {
      at +=
          12 + (size_t{b[at]} << 24 | size_t{b[at + 1]} << 16 | size_t{b[at + 2]} << 8 | b[at + 3]);
    }
    // The data starts at at + 8; two more bytes skip the zlib header, so the damage lands in the
    // compressed stream itself.
    b[at + 8 + 2] ^= 0x40;
    cases.push_back({"flipped IDAT byte", b});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_FALSE(DecodePng(c.bytes).has_value());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::kError), 1);
  }
}

// A few bytes of image data cannot hold a huge picture (deflate packs at most about 1032 bytes
// into one): such a file is refused before the picture's memory is taken, while a picture that
// packs well is still read.
TEST(PngCodec, ImageDataTooShortForItsSizeIsRefusedBeforeAllocating) {
  // The header claims 6000 x 6000 RGBA, 144,000,000 bytes of pixels, while ten bytes of image data
  // could unpack to about 10,320 at most.
  Bytes tiny = {137, 80, 78, 71, 13, 10, 26, 10};
  Bytes ihdr;
  PutU32(ihdr, 6000);
  PutU32(ihdr, 6000);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  AppendChunk(tiny, "IHDR", ihdr);
  AppendChunk(tiny, "IDAT", {0x78, 0x9c, 0x63, 0x60, 0x18, 0x05, 0xa3, 0x60, 0x14, 0x0c});
  AppendChunk(tiny, "IEND", {});
  ASSERT_LT(tiny.size(), 80u);

  // ru_maxrss is the peak of resident memory, in kilobytes on Linux, and does not fall when memory
  // is freed. The limit of 32 * 1024 is 32 MB, far below the 144 MB the picture would need.
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  std::string why;
  EXPECT_FALSE(DecodePng(tiny, &why));
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  // Checks the reason too, so a refusal on some other ground, such as the size limits, does not
  // pass for this one.
  EXPECT_NE(why.find("too short"), std::string::npos) << why;
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024) << "kB taken by a 74-byte file";

  // The opposite case: 16,777,216 bytes of identical pixels pack extremely well, and the length
  // check must still let them through.
  const int side = 2048;
  const std::vector<Rgba32> clear(static_cast<size_t>(side) * side);
  const Bytes packed = EncodePngRgba(clear, side, side);
  ASSERT_FALSE(packed.empty());
  std::optional<DecodedImage> image = DecodePng(packed, &why);
  ASSERT_TRUE(image) << why << " (" << packed.size() << " bytes)";
  EXPECT_EQ(image->width, side);
}

// Passing a string for the reason moves the report there; the log then has to stay empty, or a
// caller that reports for itself would show the problem twice.
TEST(PngCodec, DecodeWithErrorOutReportsInsteadOfLogging) {
  LogCapture log;
  std::string why;
  EXPECT_FALSE(DecodePng(HeaderOnlyPng(9000, 10), &why).has_value());
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST(PngCodec, EncodeRefusesBadArgumentsWithOneLine) {
  // Six pixels, and the same number as 18 RGB bytes. The first case needs 4 pixels and the fourth
  // 27 bytes, so those fail on length; the others have a side that is zero, negative or too large.
  const std::vector<Rgba32> px(6);
  const Bytes rgb(18);
  struct Case {
    const char* name;
    bool rgba;
    int width, height;
  };
  const Case cases[] = {{"rgba wrong length", true, 2, 2},
                        {"rgba zero width", true, 0, 6},
                        {"rgba too wide", true, 9000, 1},
                        {"rgb wrong length", false, 3, 3},
                        {"rgb negative height", false, 6, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    Bytes out =
        c.rgba ? EncodePngRgba(px, c.width, c.height) : EncodePngRgb(rgb, c.width, c.height);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(log.Count(LogLevel::kError), 1);
  }
}

}  // namespace
}  // namespace vel
