// The saved-pictures store: numbered PNG files of the colour layer in the data
// folder, described by preference keys.
//
// Format:
//   - "savedImages" (int): the highest picture number issued so far, deleted ones included;
//     absent until the first save. Mirrored in memory by the store's numberOfImagesSaved().
//   - "originalImage" + N (string): the line-art name of picture N (the painting screen's
//     picture when N was first saved), or "deleted" once N was deleted.
//   - FileName(N) == N + ".png" in the data folder: the colour layer alone, PNG encoded, with
//     one tEXt chunk kLineArtTextKeyword = the line-art name (readers that do not know it skip
//     it). Its last-modified time (local time) is the picture's date; My Studio groups by it.
//   - "savedDate" + N (string): that date as the file had it when this store wrote it, with
//     the file's stamp (size and modification time) at that moment: "<seconds> <size> <ns>",
//     in decimal, seconds and ns since 1970 UTC. Set by every save (new or over) with the file's
//     keys, removed by Delete. The date is used only while the file still has the recorded
//     stamp; a file written since by anyone else (a build that writes only the file, an older
//     web build run once more after an update), a record without a stamp (an older build's
//     "<seconds>") or a damaged value take the file's date, which Enumerate then records with
//     the file's stamp. The file's date stays the truth the key copies.
//   Numbers are issued 1, 2, 3, ... and never reused, not even after a deletion.
//
// Where saving could lose or misreport a picture, this store does the sound thing:
//   - A save is reported only once it is durable: the file is written FIRST, atomically
//     (DataFolder::WriteAtomic), then the keys are set and the preference store is written to
//     the disk at once (one small atomic write per save). A failed encode, file write or store
//     write records nothing: the keys are put back as the disk has them, the new file is
//     removed, numberOfImagesSaved() is unchanged, an old file of the same name is
//     untouched. The failure is returned (and logged), never reported as a success. Delete
//     writes the store at once too.
//   - A new number is one past the larger of numberOfImagesSaved() and the stored
//     "savedImages" (a counter below 0 counts as 0), so a counter in memory that was never
//     loaded cannot overwrite a picture; and it skips every number whose name is taken in the
//     folder, so a picture whose record was lost (a kill between the file and the store) is
//     never written over. Such a file is listed again by Enumerate (AdoptOrphans) when its
//     text chunk names its line art; otherwise it is left in place, untouched.
//   - No walk runs over 1..counter: enumeration and numbering walk the folder's files, so a
//     crafted counter (2147483647) costs nothing; missing files give one summary log line.
//   - Overwriting an edited picture needs a live number (1..counter, not "deleted"); anything
//     else is refused and records nothing.
//   - Delete removes the file, then writes the marker (the Part's order); when the file cannot
//     be removed the marker is not written and the picture stays listed.
//   - A live number whose file is missing is left out of Enumerate (logged); Load of a missing
//     or undecodable file fails (logged), so My Studio shows neither.
//
// Each picture may have a thumbnail (ThumbnailCache, thumbnail_cache.h) in the subfolder
// kThumbnailFolder, a cache that is never trusted over the picture: Save of a texture writes
// it, Delete removes it. Thumbnails that an older build kept beside the pictures ("N.thumb" in
// the data folder) are moved into it by Enumerate, once.
//
// All calls are synchronous, on the main thread. The store holds no state of its own beyond
// the two references, the thumbnails' subfolder and the counter in memory
// (numberOfImagesSaved): every call reads the preference store and the folder afresh.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/local_time.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/png_codec.h"
#include "platform/storage/prefs_store.h"

