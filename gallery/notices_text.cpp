/*
 * Splits the text into lines and walks them once, gathering the indented lines after a prose field
 * into a paragraph that is written out when something ends it. The lines are views into the
 * caller's text; the result is a string of its own.
 */
#include "gallery/notices_text.h"

#include <cctype>
#include <vector>

namespace vel {
namespace {

// Matches the field name at the very start of the line, ignoring case. The casts matter because
// tolower is undefined for negative char values.
bool StartsProseField(std::string_view line) {
  for (std::string_view field : {"License:", "Comment:", "Disclaimer:"}) {
    if (line.size() >= field.size()) {
      bool same = true;
      for (size_t i = 0; i < field.size() && same; ++i) {
        same = std::tolower(static_cast<unsigned char>(line[i])) ==
               std::tolower(static_cast<unsigned char>(field[i]));
      }
      if (same) return true;
    }
  }
  return false;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// "1." "2)" "(a)" "(iv)" "-" "*" followed by a space.
bool IsListItem(std::string_view s) {
  // The length limits keep ordinary text out: "12. " is an item, but a line starting "2010. " is
  // not, since only three digits are taken and a fourth follows.
  size_t i = 0;
  if (s.size() >= 2 && (s[0] == '-' || s[0] == '*') && s[1] == ' ') return true;
  if (!s.empty() && s[0] == '(') {
    i = 1;
    while (i < s.size() && std::isalnum(static_cast<unsigned char>(s[i])) && i < 6) ++i;
    return i > 1 && i + 1 < s.size() && s[i] == ')' && s[i + 1] == ' ';
  }
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i < 3) ++i;
  return i > 0 && i + 1 < s.size() && (s[i] == '.' || s[i] == ')') && s[i + 1] == ' ';
}

}  // namespace

std::string ReflowNotices(std::string_view text) {
  std::vector<std::string_view> lines;
  // Text ending in a newline yields a last empty line, which lets emit reproduce that newline.
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::string out;
  std::string paragraph;
  bool prose = false;
  bool first = true;
  auto emit = [&](std::string_view line) {
    if (!first) out += '\n';
    out += line;
    first = false;
  };
  auto flush = [&] {
    // The leading space keeps the joined line a continuation of its field.
    if (!paragraph.empty()) emit(" " + paragraph);
    paragraph.clear();
  };
  for (std::string_view line : lines) {
    const bool continuation = !line.empty() && (line[0] == ' ' || line[0] == '\t');
    if (prose && continuation) {
      const std::string_view words = Trim(line);
      if (words == ".") {
        flush();
        emit("");
      } else if (!words.empty()) {
        // Ends the running paragraph first, so the item begins a new one, which its own wrapped
        // lines then join.
        if (IsListItem(words)) flush();
        if (!paragraph.empty()) paragraph += ' ';
        paragraph += words;
      }
      continue;
    }
    flush();
    // An unindented line, even an empty one, ends the field unless it opens another prose field.
    prose = StartsProseField(line);
    emit(line);
  }
  flush();
  return out;
}

}  // namespace vel
