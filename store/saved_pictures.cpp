#include "store/saved_pictures.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <set>
#include <utility>

#include "platform/engine/log.h"
#include "platform/render/texture.h"
#include "session/pref_keys.h"
#include "store/thumbnail_cache.h"

namespace vel {

SavedPictures::SavedPictures(PrefsStore& prefs, DataFolder& folder)
    : prefs_(prefs), folder_(folder), thumbnails_(folder.Subfolder(kThumbnailFolder)) {
  assert(thumbnails_ && "the thumbnail folder's name is a valid name");
}

ThumbnailCache SavedPictures::thumbnails() {
  return ThumbnailCache(folder_, *thumbnails_);
}

SavedPictures::~SavedPictures() = default;

std::string SavedPictures::FileName(int32_t number) {
  return std::to_string(number) + ".png";
}

std::optional<int32_t> SavedPictures::Save(std::span<const uint8_t> png,
                                           const std::string& lineArtName, SaveTarget target) {
  if (target.kind == SaveTarget::kOver) {
    if (!SaveOver(target.number, png)) return std::nullopt;
    return target.number;
  }
  return SaveNew(png, lineArtName);
}

std::optional<int32_t> SavedPictures::Save(const Texture& colourLayer,
                                           const std::string& lineArtName, SaveTarget target) {
  const std::vector<uint8_t> png = colourLayer.EncodeToPNG();
  if (png.empty()) {
    Log::Error("saved pictures: the colour layer could not be encoded; nothing saved");
    return std::nullopt;
  }
  const std::optional<int32_t> number = Save(png, lineArtName, target);
  // The thumbnail from the pixels at hand, so My Studio need not decode the picture.
  if (number)
    thumbnails().WriteFor(*number, {colourLayer.data(), colourLayer.pixelCount()},
                          colourLayer.width(), colourLayer.height());
  return number;
}

std::optional<int32_t> SavedPictures::SaveNew(std::span<const uint8_t> png,
                                              const std::string& lineArtName) {
  if (png.empty()) {
    Log::Error("saved pictures: no picture bytes; nothing saved");
    return std::nullopt;
  }
  // One past the larger of the two, so a counter in memory that was never loaded from the
  // store cannot hand out a number that already has a picture; then past every number whose
  // file is there (a picture the store lost must not be written over).
  const int32_t issued = std::max({numberOfImagesSaved_, StoredCount(), 0});
  const std::optional<int32_t> free = NextFreeNumber(issued);
  if (!free) {
    Log::Error("saved pictures: no picture number is left after " + std::to_string(issued) +
               "; nothing saved");
    return std::nullopt;
  }
  const int32_t number = *free;
  const std::string file = FileName(number);
  // The line-art name travels inside the file, so a picture whose keys were lost can be
  // listed again (AdoptOrphans).
  std::vector<uint8_t> tagged = WithPngText(png, kLineArtTextKeyword, lineArtName);
  const std::span<const uint8_t> bytes = tagged.empty() ? png : std::span<const uint8_t>(tagged);
  // The file first: a write that fails must not leave a number without its picture.
  if (!folder_.WriteAtomic(file, bytes)) {
    Log::Error("saved pictures: could not write " + file + "; nothing saved");
    return std::nullopt;
  }
  // Then the keys, and the store to the disk at once: the save is done only when both are.
  // Each string key as it was, to put back when the store cannot be written.
  struct StringKey {
    std::string key;
    bool had;
    std::string value;
  };
  auto keep = [&](std::string key) {
    const bool had = prefs_.HasKey(key);
    std::string value = had ? prefs_.GetString(key) : std::string();
    return StringKey{std::move(key), had, std::move(value)};
  };
  const StringKey oldLine = keep(prefkeys::OriginalImageKey(number));
  const StringKey oldDate = keep(prefkeys::SavedDateKey(number));
  const bool hadCounter = prefs_.HasKey(prefkeys::kSavedImages);
  const int32_t oldCounter = prefs_.GetInt(prefkeys::kSavedImages, 0);
  prefs_.SetString(oldLine.key, lineArtName);
  SetSavedDateFromFile(number, file);
  prefs_.SetInt(prefkeys::kSavedImages, number);
  if (!prefs_.Save()) {
    // Put memory back as the disk has it and take the new file away: nothing recorded.
    for (const StringKey* old : {&oldLine, &oldDate}) {
      if (old->had) {
        prefs_.SetString(old->key, old->value);
      } else {
        prefs_.DeleteKey(old->key);
      }
    }
    if (hadCounter) {
      prefs_.SetInt(prefkeys::kSavedImages, oldCounter);
    } else {
      prefs_.DeleteKey(prefkeys::kSavedImages);
    }
    folder_.Delete(file);
    Log::Error("saved pictures: the store could not be written; " + file +
               " removed and nothing saved");
    return std::nullopt;
  }
  numberOfImagesSaved_ = number;
  Log::Info("saved pictures: saved new picture " + std::to_string(number) + " (" + lineArtName +
            ")");
  return number;
}

std::optional<int32_t> SavedPictures::NextFreeNumber(int32_t issued) const {
  std::set<int32_t> taken;
  for (const std::string& name : folder_.Names()) {
    if (std::optional<int32_t> n = NumberOfFileName(name); n && *n > issued) taken.insert(*n);
  }
  // A number past the counter that has a line-art key was issued once (by a store that was
  // damaged or written by hand since): it is not issued again either.
  const std::string prefix = prefkeys::kOriginalImagePrefix;
  for (const std::string& key : prefs_.KeysWithPrefix(prefix)) {
    const std::optional<int32_t> n = NumberOfFileName(key.substr(prefix.size()) + ".png");
    if (n && *n > issued) taken.insert(*n);
  }
  // The walk is bounded by the files in the folder and the keys in the store.
  int64_t candidate = static_cast<int64_t>(issued) + 1;
  for (auto it = taken.begin(); it != taken.end() && *it == candidate; ++it) ++candidate;
  if (candidate > INT32_MAX) return std::nullopt;
  const int32_t number = static_cast<int32_t>(candidate);
  // A name that is there but is no plain picture (a folder, a link) is not written over.
  if (folder_.Taken(FileName(number))) return std::nullopt;
  return number;
}

std::optional<int32_t> SavedPictures::NumberOfFileName(std::string_view name) {
  constexpr std::string_view kSuffix = ".png";
  if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix)
    return std::nullopt;
  return NumberOfDigits(name.substr(0, name.size() - kSuffix.size()));
}

