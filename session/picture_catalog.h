// The picture catalogue: which pictures the gallery lists, in which group. One parser for the
// gallery's scene (which logs each problem and lists what it could read) and for the asset
// check (tools/linecheck, which fails the build on any problem), and the one count of packs.
//
// Format (assets/pictures/catalog.txt, copied to build/assets/pictures.txt): one group a line,
// words separated by spaces or tabs; blank lines and lines starting with '#' are ignored.
//   simple <name>...           the pictures for the youngest, which open the free group; they
//                              must pass the simple rule (CheckSimplePicture); optional, and
//                              before the "free" line
//   free <name>...             the group shown after the limited groups (freeImagesHolder)
//   limited <index> <name>...  group <index> (0 to kMaxLimitedGroup) of limitedImagesGroups;
//                              optional
//   pack <0..6> <name>...      picture pack 0..6; each of the kPackCount once
// A name is lower-case a-z and 0-9 (a plain resource name) and appears once in the whole
// catalogue; kDefaultPicture must be one of them.
//
// A line in error is left out (a bad group line whole, a bad name alone), and so is a name
// listed a second time; everything else is read.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

// The picture packs: the gallery's rows after the free group, each with its switch in
// settings (its preference key is prefkeys::PackageKey(n)).
inline constexpr int kPackCount = 7;

// The words of one line of the project's plain text lists (this catalogue, the line check's
// probe files): split at spaces, tabs and carriage returns, empty words dropped.
std::vector<std::string_view> SplitWords(std::string_view line);
// A whole decimal int with nothing before or after it.
bool ParseWholeInt(std::string_view word, int* out);
inline constexpr int kMaxLimitedGroup = 64;
// The picture the painting screen opens when it is given none.
inline constexpr std::string_view kDefaultPicture = "trelvo00";

struct PictureGroup {
  std::string kind;  // "simple", "free", "limited" or "pack"
  int index = -1;    // the limited group's or the pack's number; -1 for "simple" and "free"
  std::vector<std::string> names;
};

struct PictureCatalog {
  std::vector<PictureGroup> groups;  // in file order
  // The gallery's lists, from the groups: the free group (the "simple" pictures, then the
  // "free" ones), the limited groups by index (a missing index is an empty group), the packs.
  std::vector<std::string> free;
  std::vector<std::vector<std::string>> limited;
  std::array<std::vector<std::string>, kPackCount> packs;

  std::vector<std::string> AllNames() const;
};

// Parses and checks a catalogue. Every problem becomes one line in *errors (with its line
// number); what could be read is returned regardless.
PictureCatalog ParsePictureCatalog(std::string_view text, std::vector<std::string>* errors);
// The same, each problem logged as an error ("picture catalogue: ...").
PictureCatalog ParsePictureCatalog(std::string_view text);

bool IsPictureName(std::string_view name);

}  // namespace vel
