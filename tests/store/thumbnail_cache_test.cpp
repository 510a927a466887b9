// Thumbnails of the saved pictures, in a folder of their own beside them: written at save, used
// only while they match their picture, made again from the picture when missing, damaged or stale,
// and never a danger to the picture itself.
#include "store/thumbnail_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/texture.h"
#include "tests/support/studio_fixture.h"

namespace vel {
namespace {

class ThumbnailCacheTest : public testing::StudioStoreFixture {
 protected:
  // A colour layer of the saved size whose left half is `left` and right half blue.
  static Texture Layer(Rgba32 left) {
    Texture layer(1024, 1285);
    std::vector<Rgba32> px(1024 * 1285, Rgba32{0, 0, 255, 255});
    for (int y = 0; y < 1285; ++y)
      for (int x = 0; x < 512; ++x) px[static_cast<size_t>(y) * 1024 + x] = left;
    layer.SetPixels32(px);
    return layer;
  }
  DataFolder& thumbs() { return store->thumbnailFolder(); }
  std::optional<DecodedImage> Get(int32_t n, bool* made = nullptr) {
    return store->thumbnails().Get(n, made);
  }
};

TEST_F(ThumbnailCacheTest, ASaveWritesTheThumbnailWhichIsUsedWithoutThePicture) {
  ASSERT_EQ(store->Save(Layer({255, 0, 0, 255}), "trelvo01", SaveTarget::NewPicture()), 1);
  ASSERT_TRUE(thumbs().Exists(ThumbnailCache::FileName(1)));
  EXPECT_EQ(ThumbnailCache::FileName(1), "1.thumb");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/thumbnails/1.thumb"));
  // The data folder's own listing holds the picture, not its thumbnail.
  const std::vector<std::string> names = folder->Names();
  EXPECT_TRUE(std::find(names.begin(), names.end(), "1.thumb") == names.end());

  bool made = true;
  std::optional<DecodedImage> t = Get(1, &made);
  ASSERT_TRUE(t);
  EXPECT_FALSE(made);
  EXPECT_EQ(t->width, 256);
  EXPECT_EQ(t->height, 322);
  EXPECT_EQ(t->pixels[0], (Rgba32{255, 0, 0, 255}));
  EXPECT_EQ(t->pixels[255], (Rgba32{0, 0, 255, 255}));
}

TEST_F(ThumbnailCacheTest, MissingDamagedOrStaleThumbnailsAreMadeAgainFromThePicture) {
  ASSERT_EQ(store->Save(Layer({255, 0, 0, 255}), "trelvo01", SaveTarget::NewPicture()), 1);
  const std::vector<uint8_t> picture = *folder->Read("1.png");
  const std::vector<uint8_t> good = *thumbs().Read("1.thumb");

  struct Case {
    const char* what;
    std::vector<uint8_t> thumb;  // empty: no thumbnail file
  };
  std::vector<uint8_t> badPng = good;
  badPng.resize(good.size() - 20);
  std::vector<uint8_t> badMagic = good;
  badMagic[0] = 'X';
  std::vector<uint8_t> otherStamp = good;
  otherStamp[9] ^= 1;  // names a picture file of another size
  const Case cases[] = {{"missing", {}},
                        {"cut short", badPng},
                        {"not a thumbnail", badMagic},
                        {"made from another version", otherStamp},
                        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 24)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.thumb.empty())
      ASSERT_TRUE(store->thumbnails().Remove(1));
    else
      ASSERT_TRUE(thumbs().WriteAtomic("1.thumb", c.thumb));
    bool made = false;
    std::optional<DecodedImage> t = Get(1, &made);
    ASSERT_TRUE(t);
    EXPECT_TRUE(made);
    EXPECT_EQ(t->pixels[0], (Rgba32{255, 0, 0, 255}));
    // Written again, and the picture itself untouched.
    EXPECT_EQ(thumbs().Read("1.thumb"), good);
    EXPECT_EQ(folder->Read("1.png"), picture);
    Get(1, &made);
    EXPECT_FALSE(made);
  }
}

TEST_F(ThumbnailCacheTest, APictureChangedBehindTheThumbnailWins) {
  // The picture was saved again but its thumbnail not (a stop between the two writes).
  ASSERT_EQ(store->Save(Layer({255, 0, 0, 255}), "trelvo01", SaveTarget::NewPicture()), 1);
  const std::vector<uint8_t> oldThumb = *thumbs().Read("1.thumb");
  ASSERT_EQ(store->Save(Layer({0, 255, 0, 255}), "trelvo01", SaveTarget::Over(1)), 1);
  SetDate(1, 2026, 3);  // apart from the first save whatever the clock's grain
  ASSERT_TRUE(thumbs().WriteAtomic("1.thumb", oldThumb));

  std::optional<DecodedImage> t = Get(1);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->pixels[0], (Rgba32{0, 255, 0, 255}));
}