namespace vel {

class Texture;
class ThumbnailCache;

// One live picture as Enumerate lists it.
struct SavedPictureEntry {
  int32_t number = 0;
  LocalDateTime modified;  // the picture's date: when its file was last written, local time
};

// A picture as Load gives it.
struct LoadedPicture {
  int32_t number = 0;
  std::string lineArtName;  // the value of "originalImage" + N
  // The file's bytes, shareable as a PaintRequest's bitesImageLoaded without a copy.
  std::shared_ptr<const std::vector<uint8_t>> png;
  // The bytes decoded (checked to be a PNG): for a thumbnail without a second decode.
  DecodedImage image;
};

// A picture's date as the store keeps it ("savedDate" + N).
struct SavedDate {
  std::time_t seconds = 0;        // since 1970 UTC
  std::optional<FileStamp> file;  // the file's stamp when it was taken; none: not known
};

// Where a save goes: a new picture (a new number is issued) or over saved picture `number`.
struct SaveTarget {
  enum Kind : uint8_t { kNew, kOver };
  Kind kind = kNew;
  int32_t number = 0;  // for kOver

  static SaveTarget NewPicture() { return {}; }
  static SaveTarget Over(int32_t number) { return {kOver, number}; }
};

class SavedPictures {
 public:
  // Both must outlive the store.
  SavedPictures(PrefsStore& prefs, DataFolder& folder);
  ~SavedPictures();
  SavedPictures(const SavedPictures&) = delete;
  SavedPictures& operator=(const SavedPictures&) = delete;

  // Components (uiControl's save, MyStudio, the draft keeper) reach the store through the app
  // context (AppServices::pictures); the app makes one over its PrefsStore and DataFolder,
  // tests over a temporary folder.

  // "7.png" for 7: the file name of picture N in the data folder.
  static std::string FileName(int32_t number);
  // 7 for "7.png"; nullopt for any other name (leading zeros, signs, out of 1..INT32_MAX).
  static std::optional<int32_t> NumberOfFileName(std::string_view name);
  // The tEXt keyword under which a picture file carries its line-art name.
  static constexpr const char* kLineArtTextKeyword = "originalImage";
  // The data folder's subfolder that holds the thumbnails.
  static constexpr const char* kThumbnailFolder = "thumbnails";

  // --- Save (the caller switches painting off first and returns to the gallery after) ---

  // Saves `png` (the colour layer, PNG encoded) to `target`: over saved picture N (SaveOver;
  // the line art is not touched), or as a new picture with `lineArtName` (SaveNew). The number
  // saved under, or nullopt when nothing was saved.
  std::optional<int32_t> Save(std::span<const uint8_t> png, const std::string& lineArtName,
                              SaveTarget target);
  // The same with the colour-layer texture, encoded here. An encode failure saves nothing.
  std::optional<int32_t> Save(const Texture& colourLayer, const std::string& lineArtName,
                              SaveTarget target);

  // A new picture: number = max(numberOfImagesSaved(), stored counter) + 1, moved past
  // numbers whose file exists; writes the file, then "originalImage"+N = lineArtName,
  // "savedDate"+N = the file's date and "savedImages" = N, writes the store, and sets
  // numberOfImagesSaved() = N. On any failure nothing is recorded (the new file is removed)
  // and nullopt returned.
  std::optional<int32_t> SaveNew(std::span<const uint8_t> png, const std::string& lineArtName);
  // Rewrites the file of live picture `number`, then renews its "savedDate" key and writes the
  // store; the counter and the line art are unchanged. False (nothing changed) for a number
  // that is not live, for empty bytes, or when the file's write fails. A store that cannot be
  // written then keeps the old date on the disk (logged); the picture is saved all the same.
  bool SaveOver(int32_t number, std::span<const uint8_t> png);

  // --- Delete (My Studio's Yes to the delete question) ---

  // Removes the file of `number`, then writes "originalImage"+N = "deleted" (and drops
  // "savedDate"+N) and the store. The
  // counter is untouched. False (nothing marked) for a number outside 1..counter, one already
  // deleted, or when the file cannot be removed; false too (logged) when the file went but the
  // store could not be written.
  bool Delete(int32_t number);

  // --- Enumerate and load (My Studio) ---

