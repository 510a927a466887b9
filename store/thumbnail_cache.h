// Small thumbnails of the saved pictures, kept as a cache in a folder of their own beside them
// (SavedPictures::kThumbnailFolder in the data folder), so that listing the pictures does not
// also list their thumbnails.
//
// My Studio shows each saved picture (1024 x 1285, a quarter of a second to decode on a
// phone) as a card about a quarter of its size; decoding every picture whenever the gallery
// loads does not scale. So each picture N gets a thumbnail file FileName(N) = N + ".thumb"
// ("7.thumb"), written after a save and, for pictures saved before it existed or whose
// thumbnail is missing or damaged, made from the picture once, the first time it is needed.
//
// Thumbnail file, version 1 (little-endian):
//   bytes  0..3   "VTHB"
//   byte   4      1 (the version); bytes 5..7 zero
//   bytes  8..15  the size of the picture file it was made from (unsigned)
//   bytes 16..23  that file's modification time in nanoseconds since 1970 (signed)
//   bytes 24..    the thumbnail, a PNG, at most kMaxWidth x kMaxHeight
//
// A thumbnail is a cache, never trusted over its picture: it is used only when its header
// names the picture file's current size and modification time (DataFolder::Stamp) and its PNG
// decodes within the bounds. Anything else (no thumbnail, a damaged one, one made from an
// earlier version of the picture, e.g. after a crash between writing the picture and its
// thumbnail) is made again from the picture, written, and used. The picture file itself is
// only ever read here; without a readable picture there is no thumbnail. A thumbnail that
// cannot be written (full disk) is logged and still returned; the next load makes it again.
//
// All calls are synchronous, on the main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/color.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/png_codec.h"

namespace vel {

class ThumbnailCache {
 public:
  // The largest thumbnail: a 1024 x 1285 picture reduced by 4 (256 x 322).
  static constexpr int kMaxWidth = 256;
  static constexpr int kMaxHeight = 322;
  static constexpr size_t kHeaderSize = 24;

  // The pictures are read from `pictures`, their thumbnails kept in `thumbnails`; both must
  // outlive the cache.
  ThumbnailCache(DataFolder& pictures, DataFolder& thumbnails);

  // "7.thumb" for 7.
  static std::string FileName(int32_t number);

  // Writes the thumbnail of picture `number`, which was just written from `pixels` (width x
  // height, the picture pixel array convention). False (logged) when the picture file is
  // missing or the thumbnail cannot be written; the picture is never touched.
  bool WriteFor(int32_t number, std::span<const Rgba32> pixels, int width, int height);

  // The thumbnail of picture `number`: the cached one when it matches the picture file, else
  // one made from the picture now (and written). nullopt (logged) when the picture file is
  // missing or cannot be decoded. *made, when given, tells whether it had to be made.
  std::optional<DecodedImage> Get(int32_t number, bool* made = nullptr);

  // Removes the thumbnail of `number` (its picture was deleted). True when none is left.
  bool Remove(int32_t number);

  // A picture reduced to thumbnail size (ThumbnailFactor / DownscaleBox, thumbnail_downscale.h).
  static DecodedImage Reduce(std::span<const Rgba32> pixels, int width, int height);
  // The file for `thumbnail`, made from the picture file with `stamp`; empty when the PNG
  // cannot be encoded.
  static std::vector<uint8_t> EncodeFile(const FileStamp& stamp, const DecodedImage& thumbnail);
  // The thumbnail in `bytes` when they are a version 1 thumbnail file made from the picture
  // file with `stamp`, with a PNG within the bounds; nullopt otherwise.
  static std::optional<DecodedImage> DecodeFile(std::span<const uint8_t> bytes,
                                                const FileStamp& stamp);

 private:
  // Makes, writes and returns the thumbnail of `number` from its picture file.
  std::optional<DecodedImage> Make(int32_t number, const FileStamp& stamp);
  bool Write(int32_t number, const FileStamp& stamp, const DecodedImage& thumbnail);

  DataFolder& folder_;
  DataFolder& thumbnails_;
};

}  // namespace vel
