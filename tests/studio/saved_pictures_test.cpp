// The saved-pictures store: numbering, overwrite of a reopened picture, the deletion marker,
// and what a failed write or a damaged file leaves behind.
#include "studio/saved_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/texture.h"
#include "state/pref_keys.h"
#include "tests/studio/studio_fixture.h"

namespace vel {
namespace {

using SavedPicturesTest = testing::StudioStoreFixture;

TEST_F(SavedPicturesTest, NewPicturesTakeTheNextNumberAndRecordTheirLineArt) {
  EXPECT_FALSE(store->HasCounter());
  EXPECT_TRUE(store->Enumerate().empty());

  Gamevars::isLoadingImage = false;
  EXPECT_EQ(store->Save(Png(10), "trelvo03"), 1);
  EXPECT_EQ(store->Save(Png(20), "trelvo07"), 2);

  EXPECT_EQ(prefs->GetInt(prefkeys::kSavedImages), 2);
  EXPECT_EQ(Gamevars::numberOfImagesSaved, 2);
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

  Gamevars::isLoadingImage = true;
  Gamevars::currentImageLoaded = 1;
  // Whatever the name in the app state, the picture keeps its own line art.
  EXPECT_EQ(store->Save(Png(99), "trelvo07"), 1);
  EXPECT_EQ(Pixels(folder->Read("1.png")), Pixels(Png(99)));
  EXPECT_EQ(prefs->GetString("originalImage1"), "trelvo03");
  EXPECT_EQ(prefs->GetInt(prefkeys::kSavedImages), 2);
  EXPECT_EQ(Gamevars::numberOfImagesSaved, 2);
  EXPECT_FALSE(folder->Exists("3.png"));

  // The texture form saves the colour layer's own pixels.
  Texture layer(5, 2);
  std::vector<Rgba32> px(10, Rgba32{1, 2, 3, 4});
  layer.SetPixels32(px);
  EXPECT_EQ(store->Save(layer, "x"), 1);
  std::optional<LoadedPicture> one = store->Load(1);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->image.width, 5);
  EXPECT_EQ(one->image.pixels, px);

  // Numbers that are not live are refused and nothing is written.
  for (int bad : {0, -1, 3, 7}) {
    Gamevars::currentImageLoaded = bad;
    EXPECT_FALSE(store->Save(Png(1), "x")) << bad;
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

  EXPECT_EQ(Gamevars::numberOfImagesSaved, 0);
  // Even before the list has loaded the counter into the app state, a new picture cannot
  // take a number that was issued before.
  EXPECT_EQ(store->SaveNew(Png(3), "c"), 3);
  EXPECT_EQ(Pixels(folder->Read("1.png")), Pixels(Png(1)));

  Restart();
  std::vector<SavedPictureEntry> live = store->Enumerate();
  EXPECT_EQ(Gamevars::numberOfImagesSaved, 3);
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].number, 1);
  EXPECT_EQ(live[1].number, 3);
  EXPECT_EQ(store->LineArtName(3), "c");
}

TEST_F(SavedPicturesTest, AFailedWriteRecordsNothing) {
  store->SaveNew(Png(1), "a");
  Gamevars::isLoadingImage = false;
  DataFolder::SetWriteFailureAfterBytesForTesting(5);
  EXPECT_FALSE(store->Save(Png(2), "b"));
  EXPECT_EQ(prefs->GetInt(prefkeys::kSavedImages), 1);
  EXPECT_EQ(Gamevars::numberOfImagesSaved, 1);
  EXPECT_FALSE(prefs->HasKey("originalImage2"));
  EXPECT_FALSE(folder->Exists("2.png"));

  // Rewriting a reopened picture that fails keeps the old file whole.
  Gamevars::isLoadingImage = true;
  Gamevars::currentImageLoaded = 1;
  EXPECT_FALSE(store->Save(Png(3), "a"));
  EXPECT_EQ(Pixels(folder->Read("1.png")), Pixels(Png(1)));

  DataFolder::SetWriteFailureAfterBytesForTesting(std::nullopt);
  Gamevars::isLoadingImage = false;
  EXPECT_EQ(store->Save(Png(2), "b"), 2);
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

}  // namespace
}  // namespace vel
