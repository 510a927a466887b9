// The key-value preference store: integer and string values under string keys, kept in one file
// of the data folder.
//
// Reads and writes work on memory and take effect at once; Save() writes the file. Keys and
// string values may hold any bytes (newlines, '=', quotes, NUL, UTF-8). A key holds one value
// of one type: setting an int over a string (or the reverse) replaces it. Reading a key as the
// other type logs one line and yields the fallback (GetInt) or "" (GetString).
//
// On disk (little-endian):
//   "velurim-prefs 1\n"                       magic and format version
//   u32 record count
//   per record, in key order:
//     u8 type ('i' or 's'), u32 key length, key bytes,
//     then for 'i' an i32 value, for 's' a u32 length and the value bytes
//   u32 CRC-32 (IEEE) of every byte before it
// The file is replaced atomically. Before it is, the previous good file is kept beside it as
// "<file>.bak" (also written atomically), so a damaged main file falls back to it.
//
// Loading never stops the app: a missing file is an empty store; a damaged one (bad magic or
// checksum, truncated, over 16 MiB, lengths past its end) logs one line and the store starts
// from the .bak file when that is good, else empty. The next Save then rewrites the main file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/storage/data_folder.h"

namespace vel {

class PrefsStore {
 public:
  // Files larger than this are refused on load and never written.
  static constexpr uint64_t kMaxFileBytes = 16u << 20;

  // Loads `file_name` (and if need be "<file_name>.bak") from `folder`, which must outlive the
  // store.
  explicit PrefsStore(DataFolder& folder, std::string file_name = "prefs.dat");
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Screens reach the app's store through the app context (AppServices::prefs).

  // False when another process owns the data folder (DataFolder::writer): nothing is saved.
  bool ownsFolder() const;

  bool HasKey(std::string_view key) const;
  // The int under `key`; `fallback` when absent, or (with one log line) when it holds a string.
  int GetInt(std::string_view key, int fallback = 0) const;
  void SetInt(std::string_view key, int value);
  // The string under `key`; "" when absent, or (with one log line) when it holds an int.
  std::string GetString(std::string_view key) const;
  void SetString(std::string_view key, std::string value);
  void DeleteKey(std::string_view key);
  // Every key that starts with `prefix`, in key order (bytewise).
  std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;
  // Calls visit(key, value) for every key that starts with `prefix`, in key order, without a
  // copy of either; an int value is given as "" (as GetString reads it, without its log line).
  // `visit` must not change the store.
  template <typename Visit>
  void ForEachWithPrefix(std::string_view prefix, Visit&& visit) const {
    for (auto it = values_.lower_bound(prefix);
         it != values_.end() && std::string_view(it->first).substr(0, prefix.size()) == prefix;
         ++it) {
      const std::string* value = std::get_if<std::string>(&it->second);
      visit(std::string_view(it->first), value ? std::string_view(*value) : std::string_view());
    }
  }
  // Removes every key (tests and resets).
  void DeleteAll();

  // Writes the store to its file. Cheap when nothing changed since the last successful save:
  // it returns true without touching the disk. False (with a log line) when the write failed;
  // the values stay in memory and the next Save tries again.
  bool Save();

  size_t size() const { return values_.size(); }
  bool hasUnsavedChanges() const { return dirty_; }

  using Value = std::variant<int32_t, std::string>;
  using Map = std::map<std::string, Value, std::less<>>;
  // The keys and values held by `bytes`, the whole content of a store file, checked as loading
  // checks a file (magic, checksum, record bounds, known types, no key twice, nothing after the
  // last record, the size limit); nullopt, with the reason in *problem, for damaged bytes. It
  // never logs and allocates nothing a length field asks for before checking it against the
  // bytes that are there. Loading reads every file through it.
  static std::optional<Map> Parse(std::span<const uint8_t> bytes, std::string* problem);
  // The content of a store file holding `values`: what Save writes, and what Parse gives back.
  static std::vector<uint8_t> Serialize(const Map& values);

 private:
  void Load();
  void MarkChanged() { dirty_ = true; }

  DataFolder& folder_;
  std::string file_name_;
  std::string backup_name_;
  Map values_;
  // The bytes of the newest good file known to be on disk as the main file or the backup, so
  // Save can keep it as the backup; empty when there is none.
  std::optional<std::vector<uint8_t>> last_good_;
  // True when the backup file already holds last_good_ (the store was loaded from it).
  bool backup_is_last_good_ = false;
  bool dirty_ = false;
};

}  // namespace vel
