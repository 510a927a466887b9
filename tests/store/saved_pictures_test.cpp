// The saved-pictures store: numbering, overwrite of a reopened picture, the deletion marker,
// what a failed write or a damaged file leaves behind, and what a kill, a store that cannot be
// written, a lost record, a crafted counter or a planted name leave.
#include "store/saved_pictures.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <utime.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/engine/log.h"
#include "platform/render/texture.h"
#include "session/pref_keys.h"
#include "tests/support/studio_fixture.h"

namespace vel {
namespace {

using SavedPicturesTest = testing::StudioStoreFixture;

TEST_F(SavedPicturesTest, NewPicturesTakeTheNextNumberAndRecordTheirLineArt) {
  EXPECT_FALSE(store->HasCounter());
  EXPECT_TRUE(store->Enumerate().empty());

  EXPECT_EQ(store->Save(Png(10), "trelvo03", SaveTarget::NewPicture()), 1);
  EXPECT_EQ(store->Save(Png(20), "trelvo07", SaveTarget::NewPicture()), 2);

  EXPECT_EQ(prefs->GetInt(prefkeys::kSavedImages), 2);
  EXPECT_EQ(store->numberOfImagesSaved(), 2);
  EXPECT_EQ(prefs->GetString("originalImage1"), "trelvo03");
  EXPECT_EQ(prefs->GetString("originalImage2"), "trelvo07");
  EXPECT_EQ(Pixels(folder->Read("1.png")), Pixels(Png(10)));
  EXPECT_EQ(Pixels(folder->Read("2.png")), Pixels(Png(20)));

  std::optional<LoadedPicture> two = store->Load(2);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->lineArtName, "trelvo07");
  EXPECT_EQ(Pixels(*two->png), Pixels(Png(20)));
  EXPECT_EQ(two->image.width, 4);
  EXPECT_EQ(two->image.height, 3);
  EXPECT_EQ(two->image.pixels[0], (Rgba32{20, 0, 0, 255}));
}

TEST_F(SavedPicturesTest, AReopenedPictureIsOverwrittenUnderItsNumber) {
  store->SaveNew(Png(10), "trelvo03");
  store->SaveNew(Png(20), "trelvo07");

  // Whatever the name given, the picture keeps its own line art.
  EXPECT_EQ(store->Save(Png(99), "trelvo07", SaveTarget::Over(1)), 1);
  EXPECT_EQ(Pixels(folder->Read("1.png")), Pixels(Png(99)));
  EXPECT_EQ(prefs->GetString("originalImage1"), "trelvo03");
  EXPECT_EQ(prefs->GetInt(prefkeys::kSavedImages), 2);
  EXPECT_EQ(store->numberOfImagesSaved(), 2);
  EXPECT_FALSE(folder->Exists("3.png"));

  // The texture form saves the colour layer's own pixels.
  Texture layer(5, 2);
  std::vector<Rgba32> px(10, Rgba32{1, 2, 3, 4});
  layer.SetPixels32(px);
  EXPECT_EQ(store->Save(layer, "x", SaveTarget::Over(1)), 1);
  std::optional<LoadedPicture> one = store->Load(1);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->image.width, 5);
  EXPECT_EQ(one->image.pixels, px);

  // Numbers that are not live are refused and nothing is written.
  for (int bad : {0, -1, 3, 7}) {
    EXPECT_FALSE(store->Save(Png(1), "x", SaveTarget::Over(bad))) << bad;
    EXPECT_FALSE(folder->Exists(SavedPictures::FileName(bad > 0 ? bad : 9))) << bad;
  }
  EXPECT_EQ(prefs->GetInt(prefkeys::kSavedImages), 2);
}

