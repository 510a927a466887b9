// The picture catalogue and the probe files of the line arts, as text.
//
// Catalogue (assets/pictures/catalog.txt, copied to build/assets/pictures.txt): one group a
// line, words separated by spaces or tabs; blank lines and lines starting with '#' are
// ignored.
//   simple <name>...           the pictures for the youngest, which open the free group; they
//                              must pass the simple rule (CheckSimplePicture); optional, and
//                              before the "free" line
//   free <name>...             the group shown after the limited groups (freeImagesHolder)
//   limited <index> <name>...  group <index> (0, 1, ...) of limitedImagesGroups; optional
//   pack <0..6> <name>...      picture pack 0..6; each of the seven once
// A name is lower-case a-z and 0-9 and appears once in the whole catalogue; "trelvo00" (the
// default picture) must be one of them.
//
// Probe file (assets/pictures/<name>.probes): one probe a line, "x y label", x from the left
// and y from the TOP in line-art pixels, the label one word; blank lines and lines starting
// with '#' are ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/linecheck/line_art.h"

namespace vel::linecheck {

inline constexpr int kPackCount = 7;
inline constexpr std::string_view kDefaultPicture = "trelvo00";

struct PictureGroup {
  std::string kind;  // "simple", "free", "limited" or "pack"
  int index = -1;    // the limited group's or the pack's number; -1 for "simple" and "free"
  std::vector<std::string> names;
};

struct Catalog {
  std::vector<PictureGroup> groups;  // in file order
  std::vector<std::string> AllNames() const;
};

// Parses and validates a catalogue. Every problem becomes one line in *errors (with its line
// number); the groups that could be read are returned regardless.
Catalog ParseCatalog(std::string_view text, std::vector<std::string>* errors);

// Parses a probe file; problems become lines in *errors.
std::vector<Probe> ParseProbes(std::string_view text, std::vector<std::string>* errors);

bool IsPictureName(std::string_view name);

}  // namespace vel::linecheck
