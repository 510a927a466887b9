/*
 * Checks that PrefsStore keeps its values across restarts and gets over damaged, oversized,
 * half-written or misplaced files. Each test works in its own temporary folder, and Restart builds
 * a new store over it, which loads from disk as a fresh start would. A save that replaces an
 * existing prefs.dat leaves the previous generation in prefs.dat.bak, and loading falls back to
 * that when the main file is bad. Several tests therefore write two generations, harm the main
 * file with raw bytes, and compare values and log lines after a restart.
 */
#include "platform/storage/prefs_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A fresh data folder under /tmp for one test, removed with everything in it afterwards.
class PrefsStoreTest : public ::testing::Test {
 protected:
  PrefsStoreTest() {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/velurim-prefs-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    dir_ = made ? made : "";
  }
  ~PrefsStoreTest() override {
    // The error_code form does not throw for a file system error, which matters in a destructor.
    // An empty dir_ means that no folder was made, so there is nothing to remove.
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // A store as a fresh start of the app would see it.
  std::unique_ptr<PrefsStore> Restart() {
    // Each start gets its own DataFolder, and the store is built over a reference to it. Holding
    // them by unique_ptr keeps their addresses fixed when the vector grows, and back() is the
    // folder of the newest store.
    folders_.push_back(std::make_unique<DataFolder>(dir_));
    return std::make_unique<PrefsStore>(*folders_.back());
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Gives an empty result when the file cannot be opened, so a missing file and an empty one look
  // the same here.
  Bytes ReadRaw(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void WriteRaw(const std::string& name, const Bytes& b) const {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  // Counts warnings and errors together, for tests that require a report but leave its level open.
  static int Problems(const LogCapture& log) {
    return log.Count(LogLevel::kWarning) + log.Count(LogLevel::kError);
  }

  // Two saves: the .bak file holds {"age": 6}, the main file {"age": 10, "name": "trelvo07"}.
  void SaveTwoGenerations() {
    // The first save finds no earlier file to keep; the second turns the one with age 6 into the
    // backup. The two ages differ so that a test can tell which file was loaded.
    auto store = Restart();
    store->SetInt("age", 6);
    ASSERT_TRUE(store->Save());
    store->SetInt("age", 10);
    store->SetString("name", "trelvo07");
    ASSERT_TRUE(store->Save());
    ASSERT_TRUE(fs::exists(Path("prefs.dat.bak")));
  }

  std::string dir_;
  std::vector<std::unique_ptr<DataFolder>> folders_;  // kept alive for the stores over them
};

// The usual CRC-32, written out here so that the checksum the store expects is confirmed by
// separate code.
uint32_t Crc32(const Bytes& b) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t byte : b) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

// Lowest byte first, the order the store's file uses: 1 becomes 01 00 00 00.
void PutU32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A file with a correct magic and checksum around `body`, so only the record checks can catch it.
Bytes WellSealed(const Bytes& body) {
  const std::string_view magic = "velurim-prefs 1\n";
  Bytes b;
  for (char c : magic) b.push_back(static_cast<uint8_t>(c));
  for (uint8_t x : body) b.push_back(x);
  // The checksum is computed before PutU32 appends to `b`, so it covers the magic and the body but
  // not itself.
  PutU32(b, Crc32(b));
  return b;
}

// No file is the normal state at first start, not a fault: lookups give the caller's default or an
// empty string, and nothing is logged.
TEST_F(PrefsStoreTest, MissingStoreIsEmptyAndSilent) {
  LogCapture log;
  auto store = Restart();
  EXPECT_EQ(store->size(), 0u);
  EXPECT_FALSE(store->HasKey("ageSelected"));
  EXPECT_EQ(store->GetInt("ageSelected", 7), 7);
  EXPECT_EQ(store->GetString("originalImage1"), "");
  EXPECT_EQ(log.lines().size(), 0u);
}

// Values of every awkward kind survive a save and a fresh start, with their types.
TEST_F(PrefsStoreTest, SurvivesRestartWithAnyBytes) {
  // The length 8 is given because the key holds a zero byte, at which a plain literal would end
  // after "k".
  const std::string odd_key = std::string("k\0e=y\n\"\xff", 8) + "\xc3\xa7";
  // Text with a zero byte again needs its length: "before", the zero and "after" make 12. In the
  // utf8 entry the letter e is written as \x65, since a plain e after \xb5 would be read as one
  // more hex digit.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"originalImage1", "trelvo03"},
      {"newline", "line one\nline two\r\n"},
      {"equals", "a=b==c"},
      {"quotes", "\"quoted\" 'single'"},
      {"nul", std::string("before\0after", 12)},
      {"utf8", "Configura\xc3\xa7\xc3\xb5\x65s \xf0\x9f\x8e\xa8"},
      {"empty", ""},
      {"", "empty key"},
      {odd_key, "odd key"},
  };
  const std::vector<std::pair<std::string, int>> ints = {
      {"ageSelected", 6}, {"savedImages", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"neg", -1}};
  {
    // The block ends the first store's life before the second is built, so the values can only
    // come from the file.
    auto store = Restart();
    for (const auto& [k, v] : strings) store->SetString(k, v);
    for (const auto& [k, v] : ints) store->SetInt(k, v);
    ASSERT_TRUE(store->Save());
  }
  LogCapture log;
  auto store = Restart();
  EXPECT_EQ(store->size(), strings.size() + ints.size());
  for (const auto& [k, v] : strings) {
    EXPECT_TRUE(store->HasKey(k));
    EXPECT_EQ(store->GetString(k), v) << k;
  }
  // 12345 is none of the stored numbers, so a lost key cannot pass by returning the default.
  for (const auto& [k, v] : ints) EXPECT_EQ(store->GetInt(k, 12345), v) << k;
  EXPECT_EQ(log.lines().size(), 0u);
}

// Setting a key replaces its value and its type. Reading it as the other type gives the default
// with one warning; it is neither converted nor removed.
TEST_F(PrefsStoreTest, KeyHoldsOneValueOfOneType) {
  auto store = Restart();
  store->SetString("k", "text");
  store->SetInt("k", 3);  // replaces the string
  EXPECT_EQ(store->GetInt("k"), 3);
  {
    LogCapture log;
    EXPECT_EQ(store->GetString("k"), "");
    EXPECT_EQ(log.Count(LogLevel::kWarning), 1);
  }
  store->SetString("k", "again");
  EXPECT_EQ(store->GetString("k"), "again");
  {
    LogCapture log;
    EXPECT_EQ(store->GetInt("k", -9), -9);
    EXPECT_EQ(log.Count(LogLevel::kWarning), 1);
  }
  store->DeleteKey("k");
  EXPECT_FALSE(store->HasKey("k"));
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->DeleteAll();
  EXPECT_EQ(store->size(), 0u);
}

// The walk over a prefix sees what KeysWithPrefix and GetString see: only the prefix's keys, in
// key order, an int value as "".
TEST_F(PrefsStoreTest, ForEachWithPrefixVisitsThePrefixsKeysInOrder) {
  // The two near misses sit on either side of the range: "originalImag" is one letter short and
  // sorts before it, "originalImagf" sorts after it. Keys compare byte by byte, so
  // "originalImage10" comes before "originalImage2".
  auto store = Restart();
  store->SetString("originalImage2", "cat");
  store->SetString("originalImage10", "deleted");
  store->SetInt("originalImage3", 7);
  store->SetString("originalImag", "not it");
  store->SetString("originalImagf", "nor this");
  store->SetInt("savedImages", 10);
  std::vector<std::pair<std::string, std::string>> seen;
  // GetString warns when it meets an int value; the walk has to pass over one quietly.
  LogCapture log;
  store->ForEachWithPrefix("originalImage", [&](std::string_view key, std::string_view value) {
    seen.emplace_back(std::string(key), std::string(value));
  });
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"originalImage10", "deleted"}, {"originalImage2", "cat"}, {"originalImage3", ""}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(log.Count(LogLevel::kWarning), 0);
  ASSERT_EQ(store->KeysWithPrefix("originalImage").size(), seen.size());
}

// Damage to the main file, of each kind, starts the store from the backup's values with one log
// line; the next save repairs the main file.
TEST_F(PrefsStoreTest, DamagedFileStartsFromLastGoodValues) {
  // `apply` gets the good file's bytes and returns what is written in their place. The first group
  // breaks the file as a whole; the sealed ones carry a correct magic and checksum, so only the
  // checks on the records can refuse them.
  struct Damage {
    const char* what;
    std::function<Bytes(Bytes)> apply;
  };
  const std::vector<Damage> damages = {
      {"empty", [](Bytes) { return Bytes{}; }},
      {"truncated by one byte",
       [](Bytes b) {
         b.pop_back();
         return b;
       }},
      {"truncated to half",
       [](Bytes b) {
         b.resize(b.size() / 2);
         return b;
       }},
      {"one byte flipped",
       [](Bytes b) {
         b[b.size() / 2] ^= 0x20;
         return b;
       }},
      {"garbage", [](Bytes b) { return Bytes(b.size() + 10, 0xA5); }},
      {"text from another tool",
       [](Bytes) {
         std::string s = "age=10\n";
         return Bytes(s.begin(), s.end());
       }},
      {"newer version",
       [](Bytes b) {
         // Index 14 is the version digit in "velurim-prefs 1\n".
         b[14] = '2';
         return b;
       }},
      {"sealed, huge record count",
       [](Bytes) {
         Bytes body;
         // Claims 4,294,967,295 records with none following, so a loader that reserved room by
         // this count would ask for an enormous amount of memory.
         PutU32(body, 0xFFFFFFFFu);
         return WellSealed(body);
       }},
      {"sealed, key longer than the file",
       [](Bytes) {
         Bytes body;
         PutU32(body, 1);
         body.push_back('s');
         // A length this close to the top wraps in 32-bit sums: 0xFFFFFFF0 + 16 is 0. A check that
         // adds the length to a position in 32 bits would let it pass.
         PutU32(body, 0xFFFFFFF0u);
         PutU32(body, 0);
         return WellSealed(body);
       }},
      {"sealed, value longer than the file",
       [](Bytes) {
         Bytes body;
         PutU32(body, 1);
         body.push_back('s');
         PutU32(body, 1);
         body.push_back('k');
         PutU32(body, 1000);
         return WellSealed(body);
       }},
      {"sealed, unknown type",
       [](Bytes) {
         Bytes body;
         PutU32(body, 1);
         // Apart from the type letter the record is whole: key length 1, the key, value length 0.
         // Nothing but the type can be the reason for refusing it.
         body.push_back('x');
         PutU32(body, 1);
         body.push_back('k');
         PutU32(body, 0);
         return WellSealed(body);
       }},
      {"sealed, trailing bytes",
       [](Bytes) {
         Bytes body;
         // Zero records and then one byte more: the records must end exactly where the checksum
         // begins.
         PutU32(body, 0);
         body.push_back(0);
         return WellSealed(body);
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    SaveTwoGenerations();
    WriteRaw("prefs.dat", d.apply(ReadRaw("prefs.dat")));
    {
      // The capture has to exist before Restart, because the store loads, and logs, while it is
      // being built.
      LogCapture log;
      auto store = Restart();
      EXPECT_EQ(Problems(log), 1);
      // Age 6 and no name show that the backup was taken whole, with nothing mixed in from the
      // newer file.
      EXPECT_EQ(store->GetInt("age"), 6);
      EXPECT_FALSE(store->HasKey("name"));
      store->SetInt("age", 7);
      ASSERT_TRUE(store->Save());
    }
    LogCapture log;
    auto store = Restart();
    EXPECT_EQ(store->GetInt("age"), 7);
    EXPECT_EQ(Problems(log), 0);
    // Clears both generations so that the next kind of damage starts from an empty folder.
    fs::remove(Path("prefs.dat"));
    fs::remove(Path("prefs.dat.bak"));
  }
}

// A folder planted under the store's name (or its backup's) would fail every save: it is moved
// aside once, with what it holds, and saving works again.
TEST_F(PrefsStoreTest, AFolderAtTheStoresNameIsMovedAsideOnce) {
  // The inner folder shows that the move keeps the contents; it is looked for again under the new
  // name.
  fs::create_directories(Path("prefs.dat/inside"));
  fs::create_directories(Path("prefs.dat.bak"));
  LogCapture log;
  auto store = Restart();
  EXPECT_EQ(log.CountContaining("moved aside to"), 2);
  EXPECT_TRUE(fs::is_directory(Path("prefs.dat.aside1/inside")));
  EXPECT_TRUE(fs::is_directory(Path("prefs.dat.bak.aside1")));
  store->SetInt("age", 6);
  EXPECT_TRUE(store->Save());
  store.reset();
  LogCapture again;
  EXPECT_EQ(Restart()->GetInt("age"), 6);
  EXPECT_EQ(again.CountContaining("moved aside"), 0);
}

TEST_F(PrefsStoreTest, OversizedFileIsRefusedWithoutReadingIt) {
  SaveTwoGenerations();
  // One byte past the limit is the smallest size that must be refused.
  fs::resize_file(Path("prefs.dat"), PrefsStore::kMaxFileBytes + 1);  // sparse: cheap
  LogCapture log;
  auto store = Restart();
  EXPECT_EQ(Problems(log), 1);
  EXPECT_EQ(store->GetInt("age"), 6);
}

// With neither file usable the store starts empty but still works. A bad backup adds no second
// line: the whole failed load is reported once.
TEST_F(PrefsStoreTest, WithoutGoodBackupDamageStartsEmpty) {
  for (bool backup_damaged : {false, true}) {
    SCOPED_TRACE(backup_damaged ? "backup damaged too" : "no backup");
    {
      auto store = Restart();
      store->SetInt("age", 6);
      ASSERT_TRUE(store->Save());  // the first save: no backup yet
    }
    EXPECT_FALSE(fs::exists(Path("prefs.dat.bak")));
    WriteRaw("prefs.dat", {1, 2, 3});
    if (backup_damaged) WriteRaw("prefs.dat.bak", {4, 5, 6});
    LogCapture log;
    auto store = Restart();
    EXPECT_EQ(store->size(), 0u);
    EXPECT_EQ(Problems(log), 1);
    // The next round again expects its first save to leave no backup, so nothing may remain from
    // this one.
    fs::remove(Path("prefs.dat"));
    fs::remove(Path("prefs.dat.bak"));
  }
}

// A crash while saving leaves prefs.dat.tmp beside the good file: it is ignored and removed.
TEST_F(PrefsStoreTest, HalfWrittenTemporaryIsIgnored) {
  SaveTwoGenerations();
  // Half of a real file, as an interrupted write would leave it. The main file must win without a
  // warning, even though the temporary one is newer.
  Bytes half = ReadRaw("prefs.dat");
  half.resize(half.size() / 2);
  WriteRaw("prefs.dat.tmp", half);
  LogCapture log;
  auto store = Restart();
  EXPECT_EQ(store->GetInt("age"), 10);
  EXPECT_EQ(store->GetString("name"), "trelvo07");
  EXPECT_EQ(Problems(log), 0);
  EXPECT_FALSE(fs::exists(Path("prefs.dat.tmp")));
}

TEST_F(PrefsStoreTest, SaveSkipsTheDiskWhenNothingChanged) {
  auto store = Restart();
  store->SetInt("age", 6);
  ASSERT_TRUE(store->Save());
  // Taking the file away makes a write visible: as long as Save skips the disk, prefs.dat stays
  // missing.
  fs::remove(Path("prefs.dat"));  // a write would bring it back
  EXPECT_TRUE(store->Save());
  store->SetInt("age", 6);  // the same value is no change
  store->DeleteKey("absent");
  EXPECT_FALSE(store->hasUnsavedChanges());
  EXPECT_TRUE(store->Save());
  EXPECT_FALSE(fs::exists(Path("prefs.dat")));
  store->SetInt("age", 10);
  EXPECT_TRUE(store->Save());
  EXPECT_TRUE(fs::exists(Path("prefs.dat")));
}

TEST_F(PrefsStoreTest, FailedSaveKeepsTheOldFileAndRetries) {
  auto store = Restart();
  store->SetInt("age", 6);
  ASSERT_TRUE(store->Save());
  const Bytes saved = ReadRaw("prefs.dat");
  store->SetInt("age", 10);
  {
    // Makes the write break off after five bytes, in the folder that this store uses. It is lifted
    // again in the same block, or the retry below would fail too.
    folders_.back()->SetWriteFailureAfterBytesForTesting(5);
    LogCapture log;
    EXPECT_FALSE(store->Save());
    folders_.back()->SetWriteFailureAfterBytesForTesting(std::nullopt);
  }
  // The old file must match byte for byte, which shows that a save does not write into prefs.dat
  // directly.
  EXPECT_EQ(ReadRaw("prefs.dat"), saved);
  EXPECT_FALSE(fs::exists(Path("prefs.dat.tmp")));
  EXPECT_EQ(store->GetInt("age"), 10);  // memory keeps the value
  EXPECT_TRUE(store->Save());           // and the next save writes it
  EXPECT_EQ(Restart()->GetInt("age"), 10);
}

TEST_F(PrefsStoreTest, StoreTooLargeToReloadIsNotWritten) {
  auto store = Restart();
  store->SetInt("age", 6);
  ASSERT_TRUE(store->Save());
  // The value alone fills the limit, so with the magic, key and checksum the file would be larger
  // than a later start agrees to load. Refusing to write it keeps the last loadable file in place,
  // as the final line checks.
  store->SetString("huge", std::string(PrefsStore::kMaxFileBytes, 'x'));
  LogCapture log;
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(log.Count(LogLevel::kError), 1);
  EXPECT_EQ(Restart()->GetInt("age"), 6);
}

}  // namespace
}  // namespace vel