TEST_F(SavedPicturesTest, DeleteMarksTheNumberWhichIsNeverIssuedAgain) {
  for (int i = 1; i <= 3; ++i)
    store->SaveNew(Png(static_cast<uint8_t>(i)), "p" + std::to_string(i));

  EXPECT_TRUE(store->Delete(3));
  EXPECT_FALSE(folder->Exists("3.png"));
  EXPECT_EQ(prefs->GetString("originalImage3"), prefkeys::kDeletedMarker);
  EXPECT_FALSE(prefs->HasKey("savedDate3"));
  EXPECT_TRUE(prefs->HasKey("savedDate2"));
  EXPECT_EQ(prefs->GetInt(prefkeys::kSavedImages), 3);
  EXPECT_FALSE(store->Load(3));
  EXPECT_FALSE(store->Delete(3));  // already deleted
  EXPECT_FALSE(store->Delete(4));  // never issued: no marker written
  EXPECT_FALSE(prefs->HasKey("originalImage4"));

  EXPECT_EQ(store->SaveNew(Png(4), "p4"), 4);
  EXPECT_EQ(prefs->GetString("originalImage3"), prefkeys::kDeletedMarker);

  // Deleting everything keeps the counter; the warning is hidden but the list is empty.
  for (int i = 1; i <= 4; ++i) store->Delete(i);
  EXPECT_TRUE(store->HasCounter());
  EXPECT_TRUE(store->Enumerate().empty());
  EXPECT_EQ(store->SaveNew(Png(5), "p5"), 5);
}

TEST_F(SavedPicturesTest, NumberingContinuesAfterARestart) {
  store->SaveNew(Png(1), "a");
  store->SaveNew(Png(2), "b");
  store->Delete(2);
  Restart();

  EXPECT_EQ(store->numberOfImagesSaved(), 0);
  // Even before the list has loaded the counter into the app state, a new picture cannot
  // take a number that was issued before.
  EXPECT_EQ(store->SaveNew(Png(3), "c"), 3);
  EXPECT_EQ(Pixels(folder->Read("1.png")), Pixels(Png(1)));

  Restart();
  std::vector<SavedPictureEntry> live = store->Enumerate();
  EXPECT_EQ(store->numberOfImagesSaved(), 3);
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].number, 1);
  EXPECT_EQ(live[1].number, 3);
  EXPECT_EQ(store->LineArtName(3), "c");
}

TEST_F(SavedPicturesTest, AFailedWriteRecordsNothing) {
  store->SaveNew(Png(1), "a");
  folder->SetWriteFailureAfterBytesForTesting(5);
  EXPECT_FALSE(store->Save(Png(2), "b", SaveTarget::NewPicture()));
  EXPECT_EQ(prefs->GetInt(prefkeys::kSavedImages), 1);
  EXPECT_EQ(store->numberOfImagesSaved(), 1);
  EXPECT_FALSE(prefs->HasKey("originalImage2"));
  EXPECT_FALSE(folder->Exists("2.png"));

  // Rewriting a reopened picture that fails keeps the old file whole.
  EXPECT_FALSE(store->Save(Png(3), "a", SaveTarget::Over(1)));
  EXPECT_EQ(Pixels(folder->Read("1.png")), Pixels(Png(1)));

  folder->SetWriteFailureAfterBytesForTesting(std::nullopt);
  EXPECT_EQ(store->Save(Png(2), "b", SaveTarget::NewPicture()), 2);
  // Empty bytes (an encode that failed) are no picture either.
  EXPECT_FALSE(store->SaveNew({}, "c"));
  EXPECT_EQ(prefs->GetInt(prefkeys::kSavedImages), 2);
}

TEST_F(SavedPicturesTest, AMissingOrDamagedFileIsLeftOut) {
  store->SaveNew(Png(1), "a");
  store->SaveNew(Png(2), "b");
  store->SaveNew(Png(3), "c");
  const std::vector<uint8_t> garbage{0x89, 'P', 'N', 'G', 1, 2, 3};
  ASSERT_TRUE(folder->WriteAtomic("2.png", garbage));
  ASSERT_TRUE(std::filesystem::remove(dir + "/3.png"));

  std::vector<SavedPictureEntry> live = store->Enumerate();
  ASSERT_EQ(live.size(), 2u);  // 3 has no file; 2 is still a file with a date
  EXPECT_FALSE(store->Load(2));
  EXPECT_FALSE(store->Load(3));
  EXPECT_TRUE(store->Load(1));
  // A damaged picture can still be deleted.
  EXPECT_TRUE(store->Delete(2));
  EXPECT_FALSE(folder->Exists("2.png"));
}

