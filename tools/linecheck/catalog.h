// The probe files of the line arts, as text. The picture catalogue the check walks is parsed by
// the app's own parser (session/picture_catalog.h), the one the gallery reads.
//
// Probe file (assets/pictures/<name>.probes): one probe a line, "x y label", x from the left
// and y from the TOP in line-art pixels, the label one word; blank lines and lines starting
// with '#' are ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "session/picture_catalog.h"
#include "tools/linecheck/line_art.h"

namespace vel::linecheck {

// Parses a probe file; problems become lines in *errors.
std::vector<Probe> ParseProbes(std::string_view text, std::vector<std::string>* errors);

}  // namespace vel::linecheck
