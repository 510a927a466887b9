// The picture in progress, kept beside the saved pictures so that a closed window, a dropped
// page or a killed app loses nothing the child coloured.
//
// Format: the file kFileName in the data folder, written through DataFolder::WriteAtomic (so
// a kill leaves the old draft or the new one, whole): the colour layer alone, PNG encoded,
// with two tEXt chunks: SavedPictures::kLineArtTextKeyword = the line-art name, and
// kNumberKeyword = the number of the saved picture it reopens, in decimal ("0" for a picture
// never saved). A draft is only ever read back into the painting screen; it never becomes a
// saved picture by itself, and nothing else in the folder is touched by it.
//
// A draft that cannot be used (damaged, not a PNG, without its chunks) is set aside under
// kAsideName (replacing an older one) so that it is kept for a grown-up but never offered
// again.
//
// Write may run on a thread of its own (the desktop) while the main thread uses the folder for
// other files; everything else runs on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/color.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/png_codec.h"

namespace vel {

struct DraftContents {
  std::string lineArtName;
  int32_t number = 0;                               // the saved picture it reopens; 0 for a new one
  std::shared_ptr<const std::vector<uint8_t>> png;  // the file's bytes
  DecodedImage image;                               // the bytes decoded
};

class PictureDraft {
 public:
  static constexpr const char* kFileName = "draft.png";
  static constexpr const char* kAsideName = "draft-set-aside.png";
  static constexpr const char* kNumberKeyword = "velurimDraftOf";

  // `folder` must outlive the draft.
  explicit PictureDraft(DataFolder& folder) : folder_(folder) {}

  // The draft's bytes for `pixels` (width * height, row 0 the bottom row); empty (logged) when
  // the encoding fails or the line-art name cannot be kept in a text chunk.
  static std::vector<uint8_t> Encode(std::span<const Rgba32> pixels, int width, int height,
                                     const std::string& lineArtName, int32_t number);
  // Writes `png` (from Encode) as the draft, atomically. False (logged by the folder) when it
  // could not be written; the older draft, if any, is then kept whole.
  bool Write(std::span<const uint8_t> png);
  bool Exists() const;
  // The draft; nullopt when there is none (`*why` left empty) or when it cannot be used
  // (`*why` says why).
  std::optional<DraftContents> Read(std::string* why) const;
  // Removes the draft; true when none is left.
  bool Remove();
  // Moves the draft aside (kAsideName) with one log line saying `why`, so that the next start
  // does not offer it again.
  void SetAside(const std::string& why);

 private:
  DataFolder& folder_;
};

}  // namespace vel