bool SavedPictures::SaveOver(int32_t number, std::span<const uint8_t> png) {
  if (png.empty()) {
    Log::Error("saved pictures: no picture bytes; nothing saved");
    return false;
  }
  if (!IsLive(number)) {
    Log::Error("saved pictures: picture " + std::to_string(number) +
               " is not a saved picture; nothing saved");
    return false;
  }
  std::vector<uint8_t> tagged = WithPngText(png, kLineArtTextKeyword, LineArtName(number));
  const std::span<const uint8_t> bytes = tagged.empty() ? png : std::span<const uint8_t>(tagged);
  if (!folder_.WriteAtomic(FileName(number), bytes)) {
    Log::Error("saved pictures: could not rewrite " + FileName(number) + "; the old one is kept");
    return false;
  }
  // The picture is saved; its date follows. A stop between the two leaves the old date (the
  // picture listed in the month it was saved before), never a picture lost.
  SetSavedDateFromFile(number, FileName(number));
  if (!prefs_.Save()) {
    Log::Warning("saved pictures: saved picture " + std::to_string(number) +
                 " again, but the store could not be written: its new date is not kept");
    return true;
  }
  Log::Info("saved pictures: saved picture " + std::to_string(number) + " again");
  return true;
}

void SavedPictures::SetSavedDateFromFile(int32_t number, const std::string& file) {
  SetSavedDate(number, folder_.Stamp(file));
}