TEST_F(SavedPicturesTest, ASaveAndADeleteAreOnTheDiskWhenTheyReturn) {
  ASSERT_EQ(store->SaveNew(Png(1), "a"), 1);
  ASSERT_EQ(store->SaveNew(Png(2), "b"), 2);
  ASSERT_TRUE(store->Delete(1));
  // A kill right after: nothing is saved on the way out.
  RestartAfterKill();
  EXPECT_EQ(prefs->GetInt(prefkeys::kSavedImages), 2);
  EXPECT_EQ(prefs->GetString("originalImage1"), prefkeys::kDeletedMarker);
  EXPECT_EQ(prefs->GetString("originalImage2"), "b");
  std::vector<SavedPictureEntry> live = store->Enumerate();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].number, 2);
  EXPECT_EQ(store->SaveNew(Png(3), "c"), 3);
}

// The picture's rename made, the folder's flush failing (the rename could be undone by a power
// cut): a failed save, nothing recorded, the new file removed, a reopened one's old file back.
TEST_F(SavedPicturesTest, AFailedFolderSyncAfterThePicturesRenameIsAFailedSave) {
  ASSERT_EQ(store->SaveNew(Png(1), "a"), 1);
  folder->SetWriteStepHookForTesting([](std::string_view name, DataFolder::WriteStep step) {
    return !(name.ends_with(".png") && step == DataFolder::WriteStep::kSyncFolder);
  });
  LogCapture log;
  EXPECT_FALSE(store->SaveNew(Png(2), "b"));
  EXPECT_FALSE(store->Save(Png(3), "a", SaveTarget::Over(1)));
  folder->SetWriteStepHookForTesting(nullptr);
  EXPECT_FALSE(folder->Exists("2.png"));
  EXPECT_EQ(Pixels(folder->Read("1.png")), Pixels(Png(1)));
  EXPECT_EQ(prefs->GetInt(prefkeys::kSavedImages), 1);
  EXPECT_FALSE(prefs->HasKey("originalImage2"));
  RestartAfterKill();
  ASSERT_EQ(store->Enumerate().size(), 1u);
}

TEST_F(SavedPicturesTest, AStoreThatCannotBeWrittenRecordsNothingAndRemovesTheNewFile) {
  ASSERT_EQ(store->SaveNew(Png(1), "a"), 1);
  for (DataFolder::WriteStep failing :
       {DataFolder::WriteStep::kCreateTemporary, DataFolder::WriteStep::kWriteTemporary,
        DataFolder::WriteStep::kSyncTemporary, DataFolder::WriteStep::kRename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    // The picture fits on the disk; the store (and its backup) does not.
    folder->SetWriteStepHookForTesting([failing](std::string_view name, auto step) {
      return name.substr(0, 5) != "prefs" || step != failing;
    });
    LogCapture log;
    EXPECT_FALSE(store->SaveNew(Png(2), "b"));
    folder->SetWriteStepHookForTesting(nullptr);
    EXPECT_GE(log.CountContaining("nothing saved"), 1);
    EXPECT_FALSE(folder->Exists("2.png"));
    EXPECT_EQ(prefs->GetInt(prefkeys::kSavedImages), 1);
    EXPECT_FALSE(prefs->HasKey("originalImage2"));
    EXPECT_FALSE(prefs->HasKey("savedDate2"));
    EXPECT_EQ(store->numberOfImagesSaved(), 1);

    RestartAfterKill();
    std::vector<SavedPictureEntry> live = store->Enumerate();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].number, 1);
  }
  EXPECT_EQ(store->SaveNew(Png(2), "b"), 2);
}

