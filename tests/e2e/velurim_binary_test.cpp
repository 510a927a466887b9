// Runs the real velurim binary headless with a replay, as a bug report or CI would.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/velurim_binary.h"
#include "platform/storage/png_codec.h"

namespace vel {
namespace {

std::optional<DecodedImage> ReadPng(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return DecodePng(bytes);
}

// Pixel (x, y) counted from the top-left, as in an image viewer.
Rgba32 At(const DecodedImage& img, int x, int y) {
  return img.pixels[static_cast<size_t>(img.height - 1 - y) * static_cast<size_t>(img.width) +
                    static_cast<size_t>(x)];
}

class VelurimBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "velurim-bin-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir = templ;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  int Run(const std::string& args) {
    const std::string cmd = std::string("'") + VELURIM_APP_BINARY + "' " + args + " > '" +
                            (dir / "log.txt").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::filesystem::path dir;
};

TEST_F(VelurimBinaryTest, HeadlessReplayClicksTheButtonAndSavesScreenshots) {
  // On a 540 x 960 window the canvas is at half scale: the button's centre is (270, 609) and
  // the swatch's (70, 609), read off a screenshot.
  // Presses in the first 0.3 s of a screen reach nothing: the replay waits them out.
  std::ofstream(dir / "click.replay") << "# press the button once\n"
                                         "wait 0.4s\n"
                                         "move 270 609\n"
                                         "press 270 609\n"
                                         "wait 1\n"
                                         "release 270 609\n"
                                         "wait 2\n"
                                         "screenshot "
                                      << (dir / "during.png").string()
                                      << "\n"
                                         "wait 1\n";  // no quit: a headless replay ends itself
  const std::string args = "--headless --scene UiTest --window 540x960 --data-dir '" +
                           (dir / "data").string() + "' --replay '" +
                           (dir / "click.replay").string() + "' --screenshot '" +
                           (dir / "last.png").string() + "'";
  ASSERT_EQ(Run(args), 0);
  for (const char* name : {"during.png", "last.png"}) {
    std::optional<DecodedImage> img = ReadPng(dir / name);
    ASSERT_TRUE(img) << name;
    EXPECT_EQ(img->width, 540);
    EXPECT_EQ(img->height, 960);
    const Rgba32 swatch = At(*img, 70, 609);
    EXPECT_NEAR(swatch.g, 192, 6) << name << ": the swatch turned green after one press";
    EXPECT_NEAR(swatch.r, 89, 6) << name;
  }
}

// --record never writes over the replay being played, and a recording that cannot be written
// is an error, not a run that silently records nothing.
TEST_F(VelurimBinaryTest, ARecordingThatCannotBeMadeIsAnError) {
  const std::string replay = (dir / "in.replay").string();
  std::ofstream(replay) << "wait 2\nquit\n";
  const std::string common = "--headless --frames 5 --data-dir '" + (dir / "data").string() + "' ";
  EXPECT_EQ(Run(common + "--replay '" + replay + "' --record '" + replay + "'"), 1);
  std::ifstream in(replay);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "wait 2\nquit\n");
  EXPECT_EQ(Run(common + "--record '" + (dir / "no-such-folder" / "out.replay").string() + "'"), 1);
  std::ifstream log(dir / "log.txt");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("record: cannot write"), std::string::npos) << text;
}

// A replay's touch lines are a finger, as on a device: the first finger is the pointer, so a
// one-finger tap presses a button and, on the painting screen, fills.
TEST_F(VelurimBinaryTest, AReplaysFingerTapsAButtonAndFillsAsOnADevice) {
  std::ofstream(dir / "button.replay") << "wait 0.4s\n"
                                          "touch down 0 270 609\n"
                                          "wait 2\n"
                                          "touch up 0 270 609\n"
                                          "wait 2\n";
  ASSERT_EQ(Run("--headless --mobile --scene UiTest --window 540x960 --data-dir '" +
                (dir / "data").string() + "' --replay '" + (dir / "button.replay").string() +
                "' --screenshot '" + (dir / "button.png").string() + "'"),
            0);
  std::optional<DecodedImage> ui = ReadPng(dir / "button.png");
  ASSERT_TRUE(ui);
  EXPECT_NEAR(At(*ui, 70, 609).g, 192, 6) << "the finger pressed the button";

  // The sky of trelvo00 at the simplest level (the bucket), above the picture's middle.
  std::ofstream(dir / "fill.replay") << "wait 0.6s\n"
                                        "screenshot "
                                     << (dir / "before.png").string()
                                     << "\n"
                                        "touch down 0 270 300\n"
                                        "wait 2\n"
                                        "touch up 0 270 300\n"
                                        "wait 3\n";
  ASSERT_EQ(Run("--headless --mobile --paint trelvo00 --level 0 --window 540x960 --data-dir '" +
                (dir / "data").string() + "' --replay '" + (dir / "fill.replay").string() +
                "' --screenshot '" + (dir / "after.png").string() + "'"),
            0);
  std::optional<DecodedImage> before = ReadPng(dir / "before.png");
  std::optional<DecodedImage> after = ReadPng(dir / "after.png");
  ASSERT_TRUE(before && after);
  int changed = 0;
  for (int y = 250; y < 350; ++y)
    for (int x = 220; x < 320; ++x) changed += At(*before, x, y) == At(*after, x, y) ? 0 : 1;
  EXPECT_GT(changed, 2000) << "the finger's tap filled the region under it";
}

TEST_F(VelurimBinaryTest, UnknownOptionsPrintUsageAndExitWithTwo) {
  EXPECT_EQ(Run("--no-such-option"), 2);
  std::ifstream log(dir / "log.txt");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("usage: velurim"), std::string::npos);
  EXPECT_EQ(Run("--help"), 0);
  // A step under a millisecond is no step: refused.
  for (const char* dt : {"0", "0.0009", "1e-300", "1.5"})
    EXPECT_EQ(Run(std::string("--fixed-dt ") + dt), 2) << dt;
  // Out-of-range counts are refused, never wrapped to "no limit".
  for (const char* frames :
       {"0", "-1", "1000000001", "18446744073709551615", "18446744073709551616"})
    EXPECT_EQ(Run(std::string("--frames ") + frames), 2) << frames;
}

}  // namespace
}  // namespace vel
