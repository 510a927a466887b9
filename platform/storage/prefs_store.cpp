/*
 * Keeps the values in a sorted map in memory and carries them to and from a checksummed binary
 * file. Construction runs Load, which puts the main file, and where needed the backup, through
 * ReadPrefsFile and Parse. Setters and deletes change only the map and raise dirty_. Save turns
 * the map into bytes with Serialize, stores the previous good bytes as the backup and then writes
 * the main file. last_good_, backup_is_last_good_ and dirty_ link Load to Save and have to be
 * updated together.
 */
#include "platform/storage/prefs_store.h"

#include <array>
#include <cassert>
#include <cstdio>
#include <limits>

#include "platform/engine/log.h"
#include "platform/storage/crc32.h"

namespace vel {
namespace {

// GetInt and SetInt speak int while the map and the file hold int32_t; equal sizes mean the casts
// between them lose nothing.
static_assert(sizeof(int) == sizeof(int32_t), "stored integers are 32-bit");

constexpr std::string_view kMagic = "velurim-prefs 1\n";
constexpr uint8_t kTypeInt = 'i';
constexpr uint8_t kTypeString = 's';
// 16 + 4 + 4 = 24 bytes, exactly the size of a store with no records.
constexpr size_t kMinFileBytes = kMagic.size() + 4 + 4;  // magic, count, checksum
// The shortest record has an empty key and either an int or an empty string: 9 bytes. Parse uses
// this to bound the record count.
constexpr size_t kMinRecordBytes = 1 + 4 + 4;            // type, key length, int or length

// Lowest byte first whatever the machine's own order: 300 (0x12C) becomes 2C 01 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutBytes(std::vector<uint8_t>& out, std::string_view s) {
  PutU32(out, static_cast<uint32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// A bounds-checked cursor over the bytes between the magic and the checksum.
class Reader {
 public:
  // Holds a bare pointer and copies nothing, so the bytes have to outlive the reader.
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t remaining() const { return size_ - pos_; }
  bool U8(uint8_t* v) {
    if (remaining() < 1) return false;
    *v = data_[pos_++];
    return true;
  }
  bool U32(uint32_t* v) {
    if (remaining() < 4) return false;
    *v = 0;
    // The cast comes before the shift because a plain uint8_t would be promoted to int, where a
    // high byte shifted by 24 can reach the sign bit.
    for (int i = 0; i < 4; ++i) *v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return true;
  }
  // A length-prefixed byte string; the length is checked against what is left before any copy.
  bool Bytes(std::string* s) {
    uint32_t n;
    // When the length is too large the cursor has already moved past the prefix, so a failed read
    // can't be retried; Parse gives up at the first failure.
    if (!U32(&n) || n > remaining()) return false;
    s->assign(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Key text fit for a log line, cut at 64 bytes.
std::string Shown(std::string_view key) {
  return EscapedForLog(key, 64);
}

// The outcome of reading one store file.
struct PrefsFile {
  enum class State { kMissing, kGood, kDamaged } state = State::kMissing;
  std::string problem;  // why it is damaged
  std::vector<uint8_t> bytes;
  std::map<std::string, std::variant<int32_t, std::string>, std::less<>> values;
};

PrefsFile Damaged(std::string problem) {
  PrefsFile f;
  f.state = PrefsFile::State::kDamaged;
  f.problem = std::move(problem);
  return f;
}

// A missing file comes back in the default state kMissing, which Load treats differently from
// kDamaged. The size is checked before the read so that an oversized file is reported with its
// size and never loaded.
PrefsFile ReadPrefsFile(const DataFolder& folder, std::string_view name) {
  const std::optional<uint64_t> size = folder.Size(name);
  if (!size) return {};
  if (*size > PrefsStore::kMaxFileBytes) {
    return Damaged("it is " + std::to_string(*size) + " bytes, over the limit");
  }
  std::optional<std::vector<uint8_t>> bytes = folder.Read(name, PrefsStore::kMaxFileBytes);
  if (!bytes) return Damaged("it cannot be read");
  std::string problem;
  std::optional<PrefsStore::Map> values = PrefsStore::Parse(*bytes, &problem);
  if (!values) return Damaged(std::move(problem));
  PrefsFile file;
  file.state = PrefsFile::State::kGood;
  file.values = std::move(*values);
  // Parse copied keys and strings out of the buffer, so the raw bytes can be handed on too; they
  // become last_good_ and later the backup.
  file.bytes = std::move(*bytes);
  return file;
}

}  // namespace

// `problem` must not be null: every failure writes to it, and success leaves it alone. The checks
// run from cheap to detailed, and each one makes the next safe to do.
std::optional<PrefsStore::Map> PrefsStore::Parse(std::span<const uint8_t> b, std::string* problem) {
  auto damaged = [&](const char* why) -> std::optional<Map> {
    *problem = why;
    return std::nullopt;
  };
  if (b.size() > kMaxFileBytes) return damaged("it grew over the limit");
  if (b.size() < kMinFileBytes) return damaged("it is truncated");
  if (std::string_view(reinterpret_cast<const char*>(b.data()), kMagic.size()) != kMagic) {
    return damaged("it is not a preference file of this version");
  }
  // The minimum size checked above keeps this subtraction, and the one that sizes the record
  // reader, from wrapping below zero.
  const size_t body_end = b.size() - 4;
  Reader crc_reader(b.data() + body_end, 4);
  uint32_t stored_crc = 0;
  crc_reader.U32(&stored_crc);
  // A matching checksum shows only that the bytes are as they were written, so the lengths and
  // types below are still checked one by one.
  if (Crc32(b.data(), body_end) != stored_crc) return damaged("its checksum does not match");

  Map values;
  Reader r(b.data() + kMagic.size(), body_end - kMagic.size());
  uint32_t count = 0;
  // Can't fail: at least 24 bytes in the file leave at least 4 between magic and checksum.
  r.U32(&count);
  // Dividing avoids the overflow that count * kMinRecordBytes could hit. With 20 bytes left, 20 /
  // 9 = 2, so a count of 3 is refused before the loop starts.
  if (count > r.remaining() / kMinRecordBytes) return damaged("its record count is too large");
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t type = 0;
    std::string key;
    if (!r.U8(&type) || !r.Bytes(&key)) return damaged("a record runs past its end");
    Value value;
    if (type == kTypeInt) {
      uint32_t v;
      if (!r.U32(&v)) return damaged("a record runs past its end");
      // Restores the sign: -1 is stored as FF FF FF FF and reads back as -1.
      value = static_cast<int32_t>(v);
    } else if (type == kTypeString) {
      std::string s;
      if (!r.Bytes(&s)) return damaged("a record runs past its end");
      value = std::move(s);
    } else {
      return damaged("a record has an unknown type");
    }
    // emplace keeps the first entry and reports false for a repeated key, so a duplicate fails the
    // whole file instead of silently picking one value.
    if (!values.emplace(std::move(key), std::move(value)).second) {
      return damaged("a key appears twice");
    }
  }
  if (r.remaining() != 0) return damaged("bytes follow the last record");
  return values;
}

// Map order fixes the record order, so equal maps give identical bytes.
std::vector<uint8_t> PrefsStore::Serialize(const Map& values) {
  std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
  PutU32(out, static_cast<uint32_t>(values.size()));
  for (const auto& [key, value] : values) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      out.push_back(kTypeInt);
      PutBytes(out, key);
      PutU32(out, static_cast<uint32_t>(*i));
    } else {
      out.push_back(kTypeString);
      PutBytes(out, key);
      PutBytes(out, std::get<std::string>(value));
    }
  }
  // The checksum is computed before PutU32 appends anything, so it covers the magic, count and
  // records but not itself, matching body_end in Parse.
  PutU32(out, Crc32(out.data(), out.size()));
  return out;
}

bool PrefsStore::ownsFolder() const {
  return folder_.writer();
}

// backup_name_ is built from the member file_name_, not the moved-from parameter; this relies on
// file_name_ being declared before backup_name_ in the class.
PrefsStore::PrefsStore(DataFolder& folder, std::string file_name)
    : folder_(folder), file_name_(std::move(file_name)), backup_name_(file_name_ + ".bak") {
  assert(DataFolder::IsValidName(file_name_) && DataFolder::IsValidName(backup_name_) &&
         "the preference file needs a valid data file name");
  // A folder under the store's name would make every save fail: it is moved aside, once.
  folder_.MoveAsideIfFolder(file_name_);
  folder_.MoveAsideIfFolder(backup_name_);
  Load();
}

// Doesn't save: changes made since the last Save are lost with the store.
PrefsStore::~PrefsStore() = default;

void PrefsStore::Load() {
  values_.clear();
  last_good_.reset();
  backup_is_last_good_ = false;
  dirty_ = false;

  PrefsFile main = ReadPrefsFile(folder_, file_name_);
  if (main.state == PrefsFile::State::kGood) {
    values_ = std::move(main.values);
    last_good_ = std::move(main.bytes);
    return;
  }
  // Neither file exists, as on a first start: the store is empty and stays unmarked, so Save
  // writes nothing until a value changes.
  if (main.state == PrefsFile::State::kMissing && !folder_.Exists(backup_name_)) return;

  // The main file is damaged or gone while a backup exists: start from the backup if it is good.
  const std::string why = main.state == PrefsFile::State::kMissing
                              ? file_name_ + " is missing"
                              : file_name_ + " is damaged (" + main.problem + ")";
  PrefsFile backup = ReadPrefsFile(folder_, backup_name_);
  dirty_ = true;  // the next Save repairs the main file
  if (backup.state == PrefsFile::State::kGood) {
    values_ = std::move(backup.values);
    last_good_ = std::move(backup.bytes);
    // The backup already holds these bytes, so the next Save skips rewriting it and only repairs
    // the main file.
    backup_is_last_good_ = true;
    Log::Warning("prefs: " + why + "; starting from " + backup_name_ + " with " +
                 std::to_string(values_.size()) + " keys");
    return;
  }
  Log::Warning("prefs: " + why + " and " + backup_name_ +
               (backup.state == PrefsFile::State::kMissing
                    ? " is missing"
                    : " is damaged (" + backup.problem + ")") +
               "; starting empty");
}

bool PrefsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

int PrefsStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const int32_t* v = std::get_if<int32_t>(&it->second)) return *v;
  Log::Warning("prefs: \"" + Shown(key) + "\" holds a string, read as an int; using the fallback");
  return fallback;
}

