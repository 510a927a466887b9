// The picture catalogue's one parser, which the gallery's scene and the asset check share.
#include "session/picture_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel {
namespace {

// Errors are collected here, so the text must be a complete catalogue: a default picture in the
// free group and packs 0 to 6.
TEST(PictureCatalogTest, ReadsGroupsInOrder) {
  std::vector<std::string> errors;
  const PictureCatalog c = ParsePictureCatalog(
      "# comment\n\nsimple sun01\nfree trelvo00 ball01\nlimited 0 star01\n"
      "pack 0 a1\npack 1 a2\npack 2 a3\npack 3 a4\npack 4 a5\npack 5 a6\npack 6 a7 a8\n",
      &errors);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(c.groups.size(), 10u);
  EXPECT_EQ(c.groups[0].kind, "simple");
  EXPECT_EQ(c.groups[1].kind, "free");
  EXPECT_EQ(c.groups[2].kind, "limited");
  // Groups keep the order of the lines: simple, free and limited take 0 to 2, packs 0 to 6 take 3
  // to 9, so the last group has index 6.
  EXPECT_EQ(c.groups[9].index, 6);
  // One simple, two free, one limited, six in packs 0 to 5 and two in pack 6 make 12.
  EXPECT_EQ(c.AllNames().size(), 12u);
}

TEST(PictureCatalogTest, ReportsEachProblem) {
  // A full set of packs, added to most cases so that the missing-pack error does not stand in for
  // the one under test.
  const std::string packs =
      "pack 0 a1\npack 1 a2\npack 2 a3\npack 3 a4\npack 4 a5\npack 5 a6\npack 6 a7\n";
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"free trelvo00\n" + packs + "pack 7 z\n", "from 0 to 6"},
      {"free trelvo00\n" + packs + "shelf x\n", "unknown group 'shelf'"},
      {"free trelvo00 Cow\n" + packs, "'Cow' is not a picture name"},
      {"free trelvo00 a1\n" + packs, "'a1' is listed twice"},
      {"free trelvo00\npack 0 b\n", "pack 6 is missing"},
      {"free ball\n" + packs, "default picture 'trelvo00'"},
      {packs + "pack 0 trelvo00\n", "'pack 0' is listed twice"},
      {"free trelvo00\nsimple sun01\n" + packs, "comes before the 'free' line"},
      {"simple trelvo00\nfree ball\nsimple sun01\n" + packs, "'simple' is listed twice"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    ParsePictureCatalog(c.text, &errors);
    bool found = false;
    // One matching message is enough, as a text can break several rules at once: the case with
    // pack 0 twice has no free line either.
    for (const std::string& e : errors) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << "no error containing \"" << c.error << "\" for:\n" << c.text;
  }
}

// Called without an error list, the parser still returns what it could read; a bad line or name
// costs only itself.
TEST(PictureCatalogTest, TheGalleryListsWhatCouldBeReadAndOnlyPlainPictureNames) {
  const PictureCatalog c = ParsePictureCatalog(
      "# comment\n"
      "\n"
      "simple first01ball\n"
      "free trelvo00 shapes01heart\n"
      "limited 1 extra01\n"
      "pack 3 dino01trex ../../etc/passwd Dino02 dino03longneck\n"
      "pack 7 nope01\n"
      "bogus line\n");
  EXPECT_EQ(c.free, (std::vector<std::string>{"first01ball", "trelvo00", "shapes01heart"}))
      << "the pictures for the youngest open the free group";
  // Only "limited 1" is given, so the list grows to two entries and leaves an empty one at 0,
  // keeping the number usable as an index.
  ASSERT_EQ(c.limited.size(), 2u);
  EXPECT_TRUE(c.limited[0].empty());
  EXPECT_EQ(c.limited[1], (std::vector<std::string>{"extra01"}));
  // There are seven packs though the text fills only one, and the line for pack 7 adds no eighth.
  ASSERT_EQ(c.packs.size(), 7u);
  // The two rejected names stand in the middle of the line, which shows that reading goes on after
  // them and order is kept.
  EXPECT_EQ(c.packs[3], (std::vector<std::string>{"dino01trex", "dino03longneck"}))
      << "a name that is not lower-case letters and digits is left out";
  for (size_t i = 0; i < 7; ++i) {
    if (i != 3) {
      EXPECT_TRUE(c.packs[i].empty()) << i;
    }
  }
}

}  // namespace
}  // namespace vel
