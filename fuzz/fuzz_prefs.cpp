// Fuzz target: the preference-store reader, over any bytes.
//
// Each input is read twice: as it is, and with its last four bytes replaced by the checksum of
// the rest, so that the fuzzer reaches the records behind the checksum. Beyond not crashing,
// leaking or overrunning, every store the reader accepts must write back (Serialize) to bytes
// that read to the same keys and values, and write again to the very same bytes.
// A broken promise aborts, so the fuzzer keeps the input.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/storage/crc32.h"
#include "platform/storage/prefs_store.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz_prefs: broken promise: %s\n", what);
  std::abort();
}

void ReadOne(std::span<const uint8_t> bytes) {
  using vel::PrefsStore;
  std::string problem;
  std::optional<PrefsStore::Map> values = PrefsStore::Parse(bytes, &problem);
  if (!values) {
    Require(!problem.empty(), "a refusal without a reason");
    return;
  }
  const std::vector<uint8_t> written = PrefsStore::Serialize(*values);
  std::optional<PrefsStore::Map> back = PrefsStore::Parse(written, &problem);
  Require(back && *back == *values, "a store written back does not read to the same values");
  Require(PrefsStore::Serialize(*back) == written, "writing a store twice gives other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadOne(std::span<const uint8_t>(data, size));
  if (size >= 4) {
    std::vector<uint8_t> fixed(data, data + size);
    const uint32_t crc = vel::Crc32(fixed.data(), size - 4);
    for (int i = 0; i < 4; ++i) fixed[size - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    ReadOne(fixed);
  }
  return 0;
}
