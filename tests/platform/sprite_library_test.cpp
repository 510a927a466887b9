#include "platform/render/sprite_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/storage/png_codec.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

class SpriteLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps tests running at the same time out of each other's folders.
    root_ =
        fs::temp_directory_path() / ("velurim-sprites-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "sprites");
    lib_.SetAssetsRoot(root_.string());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
  // A 4 x 2 sprite whose bottom-left pixel is red, the rest green.
  void WriteSprite(const std::string& name) {
    std::vector<Rgba32> px(8, Rgba32(0, 255, 0, 255));
    // Pixels run row by row from the bottom, so index 0 is (0, 0) and index 4 is (0, 1).
    px[0] = Rgba32(255, 0, 0, 255);
    WriteFile(root_ / "sprites" / (name + ".png"), EncodePngRgba(px, 4, 2));
  }

  fs::path root_;
  SpriteLibrary lib_;
};

TEST_F(SpriteLibraryTest, LoadsCachesAndClears) {
  WriteSprite("Trelvo00");
  LogCapture log;
  SpritePtr s = lib_.Load("Trelvo00");
  ASSERT_TRUE(s);
  EXPECT_NE(s, lib_.Placeholder());
  EXPECT_EQ(s->name, "Trelvo00");
  EXPECT_EQ(s->pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(s->pixelsPerUnit, 100.0f);
  ASSERT_TRUE(s->texture);
  EXPECT_EQ(s->texture->width(), 4);
  EXPECT_EQ(s->texture->height(), 2);
  // Drawn only: the size from the header, the pixels decoded when first uploaded. A reader
  // asks for them.
  EXPECT_TRUE(s->texture->drawnOnly());
  EXPECT_FALSE(s->texture->hasPixels());
  EXPECT_EQ(lib_.LoadReadable("Trelvo00"), s);
  EXPECT_TRUE(s->texture->hasPixels());
  EXPECT_FALSE(s->texture->drawnOnly());
  EXPECT_EQ(s->texture->GetPixel32(0, 0), Rgba32(255, 0, 0, 255));
  EXPECT_EQ(s->texture->GetPixel32(0, 1), Rgba32(0, 255, 0, 255));
  EXPECT_EQ(lib_.Load("Trelvo00"), s);
  EXPECT_TRUE(lib_.Exists("Trelvo00"));
  EXPECT_TRUE(log.lines().empty());

  lib_.ClearCache();
  SpritePtr again = lib_.Load("Trelvo00");
  EXPECT_NE(again, s);
  EXPECT_EQ(again->texture->GetPixels32(), s->texture->GetPixels32());
}

TEST_F(SpriteLibraryTest, MissingOrBrokenGivesThePlaceholderAndLogsOncePerName) {
  // These are the eight signature bytes of a PNG and two more, so the file looks right at first
  // and fails in decoding.
  WriteFile(root_ / "sprites" / "broken.png", {137, 80, 78, 71, 13, 10, 26, 10, 0, 0});
  LogCapture log;
  SpritePtr placeholder = lib_.Placeholder();
  for (const char* name : {"nope", "broken"}) {
    SCOPED_TRACE(name);
    int before = log.Count(LogLevel::kError);
    EXPECT_EQ(lib_.Load(name), placeholder);
    EXPECT_EQ(lib_.Load(name), placeholder);
    // Two failed loads give one error, so code that asks for a missing sprite every frame does not
    // flood the log.
    EXPECT_EQ(log.Count(LogLevel::kError) - before, 1);
    EXPECT_EQ(log.CountContaining(name), 1);
  }
  EXPECT_FALSE(lib_.Exists("nope"));

  // 64 x 64, magenta and white squares in a checkerboard.
  const Texture& t = *placeholder->texture;
  ASSERT_EQ(t.width(), 64);
  ASSERT_EQ(t.height(), 64);
  const Rgba32 magenta(255, 0, 255, 255), white(255, 255, 255, 255);
  int magentas = 0, whites = 0;
  for (const Rgba32& p : t.GetPixels32()) {
    magentas += p == magenta;
    whites += p == white;
  }
  // 2048 of each colour add up to all 4096 pixels, so there is no third colour.
  EXPECT_EQ(magentas, 64 * 64 / 2);
  EXPECT_EQ(whites, 64 * 64 / 2);
  // Crossing the image along one axis switches the colour, and crossing it along both switches it
  // back.
  EXPECT_NE(t.GetPixel32(0, 0), t.GetPixel32(63, 0));
  EXPECT_NE(t.GetPixel32(0, 0), t.GetPixel32(0, 63));
  EXPECT_EQ(t.GetPixel32(0, 0), t.GetPixel32(63, 63));
}

TEST_F(SpriteLibraryTest, RefusesNamesThatAreNotPlain) {
  // Real files at the places a path-like name would reach.
  WriteSprite("ok");
  // This file and sub/inner.png really exist, so they must be refused for their names and not
  // because nothing is there.
  WriteFile(root_ / "secret.png", EncodePngRgba(std::vector<Rgba32>(1), 1, 1));
  fs::create_directories(root_ / "sprites" / "sub");
  WriteSprite("sub/inner");
  // The last name has an explicit length, since as a plain literal it would end at the NUL and
  // become "ok", which is a valid sprite.
  const std::string names[] = {"",           "../secret", "..",        "sub/inner",
                               "sub\\inner", "ok/",       "/ok",       "o k",
                               "ok\n",       "ok..",      "\xc3\xa4x", std::string("ok\0x", 4)};
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::Message() << "\"" << name << "\"");
    LogCapture log;
    // Exists must be checked before Load, while the log is still empty, because Load adds its
    // error to the same capture.
    EXPECT_FALSE(lib_.Exists(name));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(lib_.Load(name), lib_.Placeholder());
    // ASSERT, because the next check reads the first log line, which has to exist.
    ASSERT_EQ(log.Count(LogLevel::kError), 1);
    // The name is shown, but cannot break the log line apart.
    EXPECT_EQ(log.lines()[0].second.find_first_of(std::string("\n\0", 2)), std::string::npos);
  }
  // Every allowed character at once.
  WriteSprite("Btn_eraser-2.v1");
  EXPECT_TRUE(lib_.Exists("Btn_eraser-2.v1"));
  EXPECT_NE(lib_.Load("Btn_eraser-2.v1"), lib_.Placeholder());
}