bool SavedPictures::SetSavedDate(int32_t number, const std::optional<FileStamp>& stamp) {
  const std::string key = prefkeys::SavedDateKey(number);
  // No stamp, or one that would not read back (before 1970, set by hand): the key goes, and the
  // picture is listed under its file's date, asked then.
  const std::string value =
      stamp ? std::to_string(stamp->modifiedNs >= 0 ? stamp->modifiedNs / 1'000'000'000 : -1) +
                  " " + std::to_string(stamp->size) + " " + std::to_string(stamp->modifiedNs)
            : std::string();
  if (!stamp || !ParseSavedDate(value)) {
    prefs_.DeleteKey(key);
    return false;
  }
  prefs_.SetString(key, value);
  return true;
}

std::optional<SavedDate> SavedPictures::ParseSavedDate(std::string_view value) {
  // Up to the end of the year 9999: beyond it is damage, and the conversion to a calendar
  // date must not overflow.
  constexpr int64_t kLast = 253402300799;
  // One decimal field, up to the next space or the end; false for anything else.
  auto field = [&value](auto& out) {
    const size_t space = value.find(' ');
    const std::string_view digits = value.substr(0, space);
    if (digits.empty() || digits.front() == '-' || digits.front() == '+') return false;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, out);
    if (error != std::errc() || stop != end) return false;
    value = space == std::string_view::npos ? std::string_view() : value.substr(space + 1);
    return true;
  };
  int64_t seconds = 0;
  if (!field(seconds) || seconds > kLast) return std::nullopt;
  SavedDate date{static_cast<std::time_t>(seconds), std::nullopt};
  if (value.empty()) return date;  // an older build's value: the date alone
  FileStamp stamp;
  if (!field(stamp.size) || !field(stamp.modifiedNs) || !value.empty()) return std::nullopt;
  date.file = stamp;
  return date;
}

bool SavedPictures::Delete(int32_t number) {
  if (!IsLive(number)) {
    Log::Warning("saved pictures: picture " + std::to_string(number) +
                 " is not a saved picture; nothing deleted");
    return false;
  }
  if (!folder_.Delete(FileName(number))) {
    Log::Error("saved pictures: could not remove " + FileName(number) + "; picture kept");
    return false;
  }
  prefs_.SetString(prefkeys::OriginalImageKey(number), prefkeys::kDeletedMarker);
  prefs_.DeleteKey(prefkeys::SavedDateKey(number));
  // The thumbnail goes with its picture, whether or not the store is written below.
  thumbnails().Remove(number);
  if (!prefs_.Save()) {
    // The file is gone; the number stays out of My Studio either way (a live number without
    // its file is not listed) and the marker is written by the next save that succeeds.
    Log::Error("saved pictures: deleted picture " + std::to_string(number) +
               " but the store could not be written");
    return false;
  }
  Log::Info("saved pictures: deleted picture " + std::to_string(number));
  return true;
}

bool SavedPictures::HasCounter() const {
  return prefs_.HasKey(prefkeys::kSavedImages);
}

int32_t SavedPictures::StoredCount() const {
  if (!HasCounter()) return 0;
  // A counter below 0 can only be damage; no number below 1 is ever issued.
  return std::max(prefs_.GetInt(prefkeys::kSavedImages, 0), 0);
}

std::optional<int32_t> SavedPictures::NumberOfDigits(std::string_view digits) {
  if (digits.empty() || digits.size() > 10 || digits.front() == '0') return std::nullopt;
  int64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(n);
}

SavedPictures::Records SavedPictures::ReadRecords() const {
  Records records;
  const std::string_view prefix = prefkeys::kOriginalImagePrefix;
  prefs_.ForEachWithPrefix(prefix, [&](std::string_view key, std::string_view lineArt) {
    if (std::optional<int32_t> n = NumberOfDigits(key.substr(prefix.size())))
      records[*n].state = lineArt.empty()                       ? Record::kNoLineArt
                          : lineArt == prefkeys::kDeletedMarker ? Record::kDeleted
                                                                : Record::kLive;
  });
  // Dates belong to records: one without a line-art key is not listed whatever its date.
  const std::string_view datePrefix = prefkeys::kSavedDatePrefix;
  prefs_.ForEachWithPrefix(datePrefix, [&](std::string_view key, std::string_view date) {
    if (std::optional<int32_t> n = NumberOfDigits(key.substr(datePrefix.size())))
      if (auto record = records.find(*n); record != records.end())
        record->second.saved = ParseSavedDate(date);
  });
  return records;
}

