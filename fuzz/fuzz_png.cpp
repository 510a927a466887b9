// Fuzz target: the PNG decoder and the text-chunk reader and writer, over any bytes.
//
// Beyond not crashing, leaking or overrunning, every input must keep these promises:
//   - a decoded image is within the decoder's bounds and holds exactly width * height pixels;
//   - a small decoded image, encoded again, decodes to the same pixels;
//   - the line-art text chunk, written into a decodable file, reads back and leaves the pixels
//     as they were.
// A broken promise aborts, so the fuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/storage/png_codec.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz_png: broken promise: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vel;
  const std::span<const uint8_t> bytes(data, size);
  std::string error;
  std::optional<DecodedImage> image = DecodePng(bytes, &error);
  (void)PngText(bytes, "originalImage");
  if (!image) return 0;
  Require(image->width > 0 && image->height > 0 && image->width <= kPngMaxSide &&
              image->height <= kPngMaxSide,
          "a decoded side is out of bounds");
  const int64_t pixels = int64_t{image->width} * image->height;
  Require(pixels <= kPngMaxPixels, "a decoded image is over the pixel bound");
  Require(image->pixels.size() == static_cast<size_t>(pixels), "pixels != width * height");
  if (pixels > 64 * 64) return 0;  // keep each run fast

  const std::vector<uint8_t> again = EncodePngRgba(image->pixels, image->width, image->height);
  Require(!again.empty(), "a decoded image cannot be encoded");
  std::optional<DecodedImage> back = DecodePng(again, &error);
  Require(back && back->pixels == image->pixels, "encoding and decoding changes the pixels");

  const std::vector<uint8_t> tagged = WithPngText(bytes, "originalImage", "trelvo00");
  if (!tagged.empty()) {
    Require(PngText(tagged, "originalImage") == std::optional<std::string>("trelvo00"),
            "the text chunk written does not read back");
    std::optional<DecodedImage> shown = DecodePng(tagged, &error);
    Require(shown && shown->pixels == image->pixels, "the text chunk changes the pixels");
  }
  return 0;
}