TEST_F(SpriteLibraryTest, OversizedFilesAreNotRead) {
  // A sparse file just over the 64 MiB cap.
  fs::path big = root_ / "sprites" / "huge.png";
  WriteFile(big, {137, 80, 78, 71, 13, 10, 26, 10});
  // 64u << 20 is 67108864 bytes, and one more is the smallest size over the cap. Extending the
  // file this way need not write the data out.
  fs::resize_file(big, (64u << 20) + 1);
  LogCapture log;
  EXPECT_EQ(lib_.Load("huge"), lib_.Placeholder());
  EXPECT_EQ(log.Count(LogLevel::kError), 1);
}

// Who keeps a sprite's pixels: Load's are given back once uploaded and decoded again from the
// file when needed; LoadUncached gives a picture of its own, not cached, pixels kept.
TEST_F(SpriteLibraryTest, DrawnOnlySpritesComeBackFromTheirFileAndUncachedOnesAreTheirOwn) {
  WriteSprite("icon");
  LogCapture log;
  SpritePtr icon = lib_.Load("icon");
  icon->texture->RestorePixels();  // what the renderer does for its first upload
  EXPECT_EQ(icon->texture->GetPixel32(0, 0), Rgba32(255, 0, 0, 255));
  icon->texture->ReleaseAfterUpload();
  EXPECT_FALSE(icon->texture->hasPixels());
  icon->texture->RestorePixels();
  EXPECT_EQ(icon->texture->GetPixels32(), lib_.LoadUncached("icon")->texture->GetPixels32());
  EXPECT_TRUE(log.lines().empty());

  SpritePtr a = lib_.LoadUncached("icon");
  SpritePtr b = lib_.LoadUncached("icon");
  EXPECT_NE(a, b);
  EXPECT_NE(a->texture, icon->texture);
  EXPECT_FALSE(a->texture->drawnOnly());
  a->texture->ReleaseAfterUpload();
  EXPECT_TRUE(a->texture->hasPixels());
  std::weak_ptr<Texture> gone = a->texture;
  a.reset();
  EXPECT_TRUE(gone.expired()) << "the library holds no uncached sprite";
  EXPECT_EQ(lib_.LoadUncached("nope"), lib_.Placeholder());

  EXPECT_EQ(lib_.ImageSize("icon"), std::make_optional(std::make_pair(4, 2)));
  EXPECT_EQ(lib_.ImageSize("nope"), std::nullopt);
}

// A file whose header is sound but whose picture is not: drawn as the placeholder's pattern at
// the sprite's size, with one error line, never a crash.
TEST_F(SpriteLibraryTest, ABrokenPictureBehindASoundHeaderShowsThePlaceholdersPattern) {
  std::vector<Rgba32> px(16 * 16, Rgba32(0, 0, 255, 255));
  std::vector<uint8_t> png = EncodePngRgba(px, 16, 16);
  png.resize(png.size() / 2);  // the header stays, the data is cut
  WriteFile(root_ / "sprites" / "cut.png", png);
  LogCapture log;
  SpritePtr cut = lib_.Load("cut");
  ASSERT_NE(cut, lib_.Placeholder());
  EXPECT_EQ(cut->texture->width(), 16);
  cut->texture->RestorePixels();
  EXPECT_EQ(cut->texture->GetPixel32(0, 0), Rgba32(255, 0, 255, 255));
  EXPECT_EQ(cut->texture->GetPixel32(8, 0), Rgba32(255, 255, 255, 255));
  EXPECT_EQ(log.Count(LogLevel::kError), 1);
}

}  // namespace
}  // namespace vel