  // True when "savedImages" exists: some picture has ever been saved.
  bool HasCounter() const;
  // The stored counter; 0 when absent.
  int32_t StoredCount() const;
  // The enumeration: first AdoptOrphans; then when "savedImages" is absent, empty (and
  // the counter in memory untouched); otherwise reads it into numberOfImagesSaved() and lists the
  // live numbers from 1 up to it in ascending order with their dates ("savedDate"+N, else the
  // file's, then recorded), leaving out deleted ones, names that are no plain file, and (with
  // one summary log line) those whose file is missing.
  std::vector<SavedPictureEntry> Enumerate();
  // Lists again the numbered picture files the store does not know (past the counter, or with
  // no line-art key) whose text chunk names a plain line-art name and which decode: sets their
  // keys, raises the counter to the highest and writes the store. Others are left untouched.
  // How many were adopted.
  int AdoptOrphans();

  // True for 1 <= number <= counter whose line-art key is set and not "deleted" (a number
  // without a line art cannot be shown or reopened).
  bool IsLive(int32_t number) const;
  // The line-art name of `number` ("" when the key is absent; "deleted" for a deleted one).
  std::string LineArtName(int32_t number) const;
  // Line-art name, bytes and decoded pixels of live picture `number`; nullopt (logged) when
  // it is not live, or its file is missing or not a decodable PNG.
  std::optional<LoadedPicture> Load(int32_t number) const;

  // The counter in memory: picture numbers issued so far, deleted ones included, as this store
  // last read or raised it (0 until then).
  int32_t numberOfImagesSaved() const { return numberOfImagesSaved_; }

  PrefsStore& prefs() { return prefs_; }
  DataFolder& folder() { return folder_; }
  DataFolder& thumbnailFolder() { return *thumbnails_; }
  // The pictures' thumbnails.
  ThumbnailCache thumbnails();

 private:
  // What the store records of a number: its line-art key (absent numbers have no entry).
  struct Record {
    enum State : uint8_t { kNoLineArt, kLive, kDeleted };
    State state = kNoLineArt;
    bool hasFile = false;            // set by Enumerate's walk: the folder holds the number's name
    std::optional<SavedDate> saved;  // "savedDate" + N, when present and readable
  };
  using Records = std::unordered_map<int32_t, Record>;
  // Every "originalImage" + N key of the store, read in one walk.
  Records ReadRecords() const;
  int AdoptOrphans(const std::vector<FolderEntry>& entries, const Records& records);
  // Moves the thumbnails among `entries` (an older build kept them beside the pictures) into
  // the thumbnails' subfolder, where they are used as they are.
  void MoveOlderThumbnails(const std::vector<FolderEntry>& entries);
  // "savedDate" + N = the date and stamp `file` has now (SetSavedDate).
  void SetSavedDateFromFile(int32_t number, const std::string& file);
  // "savedDate" + N = the date of `stamp` (its modification, in whole seconds) with the stamp;
  // without a stamp that ParseSavedDate would read back (none, before 1970, past the year 9999)
  // the key is removed instead (the file's date is then asked at listing). True when set.
  bool SetSavedDate(int32_t number, const std::optional<FileStamp>& stamp);
  // A stored date: its seconds since 1970, and the stamp of the file it was taken from (none in
  // an older build's value); nullopt for anything else (not digits, out of range).
  static std::optional<SavedDate> ParseSavedDate(std::string_view value);
  // 7 for "7"; nullopt for anything but 1..INT32_MAX without leading zeros or signs.
  static std::optional<int32_t> NumberOfDigits(std::string_view digits);
  // The first number past `issued` whose name is free in the folder; nullopt when none is left.
  std::optional<int32_t> NextFreeNumber(int32_t issued) const;
  static bool IsPlainLineArtName(std::string_view name);

  PrefsStore& prefs_;
  DataFolder& folder_;
  std::unique_ptr<DataFolder> thumbnails_;  // folder_.Subfolder(kThumbnailFolder)
  int32_t numberOfImagesSaved_ = 0;
};

}  // namespace vel
