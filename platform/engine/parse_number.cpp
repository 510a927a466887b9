/*
 * Parses a whole text as one finite number, writing the result only on success.
 */
#include "platform/engine/parse_number.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vel {

bool ParseFiniteDouble(std::string_view text, double* out) {
  if (text.empty() || text.size() > 64) return false;
  for (char c : text) {
    // Barring other letters keeps out the "inf", "nan" and hexadecimal forms that strtod accepts.
    const bool allowed =
        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!allowed) return false;
  }
  if (text.front() == '+') return false;
  // strtod needs a terminating NUL, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(copy.c_str(), &end);
  // Stopping early means leftover text, as in "1e3.5" or "1-2".
  if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool ParseFiniteFloat(std::string_view text, float* out) {
  double v = 0;
  if (!ParseFiniteDouble(text, &v) || std::fabs(v) > 3.4028234663852886e38) return false;
  *out = static_cast<float>(v);
  return true;
}

}  // namespace vel
