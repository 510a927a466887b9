/*
 * Reads the catalogue text line by line into groups and, from the same names, into the lists the
 * gallery shows. Problems are collected as messages and do not stop the reading. Two sets, of
 * names and of group keys, span the whole text: they catch repeats and, after the last line, tell
 * which required entries are absent.
 */
#include "session/picture_catalog.h"

#include <charconv>
#include <set>

#include "platform/engine/log.h"

namespace vel {
// The words are views into the caller's text, so they are valid only while that text lives.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    // Trailing blanks leave j equal to i, which would otherwise add an empty word.
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// Comparing the end pointer rejects "12x", where parsing stops at the x. A leading minus is
// accepted, so callers check the range themselves; a number too big for an int fails.
bool ParseWholeInt(std::string_view word, int* out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, *out);
  return ec == std::errc() && ptr == end;
}

bool IsPictureName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::vector<std::string> PictureCatalog::AllNames() const {
  std::vector<std::string> names;
  for (const PictureGroup& g : groups) names.insert(names.end(), g.names.begin(), g.names.end());
  return names;
}

PictureCatalog ParsePictureCatalog(std::string_view text, std::vector<std::string>* errors) {
  PictureCatalog catalog;
  std::set<std::string> names, groups;
  int number = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    // A last line without a newline takes the rest of the text, and the empty view then ends the
    // loop.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // line in the file.
    ++number;
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty() || words[0].front() == '#') continue;

    const std::string where = "catalogue line " + std::to_string(number) + ": ";
    PictureGroup group;
    group.kind = std::string(words[0]);
    size_t first_name = 1;
    if (group.kind == "limited" || group.kind == "pack") {
      const int last = group.kind == "pack" ? kPackCount - 1 : kMaxLimitedGroup;
      if (words.size() < 2 || !ParseWholeInt(words[1], &group.index) || group.index < 0 ||
          group.index > last) {
        errors->push_back(where + "'" + group.kind + "' needs a number from 0 to " +
                          std::to_string(last));
        continue;
      }
      first_name = 2;
    } else if (group.kind == "simple") {
      if (groups.contains("free -1")) {
        errors->push_back(where +
                          "the 'simple' pictures open the free group, so their line "
                          "comes before the 'free' line");
      }
    } else if (group.kind != "free") {
      errors->push_back(where + "unknown group '" + group.kind +
                        "' (simple, free, limited <n> or pack <0.." +
                        std::to_string(kPackCount - 1) + ">)");
      continue;
    }
    // Groups without a number keep the index -1, which gives the key "free -1" that the checks
    // look for. Since the parsed number is used, "limited 3" and "limited 03" are the same group.
    const std::string key = group.kind + " " + std::to_string(group.index);
    if (!groups.insert(key).second) {
      errors->push_back(where + "the group '" + (group.index < 0 ? group.kind : key) +
                        "' is listed twice");
      continue;
    }
    for (size_t i = first_name; i < words.size(); ++i) {
      const std::string name(words[i]);
      if (!IsPictureName(name)) {
        errors->push_back(where + "'" + name + "' is not a picture name (a-z, 0-9 only)");
      } else if (!names.insert(name).second) {
        // The set covers all groups, so a name already used in an earlier group is refused here
        // too; the first listing wins.
        errors->push_back(where + "'" + name + "' is listed twice");
      } else {
        group.names.push_back(name);
      }
    }
    if (group.names.empty()) errors->push_back(where + "a group without pictures");

    std::vector<std::string>* list = &catalog.free;
    if (group.kind == "pack") {
      list = &catalog.packs[static_cast<size_t>(group.index)];
    } else if (group.kind == "limited") {
      const auto i = static_cast<size_t>(group.index);
      // Fills gaps with empty groups: if "limited 3" comes first, the list grows to four entries.
      // The pointer is taken after the resize, which may move the entries.
      if (catalog.limited.size() <= i) catalog.limited.resize(i + 1);
      list = &catalog.limited[i];
    }
    // Has to copy the names before the group is moved away on the next line.
    list->insert(list->end(), group.names.begin(), group.names.end());
    catalog.groups.push_back(std::move(group));
  }
  // These look at the group keys, not the names, so a pack line whose names were all refused still
  // counts as present and has only its own message.
  if (!groups.contains("free -1")) errors->push_back("catalogue: no 'free' group");
  for (int p = 0; p < kPackCount; ++p) {
    if (!groups.contains("pack " + std::to_string(p))) {
      errors->push_back("catalogue: pack " + std::to_string(p) + " is missing");
    }
  }
  if (!names.contains(std::string(kDefaultPicture))) {
    errors->push_back("catalogue: the default picture '" + std::string(kDefaultPicture) +
                      "' is missing");
  }
  return catalog;
}

PictureCatalog ParsePictureCatalog(std::string_view text) {
  std::vector<std::string> errors;
  PictureCatalog catalog = ParsePictureCatalog(text, &errors);
  for (const std::string& e : errors) Log::Error("picture catalogue: " + e);
  return catalog;
}

}  // namespace vel