std::vector<SavedPictureEntry> SavedPictures::Enumerate() {
  std::vector<SavedPictureEntry> out;
  // The folder is listed once (with each entry's type) and the keys read once, for the orphans
  // and for the walk: with a thousand pictures a look-up per number (a key built, a string
  // copied) or a system call per file costs more than the listing itself.
  const std::vector<FolderEntry> entries = folder_.Entries();
  MoveOlderThumbnails(entries);
  Records records = ReadRecords();
  if (AdoptOrphans(entries, records) > 0) records = ReadRecords();
  if (!HasCounter()) return out;
  const int32_t counter = StoredCount();
  numberOfImagesSaved_ = counter;
  // Only numbers whose file is in the folder can be listed: the walk is over the folder's
  // files, never over 1..counter, whatever the counter says.
  struct Listed {
    int32_t number;
    const Record* record;  // records is not changed below: its nodes stay where they are
    const std::string* name;
    bool operator<(const Listed& other) const { return number < other.number; }
  };
  std::vector<Listed> files;
  for (const FolderEntry& entry : entries) {
    const std::optional<int32_t> n = NumberOfFileName(entry.name);
    if (!n || *n > counter) continue;
    auto record = records.find(*n);
    if (record == records.end()) continue;
    record->second.hasFile = true;
    // Deleted, not a plain file (a link, a folder), or a file whose line art is not known (it
    // was not adopted): not listed.
    if (record->second.state == Record::kLive && entry.regularFile)
      files.push_back({*n, &record->second, &entry.name});
  }
  std::sort(files.begin(), files.end());
  // Each date as the store keeps it, while the file still has the stamp recorded with it.
  // Otherwise (the file written since without its record: by a build that writes only the
  // file; a record without a stamp or none at all; a damaged value) the file's date, recorded
  // now with its stamp.
  std::vector<std::string> names;
  names.reserve(files.size());
  for (const Listed& file : files) names.push_back(*file.name);
  const std::vector<std::optional<FileStamp>> stamps = folder_.StampEach(names);
  std::vector<std::optional<std::time_t>> dates(files.size());
  int recorded = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::optional<FileStamp>& stamp = stamps[i];
    if (!stamp) continue;  // gone since the listing: not listed
    const std::optional<SavedDate>& saved = files[i].record->saved;
    if (saved && saved->file == stamp) {
      dates[i] = saved->seconds;
      continue;
    }
    dates[i] = static_cast<std::time_t>(stamp->modifiedNs / 1'000'000'000);
    if (!folder_.readOnly() && SetSavedDate(files[i].number, stamp)) ++recorded;
  }
  if (recorded > 0) {
    const bool saved = prefs_.Save();
    Log::Info("saved pictures: recorded the dates of " + std::to_string(recorded) +
              " picture(s) from their files" +
              (saved ? "" : " (the store could not be written; read again next time)"));
  }
  out.reserve(files.size());
  for (size_t i = 0; i < files.size(); ++i)
    if (dates[i]) out.push_back({files[i].number, ToLocalDateTime(*dates[i])});
  // Live numbers the store lists whose file is gone: one summary line.
  size_t missing = 0;
  int32_t firstMissing = 0;
  for (const auto& [n, record] : records) {
    if (n > counter || record.hasFile || record.state == Record::kDeleted) continue;
    if (missing++ == 0 || n < firstMissing) firstMissing = n;
  }
  if (missing > 0) {
    Log::Warning("saved pictures: " + std::to_string(missing) +
                 " listed picture(s) have no file (the first is " + std::to_string(firstMissing) +
                 "); left out");
  }
  return out;
}