// Storing the value already held returns without marking a change, which keeps the next Save off
// the disk. Assigning to the variant also replaces a value of the other type.
void PrefsStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), static_cast<int32_t>(value));
  } else if (const int32_t* v = std::get_if<int32_t>(&it->second); v && *v == value) {
    return;
  } else {
    it->second = static_cast<int32_t>(value);
  }
  MarkChanged();
}

std::string PrefsStore::GetString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  Log::Warning("prefs: \"" + Shown(key) + "\" holds an int, read as a string; using \"\"");
  return {};
}

void PrefsStore::SetString(std::string_view key, std::string value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (const std::string* v = std::get_if<std::string>(&it->second); v && *v == value) {
    return;
  } else {
    it->second = std::move(value);
  }
  MarkChanged();
}

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  MarkChanged();
}

// Keys sharing a prefix lie side by side in the sorted map, so the walk starts at the first key
// not below the prefix and stops at the first mismatch. Among "a", "a.1", "a.2" and "b", the
// prefix "a." gives "a.1" and "a.2"; an empty prefix gives every key.
std::vector<std::string> PrefsStore::KeysWithPrefix(std::string_view prefix) const {
  std::vector<std::string> keys;
  for (auto it = values_.lower_bound(prefix);
       it != values_.end() && std::string_view(it->first).substr(0, prefix.size()) == prefix; ++it)
    keys.push_back(it->first);
  return keys;
}

void PrefsStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  MarkChanged();
}

// The backup trails the main file by one save: after loading A, saving B leaves A in the backup,
// and saving C then leaves B there.
bool PrefsStore::Save() {
  if (!dirty_) return true;
  std::vector<uint8_t> bytes = Serialize(values_);
  if (bytes.size() > kMaxFileBytes) {
    Log::Error("prefs: not saved: the store would take " + std::to_string(bytes.size()) +
               " bytes, over the limit of " + std::to_string(kMaxFileBytes));
    return false;
  }
  // Keep the file about to be replaced as the backup. Should that fail, the old backup stays
  // whole and the main file is still written: losing the backup is better than losing the save.
  if (last_good_ && !backup_is_last_good_) folder_.WriteAtomic(backup_name_, *last_good_);
  // Returning here leaves dirty_ and last_good_ as they were, so the next Save repeats the whole
  // attempt.
  if (!folder_.WriteAtomic(file_name_, bytes)) return false;
  last_good_ = std::move(bytes);
  backup_is_last_good_ = false;
  dirty_ = false;
  return true;
}

}  // namespace vel