TEST_F(ThumbnailCacheTest, NoReadablePictureMeansNoThumbnailWhateverTheCacheHolds) {
  ASSERT_EQ(store->Save(Layer({255, 0, 0, 255}), "trelvo01", SaveTarget::NewPicture()), 1);
  const std::vector<uint8_t> thumb = *thumbs().Read("1.thumb");

  // Damaged picture: its thumbnail is not trusted (it names the old file), the picture stays.
  ASSERT_TRUE(folder->WriteAtomic("1.png", std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(Get(1));
  EXPECT_EQ(folder->Read("1.png"), (std::vector<uint8_t>{1, 2, 3}));

  // Missing picture.
  ASSERT_TRUE(folder->Delete("1.png"));
  ASSERT_TRUE(thumbs().WriteAtomic("1.thumb", thumb));
  EXPECT_FALSE(Get(1));
  EXPECT_FALSE(folder->Exists("1.png"));
}

TEST_F(ThumbnailCacheTest, AThumbnailThatCannotBeWrittenIsStillShownAndNeverCostsThePicture) {
  ASSERT_TRUE(store->SaveNew(Png(40, 8, 8), "trelvo01"));  // saved as bytes: no thumbnail
  EXPECT_FALSE(thumbs().Exists("1.thumb"));
  const std::optional<std::vector<uint8_t>> saved = folder->Read("1.png");
  ASSERT_TRUE(saved);
  folder->SetWriteFailureAfterBytesForTesting(0);
  bool made = false;
  std::optional<DecodedImage> t = Get(1, &made);
  folder->SetWriteFailureAfterBytesForTesting(std::nullopt);
  ASSERT_TRUE(t);
  EXPECT_TRUE(made);
  EXPECT_EQ(t->width, 8);  // small pictures are kept at their size
  EXPECT_EQ(t->pixels[0], (Rgba32{40, 0, 0, 255}));
  EXPECT_FALSE(thumbs().Exists("1.thumb"));
  EXPECT_EQ(folder->Read("1.png"), saved);  // the picture is untouched
}

// An older build kept the thumbnails beside the pictures: the first listing moves them into
// their folder, where they are used as they are (not made again from the pictures).
TEST_F(ThumbnailCacheTest, AnOlderBuildsThumbnailsAreMovedIntoTheirFolderAndUsedAsTheyAre) {
  ASSERT_EQ(store->Save(Layer({255, 0, 0, 255}), "trelvo01", SaveTarget::NewPicture()), 1);
  ASSERT_EQ(store->Save(Layer({0, 255, 0, 255}), "trelvo02", SaveTarget::NewPicture()), 2);
  for (const char* name : {"1.thumb", "2.thumb"})
    std::filesystem::rename(dir + "/thumbnails/" + name, dir + "/" + name);
  Restart();

  EXPECT_EQ(store->Enumerate().size(), 2u);
  EXPECT_FALSE(folder->Exists("1.thumb"));
  EXPECT_FALSE(folder->Exists("2.thumb"));
  bool made = true;
  std::optional<DecodedImage> t = Get(2, &made);
  ASSERT_TRUE(t);
  EXPECT_FALSE(made);
  EXPECT_EQ(t->pixels[0], (Rgba32{0, 255, 0, 255}));

  // A read-only folder (a newer build's) is left as it is.
  ASSERT_TRUE(thumbs().Delete("1.thumb"));
  ASSERT_TRUE(folder->WriteAtomic("1.thumb", std::vector<uint8_t>{1, 2, 3}));
  folder->SetReadOnly(true);
  EXPECT_EQ(store->Enumerate().size(), 2u);
  EXPECT_TRUE(folder->Exists("1.thumb"));
  EXPECT_FALSE(thumbs().Exists("1.thumb"));
}

TEST_F(ThumbnailCacheTest, DeletingAPictureRemovesItsThumbnail) {
  ASSERT_EQ(store->Save(Layer({255, 0, 0, 255}), "trelvo01", SaveTarget::NewPicture()), 1);
  ASSERT_TRUE(store->Delete(1));
  EXPECT_FALSE(thumbs().Exists("1.thumb"));
  EXPECT_FALSE(folder->Exists("1.png"));
}

}  // namespace
}  // namespace vel