void SavedPictures::MoveOlderThumbnails(const std::vector<FolderEntry>& entries) {
  constexpr std::string_view kSuffix = ".thumb";
  std::vector<std::string> older;
  for (const FolderEntry& entry : entries) {
    const std::string_view name = entry.name;
    if (entry.regularFile && name.size() > kSuffix.size() &&
        name.substr(name.size() - kSuffix.size()) == kSuffix)
      older.push_back(entry.name);
  }
  if (older.empty() || folder_.readOnly()) return;
  const int moved = folder_.MoveEachTo(older, *thumbnails_);
  Log::Info("saved pictures: moved " + std::to_string(moved) + " of " +
            std::to_string(older.size()) + " thumbnail(s) into " + kThumbnailFolder);
}

int SavedPictures::AdoptOrphans() {
  return AdoptOrphans(folder_.Entries(), ReadRecords());
}

int SavedPictures::AdoptOrphans(const std::vector<FolderEntry>& entries, const Records& records) {
  const int32_t counter = StoredCount();
  std::vector<int32_t> orphans;
  for (const FolderEntry& entry : entries) {
    // Only a plain file can be a picture (Read refuses anything else).
    if (!entry.regularFile) continue;
    const std::optional<int32_t> n = NumberOfFileName(entry.name);
    if (!n) continue;
    // A number past the counter, or one the store has no key for, is a picture whose record
    // was lost (a crash between the file and the store, an older store).
    if (*n > counter || !records.count(*n)) orphans.push_back(*n);
  }
  if (orphans.empty()) return 0;
  std::sort(orphans.begin(), orphans.end());
  int adopted = 0;
  int32_t highest = counter;
  // Files that cannot be listed are summed up in one line: a folder can hold thousands.
  int unreadable = 0;
  std::string first_unreadable;
  for (int32_t n : orphans) {
    std::string why;
    std::optional<std::vector<uint8_t>> bytes =
        folder_.Read(FileName(n), DataFolder::kReadPictureLimit, &why);
    std::optional<std::string> lineArt =
        bytes ? PngText(*bytes, kLineArtTextKeyword) : std::nullopt;
    if (!lineArt || !IsPlainLineArtName(*lineArt) || !DecodePng(*bytes, &why)) {
      if (++unreadable == 1) first_unreadable = FileName(n) + (why.empty() ? "" : " (" + why + ")");
      continue;
    }
    prefs_.SetString(prefkeys::OriginalImageKey(n), *lineArt);
    SetSavedDateFromFile(n, FileName(n));
    highest = std::max(highest, n);
    ++adopted;
  }
  if (unreadable > 0) {
    Log::Warning("saved pictures: " + std::to_string(unreadable) +
                 " file(s) with a picture's name are not listed and name no line art; left in "
                 "place (the first: " +
                 first_unreadable + ")");
  }
  if (adopted == 0) return 0;
  if (highest > counter || !HasCounter()) prefs_.SetInt(prefkeys::kSavedImages, highest);
  const bool saved = prefs_.Save();
  Log::Warning("saved pictures: listed " + std::to_string(adopted) +
               " picture(s) again that the store had lost" +
               (saved ? "" : " (the store could not be written; tried again next time)"));
  return adopted;
}

bool SavedPictures::IsPlainLineArtName(std::string_view name) {
  if (name.empty() || name.size() > 100 || name == prefkeys::kDeletedMarker) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

bool SavedPictures::IsLive(int32_t number) const {
  if (number < 1 || number > StoredCount()) return false;
  const std::string lineArt = LineArtName(number);
  return !lineArt.empty() && lineArt != prefkeys::kDeletedMarker;
}

std::string SavedPictures::LineArtName(int32_t number) const {
  return prefs_.GetString(prefkeys::OriginalImageKey(number));
}

std::optional<LoadedPicture> SavedPictures::Load(int32_t number) const {
  if (!IsLive(number)) {
    Log::Warning("saved pictures: picture " + std::to_string(number) + " is not a saved picture");
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> bytes =
      folder_.Read(FileName(number), DataFolder::kReadPictureLimit);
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
  loaded.png = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
  loaded.image = std::move(*image);
  return loaded;
}

}  // namespace vel
