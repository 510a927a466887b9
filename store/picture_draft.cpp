/*
 * Turns a colour layer into a tagged PNG, stores it as the single draft file and checks it
 * thoroughly when reading it back. Encode's result goes to Write; later Read returns either a
 * complete draft or a reason, and that reason can be passed to SetAside.
 */
#include "store/picture_draft.h"

#include <charconv>

#include "platform/engine/log.h"
#include "store/saved_pictures.h"

namespace vel {

std::vector<uint8_t> PictureDraft::Encode(std::span<const Rgba32> pixels, int width, int height,
                                          const std::string& lineArtName, int32_t number) {
  std::vector<uint8_t> png = EncodePngRgba(pixels, width, height);
  if (png.empty()) return {};
  png = WithPngText(png, SavedPictures::kLineArtTextKeyword, lineArtName);
  if (!png.empty()) png = WithPngText(png, kNumberKeyword, std::to_string(number));
  if (png.empty()) Log::Error("picture draft: cannot tag the draft with its line art");
  return png;
}

bool PictureDraft::Write(std::span<const uint8_t> png) {
  // Encode returns no bytes when it fails, and refusing them here leaves the older draft in place.
  return !png.empty() && folder_.WriteAtomic(kFileName, png);
}

bool PictureDraft::Exists() const {
  return folder_.Exists(kFileName);
}

// `why` must not be null. Callers tell a missing draft from an unusable one by whether it is still
// empty.
std::optional<DraftContents> PictureDraft::Read(std::string* why) const {
  why->clear();
  if (!folder_.Taken(kFileName)) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes = folder_.Read(kFileName);
  if (!bytes) {
    *why = "it cannot be read";
    return std::nullopt;
  }
  DraftContents draft;
  std::optional<std::string> lineArt = PngText(*bytes, SavedPictures::kLineArtTextKeyword);
  std::optional<std::string> number = PngText(*bytes, kNumberKeyword);
  if (!lineArt || lineArt->empty() || !number) {
    *why = "it does not say which picture it is";
    return std::nullopt;
  }
  int32_t n = -1;
  const char* end = number->data() + number->size();
  const auto [stop, error] = std::from_chars(number->data(), end, n);
  // The whole text must be a number: "12x" stops before the end and "-3" is below 0, so both are
  // refused, while "0" passes as a new picture.
  if (error != std::errc() || stop != end || n < 0) {
    *why = "its picture number is damaged";
    return std::nullopt;
  }
  std::string decodeError;
  std::optional<DecodedImage> image = DecodePng(*bytes, &decodeError);
  if (!image) {
    *why = "its pixels are damaged (" + decodeError + ")";
    return std::nullopt;
  }
  draft.lineArtName = std::move(*lineArt);
  draft.number = n;
  draft.image = std::move(*image);
  // The bytes are moved out last, since the text chunks and the pixels are all read from them
  // above.
  draft.png = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
  return draft;
}

bool PictureDraft::Remove() {
  return folder_.Delete(kFileName);
}

void PictureDraft::SetAside(const std::string& why) {
  Log::Warning("picture draft: the draft is set aside as " + std::string(kAsideName) +
               " and not opened: " + why);
  // The copy is made before the delete, so a stop between the two leaves the draft in place. A
  // draft that cannot be read gets no copy but is still removed.
  if (std::optional<std::vector<uint8_t>> bytes = folder_.Read(kFileName))
    folder_.WriteAtomic(kAsideName, *bytes);
  if (!folder_.Delete(kFileName))
    Log::Error("picture draft: the unusable draft could not be removed");
}

}  // namespace vel
