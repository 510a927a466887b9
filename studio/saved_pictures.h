// The saved-pictures store: numbered PNG files of the colour layer in the data
// folder, described by preference keys.
//
// Format:
//   - "savedImages" (int): the highest picture number issued so far, deleted ones included;
//     absent until the first save. Mirrored in memory by Gamevars::numberOfImagesSaved.
//   - "originalImage" + N (string): the line-art name of picture N (Gamevars::
//     currentSelectedImage when N was first saved), or "deleted" once N was deleted.
//   - FileName(N) == N + ".png" in the data folder: the colour layer alone, PNG encoded. Its
//     last-modified time (local time) is the picture's date; My Studio groups by it.
//   Numbers are issued 1, 2, 3, ... and never reused, not even after a deletion.
//
// Where saving could lose or misreport a picture, this store does the sound thing:
//   - The file is written FIRST, atomically (DataFolder::WriteAtomic), and the keys only after
//     it succeeded. A failed encode or write records nothing:
//     no line-art key, no counter raise, Gamevars::numberOfImagesSaved unchanged, an old file
//     of the same name untouched. The failure is returned (and logged), never reported as a
//     success.
//   - A new number is one past the larger of Gamevars::numberOfImagesSaved and the stored
//     "savedImages", so a counter in memory that was never loaded cannot overwrite a picture.
//   - Overwriting an edited picture needs a live number (1..counter, not "deleted"); anything
//     else is refused and records nothing.
//   - Delete removes the file, then writes the marker (the Part's order); when the file cannot
//     be removed the marker is not written and the picture stays listed.
//   - A live number whose file is missing is left out of Enumerate (logged); Load of a missing
//     or undecodable file fails (logged), so My Studio shows neither.
//
// All calls are synchronous, on the main thread. The store holds no state of its own beyond
// the two references: every call reads the preference store and the folder afresh.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/services/local_time.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/png_codec.h"
#include "platform/storage/prefs_store.h"

namespace vel {

class Texture;

// One live picture as Enumerate lists it.
struct SavedPictureEntry {
  int32_t number = 0;
  LocalDateTime modified;  // the file's last-modified time, local time
};

// A picture as Load gives it.
struct LoadedPicture {
  int32_t number = 0;
  std::string lineArtName;  // the value of "originalImage" + N
  // The file's bytes, shareable as Gamevars::bitesImageLoaded without a copy.
  std::shared_ptr<const std::vector<uint8_t>> png;
  // The bytes decoded (checked to be a PNG): for a thumbnail without a second decode.
  DecodedImage image;
};

class SavedPictures {
 public:
  // Both must outlive the store.
  SavedPictures(PrefsStore& prefs, DataFolder& folder);
  ~SavedPictures();
  SavedPictures(const SavedPictures&) = delete;
  SavedPictures& operator=(const SavedPictures&) = delete;

  // The store the app installed; asserts that there is one. Components (uiControl's save,
  // MyStudio) reach the store through it; the app installs one over its PrefsStore and
  // DataFolder, tests over a temporary folder.
  static SavedPictures& Instance();
  // Installs `store` as the process-wide one (nullptr uninstalls). A store destroyed while
  // installed uninstalls itself.
  static void SetInstance(SavedPictures* store);
  static bool HasInstance();

  // "7.png" for 7: the file name of picture N in the data folder.
  static std::string FileName(int32_t number);

  // --- Save (the caller switches painting off first and returns to the gallery after) ---

  // Saves `png` (the colour layer, PNG encoded) as the app state says: when
  // Gamevars::isLoadingImage is true, over Gamevars::currentImageLoaded (SaveOver; the
  // line art is not touched); otherwise as a new picture with `lineArtName` (SaveNew; the
  // caller passes Gamevars::currentSelectedImage). The number saved under, or nullopt when
  // nothing was saved.
  std::optional<int32_t> Save(std::span<const uint8_t> png, const std::string& lineArtName);
  // The same with the colour-layer texture, encoded here. An encode failure saves nothing.
  std::optional<int32_t> Save(const Texture& colourLayer, const std::string& lineArtName);

  // A new picture: number = max(Gamevars::numberOfImagesSaved, stored counter) + 1; writes
  // the file, then "originalImage"+N = lineArtName, then "savedImages" = N, and sets
  // Gamevars::numberOfImagesSaved = N. On failure nothing is recorded and nullopt returned.
  std::optional<int32_t> SaveNew(std::span<const uint8_t> png, const std::string& lineArtName);
  // Rewrites the file of live picture `number` (renewing its date). No key is written and the
  // counter is unchanged. False (nothing changed) for a number that is not live, for empty
  // bytes, or when the write fails.
  bool SaveOver(int32_t number, std::span<const uint8_t> png);

  // --- Delete (My Studio's Yes to the delete question) ---

  // Removes the file of `number`, then writes "originalImage"+N = "deleted". The counter is
  // untouched. False (nothing marked) for a number outside 1..counter, one already deleted,
  // or when the file cannot be removed.
  bool Delete(int32_t number);

  // --- Enumerate and load (My Studio) ---

  // True when "savedImages" exists: some picture has ever been saved.
  bool HasCounter() const;
  // The stored counter; 0 when absent.
  int32_t StoredCount() const;
  // The enumeration: when "savedImages" is absent, empty (and Gamevars untouched);
  // otherwise reads it into Gamevars::numberOfImagesSaved and lists the live numbers from 1
  // up to it in ascending order with their files' dates, leaving out deleted ones and
  // (with a log line) those whose file is missing.
  std::vector<SavedPictureEntry> Enumerate();

  // True for 1 <= number <= counter whose line-art key is not "deleted".
  bool IsLive(int32_t number) const;
  // The line-art name of `number` ("" when the key is absent; "deleted" for a deleted one).
  std::string LineArtName(int32_t number) const;
  // Line-art name, bytes and decoded pixels of live picture `number`; nullopt (logged) when
  // it is not live, or its file is missing or not a decodable PNG.
  std::optional<LoadedPicture> Load(int32_t number) const;

  PrefsStore& prefs() { return prefs_; }
  DataFolder& folder() { return folder_; }

 private:
  PrefsStore& prefs_;
  DataFolder& folder_;
};

}  // namespace vel
