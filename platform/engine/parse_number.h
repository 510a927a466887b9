// Strict number parsing for text the app reads (command-line options, replay files): the
// whole text must be the number, in plain decimal notation ("12", "-0.5", "1e3"), with no
// spaces, no leading '+', no hexadecimal, and the value finite. Always the C locale's '.'.
//
// (Written over strtod because some standard libraries the app is built with lack the
// floating-point std::from_chars.)
#pragma once

#include <string_view>

namespace vel {

bool ParseFiniteDouble(std::string_view text, double* out);
bool ParseFiniteFloat(std::string_view text, float* out);

}  // namespace vel
