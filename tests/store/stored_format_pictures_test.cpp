// The pictures of a data folder across builds: a folder the previous build wrote (no stored
// format recorded) is read as it is; a newer build's folder is read but never written over.
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/storage/stored_format.h"
#include "tests/support/studio_fixture.h"

namespace vel::testing {
namespace {

class StoredFormatPicturesTest : public StudioStoreFixture {
 protected:
  // Two pictures saved and one deleted as the previous build left them: its files, no marker.
  void WriteAsThePreviousBuild() {
    ASSERT_EQ(store->SaveNew(Png(10), "trelvo00"), 1);
    ASSERT_EQ(store->SaveNew(Png(20), "trelvo01"), 2);
    ASSERT_EQ(store->SaveNew(Png(30), "trelvo02"), 3);
    ASSERT_TRUE(store->Delete(2));
    Restart();
    ASSERT_FALSE(folder->Exists(StoredFormat::kFileName));
    prefs_bytes = folder->Read("prefs.dat");
    ASSERT_TRUE(prefs_bytes);
  }
  std::vector<int32_t> Listed() {
    std::vector<int32_t> numbers;
    for (const SavedPictureEntry& e : store->Enumerate()) numbers.push_back(e.number);
    return numbers;
  }
  std::optional<std::vector<uint8_t>> prefs_bytes;
};

TEST_F(StoredFormatPicturesTest, ThePreviousBuildsFolderShowsEveryPicture) {
  WriteAsThePreviousBuild();
  EXPECT_EQ(StoredFormat::Open(*folder).found, StoredFormat::Found::kMissing);
  EXPECT_EQ(Listed(), (std::vector<int32_t>{1, 3}));
  std::optional<LoadedPicture> third = store->Load(3);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->lineArtName, "trelvo02");
  ASSERT_TRUE(third->png);
  EXPECT_EQ(Pixels(*third->png), Pixels(Png(30)));
  EXPECT_EQ(folder->Read("prefs.dat"), prefs_bytes);  // read as it is, not rewritten
  // And saving goes on after the numbers already issued.
  EXPECT_EQ(store->SaveNew(Png(40), "trelvo03"), 4);
}

TEST_F(StoredFormatPicturesTest, ANewerBuildsFolderIsListedButNeverWritten) {
  WriteAsThePreviousBuild();
  ASSERT_TRUE(folder->WriteAtomic(StoredFormat::kFileName,
                                  StoredFormat::Encode(StoredFormat::kCurrent + 1)));
  RestartAfterKill();
  const auto png1 = folder->Read("1.png");
  EXPECT_EQ(StoredFormat::Open(*folder).found, StoredFormat::Found::kNewer);
  EXPECT_EQ(Listed(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(store->SaveNew(Png(40), "trelvo03"), std::nullopt);
  EXPECT_FALSE(store->SaveOver(1, Png(50)));
  EXPECT_FALSE(store->Delete(3));
  prefs->SetInt("somethingNew", 1);
  EXPECT_FALSE(prefs->Save());
  EXPECT_EQ(folder->Read("prefs.dat"), prefs_bytes);
  EXPECT_EQ(folder->Read("1.png"), png1);
  EXPECT_TRUE(folder->Exists("3.png"));
  EXPECT_FALSE(folder->Exists("4.png"));
  EXPECT_EQ(StoredFormat::Parse(*folder->Read(StoredFormat::kFileName)),
            StoredFormat::kCurrent + 1);
}

}  // namespace
}  // namespace vel::testing
