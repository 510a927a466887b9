/*
 * Checks how a data folder's format marker is parsed, written when absent or damaged, and obeyed
 * when it is newer. Each folder test puts its files into a fresh temporary directory through a
 * DataFolder, runs StoredFormat::Open on that same object, then compares the result, the bytes on
 * disk and the read-only state. The setup writes must come before Open, because a newer marker
 * makes the object refuse every later write in the test. Parsing is tested apart, on bytes alone.
 */
#include "platform/storage/stored_format.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/storage/data_folder.h"

namespace vel {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

class StoredFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's in place, so this has to be a writable array, not a pointer to a
    // literal. The returned pointer refers to the same array, which is why dir_ takes a copy
    // before SetUp returns.
    char pattern[] = "/tmp/velurim-format-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    dir_ = made;
    folder_ = std::make_unique<DataFolder>(dir_);
  }
  void TearDown() override {
    // The DataFolder goes before the directory it works in. The error_code overload below reports
    // a failed removal in ec, so no filesystem_error leaves TearDown.
    folder_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Marker() const {
    auto bytes = folder_->Read(StoredFormat::kFileName);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
  }

  std::string dir_;
  std::unique_ptr<DataFolder> folder_;
};

TEST(StoredFormatParse, FirstLineOnly) {
  struct Case {
    const char* text;
    std::optional<int> version;
  } cases[] = {
      {"velurim-data 1\n", 1},
      {"velurim-data 2\n", 2},
      {"velurim-data 37\nsome later line\n", 37},
      {"velurim-data 1", std::nullopt},  // no line end: cut short
      {"velurim-data 0\n", std::nullopt},
      {"velurim-data 01\n", std::nullopt},
      {"velurim-data -1\n", std::nullopt},
      {"velurim-data 1 \n", std::nullopt},
      {"velurim-data \n", std::nullopt},
      {"velurim-data 99999999\n", std::nullopt},
      {"velurim-prefs 1\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StoredFormat::Parse(Bytes(c.text)), c.version) << c.text;
  }
  // Encode and Parse must agree on the line end and the spacing, or a build could not read the
  // marker it has just written.
  EXPECT_EQ(StoredFormat::Parse(StoredFormat::Encode(StoredFormat::kCurrent)),
            StoredFormat::kCurrent);
}

// A folder from before the version existed (the previous build's: the same files, no marker)
// is the first format; the marker is added and nothing else is touched.
TEST_F(StoredFormatTest, MissingMeansTheFirstFormatAndIsRecorded) {
  const std::vector<uint8_t> prefs = Bytes("whatever the store wrote");
  ASSERT_TRUE(folder_->WriteAtomic("prefs.dat", prefs));
  StoredFormat::Result r = StoredFormat::Open(*folder_);
  EXPECT_EQ(r.found, StoredFormat::Found::kMissing);
  EXPECT_EQ(r.version, 1);
  EXPECT_EQ(Marker(), "velurim-data 1\n");
  EXPECT_EQ(folder_->Read("prefs.dat"), prefs);
  EXPECT_FALSE(folder_->readOnly());
  // The next start finds its own version.
  EXPECT_EQ(StoredFormat::Open(*folder_).found, StoredFormat::Found::kCurrent);
}

// A newer build's folder is never written over: the marker stays, writes and deletions fail.
TEST_F(StoredFormatTest, NewerIsLeftUntouched) {
  // The second line shows up a rewrite: a marker encoded afresh from the version alone would lose
  // it and no longer compare equal.
  const std::vector<uint8_t> marker = Bytes("velurim-data 2\nlayout notes of a later build\n");
  ASSERT_TRUE(folder_->WriteAtomic(StoredFormat::kFileName, marker));
  ASSERT_TRUE(folder_->WriteAtomic("1.png", Bytes("a picture")));
  LogCapture log;
  StoredFormat::Result r = StoredFormat::Open(*folder_);
  EXPECT_EQ(r.found, StoredFormat::Found::kNewer);
  EXPECT_EQ(r.version, 2);
  // The versions are literal here: once kCurrent rises to 2, this text and the marker above must
  // rise too, or the folder no longer counts as newer.
  EXPECT_EQ(log.CountContaining("newer than this build's 1"), 1);
  EXPECT_TRUE(folder_->readOnly());
  EXPECT_EQ(folder_->Read(StoredFormat::kFileName), marker);
  EXPECT_FALSE(folder_->WriteAtomic("1.png", Bytes("written over")));
  EXPECT_FALSE(folder_->WriteAtomic("prefs.dat", Bytes("new")));
  EXPECT_FALSE(folder_->Delete("1.png"));
  EXPECT_EQ(folder_->Read("1.png"), Bytes("a picture"));
  EXPECT_FALSE(folder_->Exists("prefs.dat"));
  EXPECT_EQ(folder_->Read(StoredFormat::kFileName), marker);
  // Reading goes on as usual.
  EXPECT_TRUE(folder_->Exists("1.png"));
}

TEST_F(StoredFormatTest, DamagedIsReadAsTheFirstFormatAndRewritten) {
  ASSERT_TRUE(folder_->WriteAtomic(StoredFormat::kFileName, Bytes("\x01garbage")));
  LogCapture log;
  StoredFormat::Result r = StoredFormat::Open(*folder_);
  EXPECT_EQ(r.found, StoredFormat::Found::kDamaged);
  EXPECT_EQ(r.version, 1);
  EXPECT_EQ(log.Count(LogLevel::kError), 1);
  // Unlike a newer marker, a damaged one leaves the folder writable, which lets the first-format
  // marker replace it.
  EXPECT_FALSE(folder_->readOnly());
  EXPECT_EQ(Marker(), "velurim-data 1\n");
}

}  // namespace
}  // namespace vel