TEST_F(SavedPicturesTest, ANewNumberNeverWritesOverANameTheStoreDoesNotList) {
  ASSERT_EQ(store->SaveNew(Png(1), "a"), 1);
  // A picture file the store does not know and whose line art cannot be told, a folder and a
  // link under the next numbers.
  const std::vector<uint8_t> foreign = Png(50);
  {
    std::ofstream(dir + "/2.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(foreign.data()),
               static_cast<std::streamsize>(foreign.size()));
  }
  std::filesystem::create_directory(dir + "/3.png");
  const std::string outside = dir + "-outside";
  std::ofstream(outside) << "not a picture";
  std::filesystem::create_symlink(outside, dir + "/4.png");

  LogCapture log;
  EXPECT_EQ(store->SaveNew(Png(5), "e"), 5);
  EXPECT_EQ(folder->Read("2.png"), foreign);
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/3.png"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/4.png"));
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a picture");

  std::vector<SavedPictureEntry> live = store->Enumerate();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].number, 1);
  EXPECT_EQ(live[1].number, 5);
  EXPECT_EQ(folder->Read("2.png"), foreign) << "left in place, untouched";
  EXPECT_EQ(log.CountContaining("not listed and name no line art"), 1);
  EXPECT_EQ(log.CountContaining("the first: 2.png"), 1);
  std::filesystem::remove(outside);
}

TEST_F(SavedPicturesTest, APictureWhoseRecordWasLostIsListedAgainFromItsFile) {
  ASSERT_EQ(store->SaveNew(Png(1), "trelvo07"), 1);
  ASSERT_EQ(store->SaveNew(Png(2), "trelvo03"), 2);
  EXPECT_EQ(PngText(*folder->Read("2.png"), SavedPictures::kLineArtTextKeyword), "trelvo03");
  // As a kill between the file and the store left it: the store as it was before picture 2.
  prefs->DeleteKey("originalImage2");
  prefs->SetInt(prefkeys::kSavedImages, 1);
  ASSERT_TRUE(prefs->Save());
  // A file whose text names no usable line art stays out, untouched.
  const std::vector<uint8_t> odd = WithPngText(Png(9), SavedPictures::kLineArtTextKeyword, "../x");
  ASSERT_TRUE(folder->WriteAtomic("3.png", odd));
  RestartAfterKill();

  std::vector<SavedPictureEntry> live = store->Enumerate();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[1].number, 2);
  EXPECT_EQ(store->LineArtName(2), "trelvo03");
  EXPECT_EQ(Pixels(store->Load(2)->png ? std::optional(*store->Load(2)->png) : std::nullopt),
            Pixels(Png(2)));
  EXPECT_EQ(folder->Read("3.png"), odd);
  // The adoption is on the disk, and no number of a file is issued again.
  RestartAfterKill();
  EXPECT_EQ(prefs->GetString("originalImage2"), "trelvo03");
  EXPECT_EQ(store->SaveNew(Png(4), "d"), 4);
}

// The listing reads the records in one walk of the store and the dates in one opening of the
// folder; it lists exactly the live numbers with a plain file, whatever else the store holds.
TEST_F(SavedPicturesTest, TheListIsTheLiveNumbersWithAPlainFileWhateverTheStoreHolds) {
  for (int i = 1; i <= 7; ++i) ASSERT_EQ(store->SaveNew(Png(i), "p" + std::to_string(i)), i);
  prefs->SetInt("originalImage2", 5);      // a key of the wrong type: no line art
  prefs->SetString("originalImage3", "");  // no line art
  ASSERT_TRUE(store->Delete(4));
  ASSERT_TRUE(std::filesystem::remove(dir + "/5.png"));  // a link under a live number's name
  std::filesystem::create_symlink(dir + "/1.png", dir + "/5.png");
  ASSERT_TRUE(std::filesystem::remove(dir + "/6.png"));  // live, its file gone
  prefs->SetString("originalImage07", "x");              // no number's key
  prefs->SetString("originalImage9", "far");             // past the counter, no file
  ASSERT_TRUE(prefs->Save());
  Restart();

  LogCapture log;
  std::vector<int32_t> numbers;
  for (const SavedPictureEntry& e : store->Enumerate()) numbers.push_back(e.number);
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 7}));
  EXPECT_EQ(log.CountContaining("1 listed picture(s) have no file (the first is 6)"), 1);
  EXPECT_EQ(log.CountContaining("again that the store had lost"), 0) << "nothing is adopted";
  EXPECT_EQ(prefs->GetString("originalImage3"), "");
  EXPECT_EQ(store->StoredCount(), 7);
}

