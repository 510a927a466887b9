/*
 * Checks how web addresses and shared files leave the program. OpenUrl filters an address, logs
 * the outcome and hands an accepted one to a UrlOpener; the desktop share sheet turns a file path
 * into a file URL and goes through the same interface. A recording opener stands in for the real
 * one, so the tests see exactly what would be opened while nothing is launched.
 */
#include "platform/services/system_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace vel {
namespace {

class RecordingOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

class SystemServicesTest : public ::testing::Test {
 protected:
  RecordingOpener opener;
};

TEST_F(SystemServicesTest, OpenUrlPassesOnlyWebAndMailAddresses) {
  LogCapture log;
  for (const char* ok : {"https://example.org/contato", "http://example.org/a?b=c",
                         "mailto:ola@example.org", "HTTPS://EXAMPLE.ORG/"})
    EXPECT_TRUE(OpenUrl(&opener, ok)) << ok;
  // Besides foreign schemes, the list holds a scheme with no host, an empty string, a space, a
  // line break and a bare path; each must be refused without reaching the opener.
  for (const char* refused :
       {"file:///etc/passwd", "javascript:alert(1)", "ftp://x", "https://", "",
        "https://example.org/a b", "https://example.org/\n", "/usr/bin/xterm"})
    EXPECT_FALSE(OpenUrl(&opener, refused)) << refused;
  EXPECT_EQ(opener.opened.size(), 4u);
  // One error for each of the eight refusals, so the four accepted addresses add none.
  EXPECT_EQ(log.Count(LogLevel::kError), 8);
}

// Every address opened or refused leaves one log line, without its query and fragment; what
// is opened is the whole address.
TEST_F(SystemServicesTest, TheLogNamesTheAddressWithoutItsQuery) {
  EXPECT_EQ(WithoutQuery("https://a.test/p/q?id=7&k=x#top"), "https://a.test/p/q");
  // The cut falls at whichever of ? and # comes first, so a ? inside the fragment changes nothing.
  EXPECT_EQ(WithoutQuery("https://a.test/p#x?y"), "https://a.test/p");
  EXPECT_EQ(WithoutQuery("https://a.test/p"), "https://a.test/p");
  EXPECT_EQ(WithoutQuery(""), "");
  LogCapture log;
  EXPECT_TRUE(OpenUrl(&opener, "https://a.test/contato?email=ana@b.test#form"));
  EXPECT_FALSE(OpenUrl(&opener, "javascript:x?secret=1"));
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], "https://a.test/contato?email=ana@b.test#form");
  EXPECT_EQ(log.CountContaining("https://a.test/contato"), 1);
  EXPECT_EQ(log.CountContaining("javascript:x"), 1);
  EXPECT_EQ(log.CountContaining("ana@b.test"), 0);
  EXPECT_EQ(log.CountContaining("secret"), 0);
  EXPECT_EQ(log.CountContaining("form"), 0);
}

TEST_F(SystemServicesTest, FileUrlPercentEncodesThePath) {
  EXPECT_EQ(FileUrl("/data/screenshoot.png"), "file:///data/screenshoot.png");
  // Encoding works on UTF-8 bytes: ç is two bytes and becomes %C3%A7, while the slashes stay as
  // separators.
  EXPECT_EQ(FileUrl("/a b/ç#?%.png"), "file:///a%20b/%C3%A7%23%3F%25.png");
}

// The name a family sees for a shared picture says what it is and when, never the data
// folder's file name.
TEST_F(SystemServicesTest, ASharedPictureIsNamedForWhatItIsAndItsDay) {
  struct Case {
    const char* path;
    LocalDateTime day;
    const char* name;
  };
  // The extension comes from the last path component only: the dot in /a.b/shot belongs to a
  // folder, so that name gets none. Month and day are padded to two digits.
  const Case cases[] = {
      {"/libsdl/Radur Iruzeze/Velurim/screenshoot.png",
       {2027, 1, 2, 23, 59, 0},
       "velurim-desenho-2027-01-02.png"},
      {"screenshoot.png", {2026, 12, 31}, "velurim-desenho-2026-12-31.png"},
      {"/a.b/shot", {2027, 10, 9}, "velurim-desenho-2027-10-09"},
  };
  for (const Case& c : cases) EXPECT_EQ(SharedFileName(c.path, c.day), c.name) << c.path;
}

TEST_F(SystemServicesTest, DesktopShareSheetOpensTheSharedFile) {
  // The folder name has spaces so that the opened URL shows the path was encoded.
  const auto dir = std::filesystem::temp_directory_path() / "velurim share test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "screenshoot.png";
  std::ofstream(file) << "png";
  DesktopShareSheet sheet(&opener);
  LogCapture log;
  sheet.Share("Radur Iruzeze", "Olha só a minha pintura da Velurim", "Velurim", file.string());
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], FileUrl(file.string()));
  EXPECT_NE(opener.opened[0].find("velurim%20share%20test/screenshoot.png"), std::string::npos);
  EXPECT_EQ(log.CountContaining("Radur Iruzeze"), 1);

  sheet.Share("s", "t", "title", (dir / "missing.png").string());  // nothing to open
  EXPECT_EQ(opener.opened.size(), 1u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vel
