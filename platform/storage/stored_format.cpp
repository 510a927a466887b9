/*
 * Reads, checks and writes the small text file that names the data folder's layout version. Open
 * reads the file and passes its bytes to Parse, then either accepts the version, makes the folder
 * read-only, or records the current version through Encode. It has to run before other code writes
 * to the folder, since the read-only switch is set here.
 */
#include "platform/storage/stored_format.h"

#include <string>

#include "platform/engine/log.h"

namespace vel {
namespace {

constexpr std::string_view kMagic = "velurim-data ";
// Well past any version a build will reach; keeps the parse within int.
constexpr int kMaxVersion = 1000000;

}  // namespace

std::optional<int> StoredFormat::Parse(std::span<const uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = text.substr(0, end);
  if (line.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const std::string_view digits = line.substr(kMagic.size());
  // Seven digits are enough for kMaxVersion and keep the sum below within int (at most 9999999).
  // Refusing a leading zero also rules out version 0 and leaves one spelling per version.
  if (digits.empty() || digits.size() > 7 || digits[0] == '0') return std::nullopt;
  int version = 0;
  for (char c : digits) {
    // Also turns away a sign, a space or the '\r' of a "\r\n" line ending.
    if (c < '0' || c > '9') return std::nullopt;
    version = version * 10 + (c - '0');
  }
  if (version > kMaxVersion) return std::nullopt;
  return version;
}

std::vector<uint8_t> StoredFormat::Encode(int version) {
  const std::string text = std::string(kMagic) + std::to_string(version) + "\n";
  return std::vector<uint8_t>(text.begin(), text.end());
}

StoredFormat::Result StoredFormat::Open(DataFolder& folder) {
  const std::optional<std::vector<uint8_t>> bytes =
      folder.Read(kFileName, DataFolder::kReadRecordLimit);
  Result result;
  if (bytes) {
    const std::optional<int> version = Parse(*bytes);
    if (version && *version == kCurrent) return result;
    if (version && *version > kCurrent) {
      result.found = Found::kNewer;
      result.version = *version;
      Log::Error("data folder: stored format " + std::to_string(*version) +
                 " is newer than this build's " + std::to_string(kCurrent) +
                 "; the folder is left untouched and nothing is saved in this run");
      folder.SetReadOnly(true);
      // Has to return before the write below, which would stamp this build's version on a newer
      // folder.
      return result;
    }
    // Below the first format (0) cannot be written by any build either: damaged.
    result.found = Found::kDamaged;
    Log::Error("data folder: " + std::string(kFileName) +
               " does not name a stored format; the folder is read as format 1");
  } else {
    result.found = Found::kMissing;
    Log::Info("data folder: no stored format recorded; the folder is format 1");
  }
  result.version = kCurrent;
  const std::vector<uint8_t> encoded = Encode(kCurrent);
  // A failed write changes nothing in the result: the folder is still used as the current format.
  if (!folder.WriteAtomic(kFileName, encoded))
    Log::Error("data folder: cannot record the stored format (tried again at the next start)");
  return result;
}

}  // namespace vel