// A picture's stored date is used only while its file still has the size and modification
// time recorded with it. Any other state of the file and the record (the file written since by
// a build that writes only the file, touched, a record without a stamp, none, a damaged value)
// lists the picture under its file's date, and records that date with the file's stamp, so the
// next listing uses the record (where the folder can be written).
TEST_F(SavedPicturesTest, TheStoredDateIsUsedOnlyWhileTheFileHasItsRecordedStamp) {
  // Noon on the 15th of a month, local time, in seconds.
  auto noon = [](int year, int month) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = 15;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
  };
  auto record = [](std::time_t seconds, uint64_t size, int64_t ns) {
    return std::to_string(seconds) + " " + std::to_string(size) + " " + std::to_string(ns);
  };
  const std::time_t july2021 = noon(2021, 7);  // the date a record may say
  struct Case {
    const char* name;
    // What the store holds as picture 1's date, given the file's stamp now.
    std::function<void(PrefsStore&, const FileStamp&)> set;
    bool storedDateUsed = false;  // else the file's (March 2024)
    bool readOnly = false;        // a newer build's folder: nothing is recorded
  };
  const Case cases[] = {
      {"the file's stamp",
       [&](PrefsStore& p, const FileStamp& f) {
         p.SetString("savedDate1", record(july2021, f.size, f.modifiedNs));
       },
       true},
      {"another size (written again by a build that writes only the file)",
       [&](PrefsStore& p, const FileStamp& f) {
         p.SetString("savedDate1", record(july2021, f.size + 1, f.modifiedNs));
       }},
      {"another time (touched)",
       [&](PrefsStore& p, const FileStamp& f) {
         p.SetString("savedDate1", record(july2021, f.size, f.modifiedNs + 1));
       }},
      {"an older build's date alone",
       [&](PrefsStore& p, const FileStamp&) {
         p.SetString("savedDate1", std::to_string(july2021));
       }},
      {"absent", [](PrefsStore& p, const FileStamp&) { p.DeleteKey("savedDate1"); }},
      {"not digits", [](PrefsStore& p, const FileStamp&) { p.SetString("savedDate1", "12ab"); }},
      {"negative", [](PrefsStore& p, const FileStamp&) { p.SetString("savedDate1", "-86400"); }},
      {"past the year 9999",
       [](PrefsStore& p, const FileStamp&) { p.SetString("savedDate1", "999999999999"); }},
      {"empty", [](PrefsStore& p, const FileStamp&) { p.SetString("savedDate1", ""); }},
      {"an int", [](PrefsStore& p, const FileStamp&) { p.SetInt("savedDate1", 5); }},
      {"a stamp cut short",
       [&](PrefsStore& p, const FileStamp& f) {
         p.SetString("savedDate1", std::to_string(july2021) + " " + std::to_string(f.size));
       }},
      {"a field too many",
       [&](PrefsStore& p, const FileStamp& f) {
         p.SetString("savedDate1", record(july2021, f.size, f.modifiedNs) + " 7");
       }},
      {"another size, read-only folder",
       [&](PrefsStore& p, const FileStamp& f) {
         p.SetString("savedDate1", record(july2021, f.size + 1, f.modifiedNs));
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    RestartAfterKill();
    ASSERT_EQ(store->SaveNew(Png(1), "a"), 1);
    const std::time_t march2024 = noon(2024, 3);
    utimbuf times{march2024, march2024};
    ASSERT_EQ(utime((dir + "/1.png").c_str(), &times), 0);
    const std::optional<FileStamp> stamp = folder->Stamp("1.png");
    ASSERT_TRUE(stamp);
    c.set(*prefs, *stamp);
    Restart();
    folder->SetReadOnly(c.readOnly);

    std::vector<SavedPictureEntry> live = store->Enumerate();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].modified, ToLocalDateTime(c.storedDateUsed ? july2021 : march2024));
    const std::string recorded = prefs->GetString("savedDate1");
    if (c.storedDateUsed || c.readOnly) continue;
    EXPECT_EQ(recorded, record(march2024, stamp->size, stamp->modifiedNs))
        << "the file's date is recorded with its stamp";
    // The next run lists it from the record, which the unchanged file still matches.
    RestartAfterKill();
    LogCapture log;
    live = store->Enumerate();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].modified, ToLocalDateTime(march2024));
    EXPECT_EQ(log.CountContaining("recorded the dates"), 0) << "nothing left to record";
  }
}

