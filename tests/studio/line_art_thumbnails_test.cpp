// The line art of My Studio's thumbnails: the small resource when the assets have one, else the
// full one reduced like the colour layer; the placeholder when neither can be read. And the
// small resources that the asset build makes are exactly that reduction.
#include "studio/line_art_thumbnails.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/sprite_library.h"
#include "platform/render/texture.h"
#include "platform/storage/png_codec.h"
#include "store/thumbnail_cache.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WritePngFile(const fs::path& path, const std::vector<Rgba32>& px, int w, int h) {
  const std::vector<uint8_t> png = EncodePngRgba(px, w, h);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

class LineArtThumbnailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "velurim-lineart-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    root_ = templ;
    fs::create_directories(root_ / "sprites");
    library.SetAssetsRoot(root_.string());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Resource(const std::string& name, Rgba32 colour, int w, int h) {
    WritePngFile(root_ / "sprites" / (name + ".png"), std::vector<Rgba32>(size_t(w) * h, colour), w,
                 h);
  }
  fs::path root_;
  SpriteLibrary library;
};

TEST_F(LineArtThumbnailsTest, TheSmallResourceIsPreferredTheFullOneReducedOtherwise) {
  // "both" has a full resource and a small one of another colour: the small one is taken.
  Resource("bothlineArt", {255, 0, 0, 255}, 600, 700);
  Resource("bothlineArtSmall", {0, 255, 0, 255}, 200, 234);
  // "fullonly" has only the full resource: reduced by 3 to fit 256 x 322.
  Resource("fullonlylineArt", {0, 0, 255, 255}, 600, 700);

  LineArtThumbnails arts;
  bool made = false;
  SpritePtr both = arts.Get(library, "both", &made);
  EXPECT_TRUE(made);
  ASSERT_TRUE(both && both->texture);
  EXPECT_EQ(both->texture->GetPixel32(5, 5), (Rgba32{0, 255, 0, 255}));
  EXPECT_EQ(arts.Get(library, "both", &made), both);
  EXPECT_FALSE(made);

  SpritePtr full = arts.Get(library, "fullonly", &made);
  EXPECT_TRUE(made);
  ASSERT_TRUE(full && full->texture);
  EXPECT_EQ(full->texture->width(), 200);
  EXPECT_EQ(full->texture->height(), 234);
  EXPECT_EQ(full->texture->GetPixel32(5, 5), (Rgba32{0, 0, 255, 255}));
  // The full resource did not stay in the library's cache.
  library.SetAssetsRoot(root_.string() + "-gone");
  EXPECT_EQ(library.Load("fullonlylineArt"), library.Placeholder());
  library.SetAssetsRoot(root_.string());

  // Neither: the placeholder, remembered like the others.
  SpritePtr none = arts.Get(library, "missing", &made);
  EXPECT_EQ(none, library.Placeholder());
  EXPECT_TRUE(arts.Has("missing"));
  EXPECT_EQ(arts.size(), 3u);
}

// The built assets: every small line art is its full line art reduced as the colour layers
// of saved pictures are, pixel for pixel, so the two lie exactly over each other.
TEST(LineArtSmallAssets, EverySmallLineArtIsTheReductionOfItsLineArt) {
  const fs::path sprites = fs::path(VELURIM_ASSETS_DIR) / "sprites";
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(sprites)) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = std::string(LineArtThumbnails::kSmallSuffix) + ".png";
    if (file.size() <= suffix.size() ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string name = file.substr(0, file.size() - suffix.size());
    SCOPED_TRACE(name);
    const std::optional<DecodedImage> small = DecodePng(ReadAll(entry.path()));
    const std::optional<DecodedImage> full = DecodePng(ReadAll(sprites / (name + "lineArt.png")));
    ASSERT_TRUE(small && full);
    const DecodedImage reduced = ThumbnailCache::Reduce(full->pixels, full->width, full->height);
    EXPECT_EQ(small->width, reduced.width);
    EXPECT_EQ(small->height, reduced.height);
    EXPECT_TRUE(small->pixels == reduced.pixels);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace vel
