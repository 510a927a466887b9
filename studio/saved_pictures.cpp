/*
 * Keeps numbered pictures as PNG files in a data folder, with each one's line-art name and the
 * highest number issued in the preferences. Saving and deleting touch the file first and the
 * preferences only once that has succeeded, so a failed file operation leaves the records as they
 * were. A deleted number stays within the counter, with a marker in place of its line-art name,
 * and reads and rewrites check for that marker. The counter is also mirrored in Gamevars, which
 * decides whether a save makes a new picture or rewrites the open one.
 */
#include "studio/saved_pictures.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/log.h"
#include "platform/render/texture.h"
#include "state/gamevars.h"
#include "state/pref_keys.h"

namespace vel {

namespace {
// Not owned: SetInstance only records the pointer, so whoever installs a store must keep it alive
// while it is in use.
SavedPictures* g_instance = nullptr;
}  // namespace

SavedPictures::SavedPictures(PrefsStore& prefs, DataFolder& folder)
    : prefs_(prefs), folder_(folder) {}

SavedPictures::~SavedPictures() {
  // Another store may have been installed since, and that one must stay.
  if (g_instance == this) g_instance = nullptr;
}

SavedPictures& SavedPictures::Instance() {
  assert(g_instance && "no SavedPictures installed: call SavedPictures::SetInstance first");
  return *g_instance;
}

void SavedPictures::SetInstance(SavedPictures* store) {
  g_instance = store;
}

bool SavedPictures::HasInstance() {
  return g_instance != nullptr;
}

std::string SavedPictures::FileName(int32_t number) {
  return std::to_string(number) + ".png";
}

std::optional<int32_t> SavedPictures::Save(std::span<const uint8_t> png,
                                           const std::string& lineArtName) {
  // Rewriting a reopened picture ignores lineArtName: the name recorded when it was first saved
  // stays in force.
  if (Gamevars::isLoadingImage) {
    const int32_t number = Gamevars::currentImageLoaded;
    if (!SaveOver(number, png)) return std::nullopt;
    return number;
  }
  return SaveNew(png, lineArtName);
}

std::optional<int32_t> SavedPictures::Save(const Texture& colourLayer,
                                           const std::string& lineArtName) {
  const std::vector<uint8_t> png = colourLayer.EncodeToPNG();
  if (png.empty()) {
    Log::Error("saved pictures: the colour layer could not be encoded; nothing saved");
    return std::nullopt;
  }
  return Save(png, lineArtName);
}

std::optional<int32_t> SavedPictures::SaveNew(std::span<const uint8_t> png,
                                              const std::string& lineArtName) {
  if (png.empty()) {
    Log::Error("saved pictures: no picture bytes; nothing saved");
    return std::nullopt;
  }
  // One past the larger of the two, so a counter in memory that was never loaded from the
  // store cannot hand out a number that already has a picture.
  const int32_t issued = std::max(Gamevars::numberOfImagesSaved, StoredCount());
  // The top value is refused because adding one to it would overflow.
  if (issued < 0 || issued == INT32_MAX) {
    Log::Error("saved pictures: the picture counter is out of range; nothing saved");
    return std::nullopt;
  }
  // With 0 in memory and 7 in the store, the new picture is number 8.
  const int32_t number = issued + 1;
  // The file first: a write that fails must not leave a number without its picture.
  if (!folder_.WriteAtomic(FileName(number), png)) {
    Log::Error("saved pictures: could not write " + FileName(number) + "; nothing saved");
    return std::nullopt;
  }
  // The name goes in before the counter, since IsLive accepts a number once the counter reaches
  // it.
  prefs_.SetString(prefkeys::OriginalImageKey(number), lineArtName);
  prefs_.SetInt(prefkeys::kSavedImages, number);
  Gamevars::numberOfImagesSaved = number;
  Log::Info("saved pictures: saved new picture " + std::to_string(number) + " (" + lineArtName +
            ")");
  return number;
}

bool SavedPictures::SaveOver(int32_t number, std::span<const uint8_t> png) {
  if (png.empty()) {
    Log::Error("saved pictures: no picture bytes; nothing saved");
    return false;
  }
  // Without this check a deleted number would get a file again while its marker still hid it from
  // the list.
  if (!IsLive(number)) {
    Log::Error("saved pictures: picture " + std::to_string(number) +
               " is not a saved picture; nothing saved");
    return false;
  }
  if (!folder_.WriteAtomic(FileName(number), png)) {
    Log::Error("saved pictures: could not rewrite " + FileName(number) + "; the old one is kept");
    return false;
  }
  Log::Info("saved pictures: saved picture " + std::to_string(number) + " again");
  return true;
}

bool SavedPictures::Delete(int32_t number) {
  if (!IsLive(number)) {
    Log::Warning("saved pictures: picture " + std::to_string(number) +
                 " is not a saved picture; nothing deleted");
    return false;
  }
  // When the file cannot be removed the marker is not written, so the picture stays listed and can
  // be deleted later.
  if (!folder_.Delete(FileName(number))) {
    Log::Error("saved pictures: could not remove " + FileName(number) + "; picture kept");
    return false;
  }
  // The counter is not lowered: after deleting 3 of 5, pictures 4 and 5 are still within range and
  // the next new one is 6.
  prefs_.SetString(prefkeys::OriginalImageKey(number), prefkeys::kDeletedMarker);
  Log::Info("saved pictures: deleted picture " + std::to_string(number));
  return true;
}

bool SavedPictures::HasCounter() const {
  return prefs_.HasKey(prefkeys::kSavedImages);
}

int32_t SavedPictures::StoredCount() const {
  if (!HasCounter()) return 0;
  return prefs_.GetInt(prefkeys::kSavedImages, 0);
}

std::vector<SavedPictureEntry> SavedPictures::Enumerate() {
  std::vector<SavedPictureEntry> out;
  if (!HasCounter()) return out;
  // Listing also refreshes the counter in memory, which the loop below uses as its bound.
  Gamevars::numberOfImagesSaved = StoredCount();
  for (int32_t n = 1; n >= 1 && n <= Gamevars::numberOfImagesSaved; ++n) {
    if (LineArtName(n) == prefkeys::kDeletedMarker) continue;
    std::optional<LocalDateTime> modified = folder_.LastModified(FileName(n));
    if (!modified) {
      Log::Warning("saved pictures: picture " + std::to_string(n) + " has no file; left out");
      continue;
    }
    // Entries come out in ascending number order, whatever their dates; MyStudio reverses each
    // month's numbers to put the highest first.
    out.push_back({n, *modified});
  }
  return out;
}

bool SavedPictures::IsLive(int32_t number) const {
  // Looks at the preferences alone, so a live number may still lack its file; Load and Enumerate
  // each handle that case themselves.
  return number >= 1 && number <= StoredCount() && LineArtName(number) != prefkeys::kDeletedMarker;
}

std::string SavedPictures::LineArtName(int32_t number) const {
  return prefs_.GetString(prefkeys::OriginalImageKey(number));
}

std::optional<LoadedPicture> SavedPictures::Load(int32_t number) const {
  if (!IsLive(number)) {
    Log::Warning("saved pictures: picture " + std::to_string(number) + " is not a saved picture");
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> bytes = folder_.Read(FileName(number));
  if (!bytes) {
    Log::Warning("saved pictures: picture " + std::to_string(number) + " has no file");
    return std::nullopt;
  }
  std::string error;
  std::optional<DecodedImage> image = DecodePng(*bytes, &error);
  if (!image) {
    Log::Warning("saved pictures: " + FileName(number) + " is not a readable picture: " + error);
    return std::nullopt;
  }
  LoadedPicture loaded;
  loaded.number = number;
  loaded.lineArtName = LineArtName(number);
  // The bytes are moved only after DecodePng has read them. They stay in their encoded form,
  // shared and read-only, so a reopened picture can be passed along without copying them.
  loaded.png = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
  loaded.image = std::move(*image);
  return loaded;
}

}  // namespace vel
