#include "platform/services/culture.h"

#include <array>
#include <string>

#include "platform/engine/log.h"

namespace vel {

std::string MonthNamePtBr(int month) {
  static const std::array<const char*, 12> kNames = {
      "janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
      "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  if (month < 1 || month > 12) {
    Log::Error("MonthNamePtBr: no month " + std::to_string(month));
    return "";
  }
  return kNames[static_cast<size_t>(month - 1)];
}

std::string ToUpperPtBr(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
      continue;
    }
    // Latin-1 Supplement lower-case letters U+00E0..U+00FE (except U+00F7, the division sign)
    // are two bytes, C3 A0..C3 BE; their capitals are 0x20 lower: C3 80..C3 9E.
    if (c == 0xC3 && i + 1 < s.size()) {
      const unsigned char d = static_cast<unsigned char>(s[i + 1]);
      if (d >= 0xA0 && d <= 0xBE && d != 0xB7) {
        out += static_cast<char>(0xC3);
        out += static_cast<char>(d - 0x20);
        ++i;
        continue;
      }
    }
    out += static_cast<char>(c);
  }
  return out;
}

}  // namespace vel
