// Probe-file parsing; the format is described in catalog.h.
#include "tools/linecheck/catalog.h"

#include <charconv>
#include <string>
#include <vector>

namespace vel::linecheck {
namespace {

// Calls fn(line_number, words) for every line that is neither blank nor a comment.
template <typename Fn>
void ForEachLine(std::string_view text, Fn fn) {
  int number = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++number;
    std::vector<std::string_view> words = SplitWords(line);
    if (words.empty() || words[0].front() == '#') continue;
    fn(number, words);
  }
}

}  // namespace

std::vector<Probe> ParseProbes(std::string_view text, std::vector<std::string>* errors) {
  std::vector<Probe> probes;
  ForEachLine(text, [&](int number, const std::vector<std::string_view>& words) {
    Probe p;
    if (words.size() != 3 || !ParseWholeInt(words[0], &p.x) || !ParseWholeInt(words[1], &p.y)) {
      errors->push_back("probe line " + std::to_string(number) + ": want \"x y label\"");
      return;
    }
    p.label = std::string(words[2]);
    probes.push_back(std::move(p));
  });
  return probes;
}

}  // namespace vel::linecheck