// The case that made the rule: a picture saved again by a build that writes only its file (no
// record of its date) is listed in the month it was saved last, not the month of its record.
TEST_F(SavedPicturesTest, APictureSavedAgainWithoutItsRecordIsListedUnderTheNewDate) {
  ASSERT_EQ(store->SaveNew(Png(1), "a"), 1);
  SetDate(1, 2026, 11);  // saved in November, and recorded so (an older build's record)
  Restart();
  std::vector<SavedPictureEntry> live = store->Enumerate();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].modified.month, 11);
  // January: the other build writes the file alone.
  ASSERT_TRUE(folder->WriteAtomic("1.png", Png(9, 6, 5)));
  std::tm tm{};
  tm.tm_year = 2027 - 1900;
  tm.tm_mon = 0;
  tm.tm_mday = 2;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  const std::time_t january = std::mktime(&tm);
  utimbuf times{january, january};
  ASSERT_EQ(utime((dir + "/1.png").c_str(), &times), 0);
  RestartAfterKill();
  live = store->Enumerate();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].modified.year, 2027);
  EXPECT_EQ(live[0].modified.month, 1);
}

TEST_F(SavedPicturesTest, ACraftedCounterCostsOneWalkOverTheFilesAndOneLogLine) {
  struct Case {
    int32_t counter;
    bool pictures;                // pictures 1 and 2 are there
    std::optional<int32_t> next;  // the number of the next new picture
  };
  for (const Case& c : {Case{INT32_MAX, true, std::nullopt}, Case{-5, true, 4}, Case{-5, false, 1},
                        Case{INT32_MIN, false, 1}}) {
    SCOPED_TRACE(std::to_string(c.counter) + (c.pictures ? " with pictures" : ""));
    prefs->DeleteAll();
    // A new store: its counter in memory starts from 0, as in a new process.
    store = std::make_unique<SavedPictures>(*prefs, *folder);
    ctx.services.pictures = store.get();
    for (const std::string& name : folder->Names()) folder->Delete(name);
    if (c.pictures) {
      ASSERT_EQ(store->SaveNew(Png(1), "a"), 1);
      ASSERT_EQ(store->SaveNew(Png(2), "b"), 2);
    }
    prefs->SetString("originalImage3", "c");  // listed, but its file is gone
    prefs->SetInt(prefkeys::kSavedImages, c.counter);
    Restart();

    LogCapture log;
    store->Enumerate();  // the gallery lists the pictures before any save
    EXPECT_EQ(store->SaveNew(Png(4), "d"), c.next);
    std::vector<int32_t> numbers;
    for (const SavedPictureEntry& e : store->Enumerate()) numbers.push_back(e.number);
    std::vector<int32_t> want;
    if (c.pictures) want = {1, 2};
    if (c.next) want.push_back(*c.next);
    EXPECT_EQ(numbers, want);
    EXPECT_LE(log.lines().size(), 5u) << "a few summaries, never a line per number";
  }
}

}  // namespace
}  // namespace vel
