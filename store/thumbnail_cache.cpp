/*
 * Keeps reduced copies of the saved pictures, each tied to its picture by the size and
 * modification time in a 24-byte header. Get stamps the picture file, tries the stored thumbnail
 * through DecodeFile, and falls back to Make, which decodes the picture, reduces it and stores the
 * result. WriteFor takes the shorter path from pixels already in memory. No index or image is held
 * between calls, so the two folders are the only state and the stamp comparison alone decides
 * whether a thumbnail is current.
 */
#include "store/thumbnail_cache.h"

#include <cstring>

#include "platform/engine/log.h"
#include "store/saved_pictures.h"
#include "store/thumbnail_downscale.h"

namespace vel {
namespace {

constexpr char kMagic[4] = {'V', 'T', 'H', 'B'};
constexpr uint8_t kVersion = 1;

// Shifting out one byte at a time fixes the file's order whatever the host's: 0x0102 becomes 02 01
// and six zeros.
void PutLe(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Does no bounds check: the caller must ensure that at + 8 bytes exist. Each byte is widened
// before the shift, which reaches 56 bits and would overflow an int.
uint64_t GetLe(std::span<const uint8_t> bytes, size_t at) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= uint64_t{bytes[at + static_cast<size_t>(i)]} << (8 * i);
  return v;
}

}  // namespace

ThumbnailCache::ThumbnailCache(DataFolder& pictures, DataFolder& thumbnails)
    : folder_(pictures), thumbnails_(thumbnails) {}

std::string ThumbnailCache::FileName(int32_t number) {
  return std::to_string(number) + ".thumb";
}

// An image without pixels signals failure, so callers test pixels.empty() before using the sides.
// With factor 4, 1024 x 1285 gives 256 x 322, the partial last row counting as a full one.
DecodedImage ThumbnailCache::Reduce(std::span<const Rgba32> pixels, int width, int height) {
  DecodedImage out;
  const int factor = ThumbnailFactor(width, height, kMaxWidth, kMaxHeight);
  if (factor <= 0) return out;
  out.pixels = DownscaleBox(pixels, width, height, factor);
  if (out.pixels.empty()) return out;
  out.width = ReducedSide(width, factor);
  out.height = ReducedSide(height, factor);
  return out;
}

std::vector<uint8_t> ThumbnailCache::EncodeFile(const FileStamp& stamp,
                                                const DecodedImage& thumbnail) {
  const std::vector<uint8_t> png =
      EncodePngRgba(thumbnail.pixels, thumbnail.width, thumbnail.height);
  if (png.empty()) return {};
  std::vector<uint8_t> out;
  out.reserve(kHeaderSize + png.size());
  out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
  out.push_back(kVersion);
  // Pads magic and version to 8 bytes, so the two stamp fields land at offsets 8 and 16 and the
  // PNG at 24, where DecodeFile looks for them.
  out.insert(out.end(), 3, 0);
  PutLe(out, stamp.size);
  PutLe(out, static_cast<uint64_t>(stamp.modifiedNs));
  out.insert(out.end(), png.begin(), png.end());
  return out;
}

std::optional<DecodedImage> ThumbnailCache::DecodeFile(std::span<const uint8_t> bytes,
                                                       const FileStamp& stamp) {
  // Must come first: it makes the fixed-offset reads below valid, and also rejects a header with
  // no PNG after it.
  if (bytes.size() <= kHeaderSize) return std::nullopt;
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 || bytes[4] != kVersion)
    return std::nullopt;
  // Tests for equality, not age, so a picture replaced by a file with an older time is also
  // detected.
  if (GetLe(bytes, 8) != stamp.size || static_cast<int64_t>(GetLe(bytes, 16)) != stamp.modifiedNs)
    return std::nullopt;
  std::string error;  // a damaged thumbnail is simply made again: no log line of its own
  std::optional<DecodedImage> image = DecodePng(bytes.subspan(kHeaderSize), &error);
  if (!image || image->width < 1 || image->height < 1 || image->width > kMaxWidth ||
      image->height > kMaxHeight)
    return std::nullopt;
  return image;
}

bool ThumbnailCache::Write(int32_t number, const FileStamp& stamp, const DecodedImage& thumbnail) {
  const std::vector<uint8_t> bytes = EncodeFile(stamp, thumbnail);
  if (bytes.empty() || !thumbnails_.WriteAtomic(FileName(number), bytes)) {
    Log::Warning("thumbnails: could not write " + FileName(number) +
                 "; it is made again from the picture next time");
    return false;
  }
  return true;
}

bool ThumbnailCache::WriteFor(int32_t number, std::span<const Rgba32> pixels, int width,
                              int height) {
  // The picture must already be on disk here; a stamp taken before its write would make the next
  // Get reject this thumbnail.
  const std::optional<FileStamp> stamp = folder_.Stamp(SavedPictures::FileName(number));
  if (!stamp) {
    Log::Warning("thumbnails: picture " + std::to_string(number) + " has no file");
    return false;
  }
  const DecodedImage thumbnail = Reduce(pixels, width, height);
  if (thumbnail.pixels.empty()) return false;
  return Write(number, *stamp, thumbnail);
}

std::optional<DecodedImage> ThumbnailCache::Get(int32_t number, bool* made) {
  if (made) *made = false;
  const std::optional<FileStamp> stamp = folder_.Stamp(SavedPictures::FileName(number));
  if (!stamp) {
    Log::Warning("thumbnails: picture " + std::to_string(number) + " has no file");
    return std::nullopt;
  }
  if (std::optional<std::vector<uint8_t>> bytes =
          thumbnails_.Read(FileName(number), DataFolder::kReadThumbnailLimit)) {
    if (std::optional<DecodedImage> cached = DecodeFile(*bytes, *stamp)) return cached;
  }
  // Set before the attempt, so it is true even when Make fails and nullopt is returned.
  if (made) *made = true;
  return Make(number, *stamp);
}

// The stamp predates the read below. If the picture changes in between, the header holds the old
// stamp and the next Get makes the thumbnail again.
std::optional<DecodedImage> ThumbnailCache::Make(int32_t number, const FileStamp& stamp) {
  const std::string picture = SavedPictures::FileName(number);
  std::optional<std::vector<uint8_t>> bytes = folder_.Read(picture, DataFolder::kReadPictureLimit);
  if (!bytes) {
    Log::Warning("thumbnails: cannot read " + picture);
    return std::nullopt;
  }
  std::string error;
  std::optional<DecodedImage> full = DecodePng(*bytes, &error);
  if (!full) {
    Log::Warning("thumbnails: " + picture + " is not a readable picture: " + error);
    return std::nullopt;
  }
  DecodedImage thumbnail = Reduce(full->pixels, full->width, full->height);
  if (thumbnail.pixels.empty()) return std::nullopt;
  Write(number, stamp, thumbnail);
  return thumbnail;
}

bool ThumbnailCache::Remove(int32_t number) {
  return thumbnails_.Delete(FileName(number));
}

}  // namespace vel
