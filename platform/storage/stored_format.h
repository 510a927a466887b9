// The stored format of the data folder: one small file, kFileName, says which layout of the
// folder's files (the preference store's keys and file, the numbered picture files) wrote it, so
// that a later build can read an older folder as it is, and an older build never writes over a
// folder that a newer one laid out differently.
//
// The file is text: the first line is "velurim-data N" with N a positive decimal number, ended
// by '\n'; anything after that first line is ignored (a later format may add lines). That first
// line keeps this form in every format, so any build can tell a newer folder from a damaged one.
//
// Open(folder), once when the app starts and before anything is written:
//   - no file: the folder was written before the version existed, so it is the first format
//     (version 1, which the current files are); the file is written (one log line);
//   - version == kCurrent: nothing to do;
//   - version > kCurrent: a newer build's folder. One log line; the folder is made read-only
//     for this run (DataFolder::SetReadOnly), so nothing in it is written over or deleted, and
//     the app reads what it can (the child is told when a save fails, as on a full disk);
//   - a first line that does not parse (a damaged file; no build writes one): one log line, the
//     folder is read as the first format and the file written again.
// Versions below kCurrent have nothing to convert yet: kCurrent is the first format.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/storage/data_folder.h"

namespace vel {

class StoredFormat {
 public:
  // The layout this build reads and writes.
  static constexpr int kCurrent = 1;
  static constexpr std::string_view kFileName = "data-format";

  enum class Found {
    kCurrent,  // the file names this build's version
    kMissing,  // no file: the first format, now recorded
    kDamaged,  // the file does not parse: read as the first format, rewritten
    kNewer,    // a later build's layout: the folder is read-only for this run
  };
  struct Result {
    Found found = Found::kCurrent;
    int version = kCurrent;  // the version the folder is in (read as)
  };

  // Reads the folder's version and acts as the header says.
  static Result Open(DataFolder& folder);

  // The version in a file's bytes; nullopt when its first line is not "velurim-data N".
  static std::optional<int> Parse(std::span<const uint8_t> bytes);
  // The file's bytes for `version`.
  static std::vector<uint8_t> Encode(int version);
};

}  // namespace vel
