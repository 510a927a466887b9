// The colour menu's four lists: 9 (simplest), 36 (simple), 64 (medium) and 120 (complex)
// colours. Each entry is built as the bytes (r, g, b, 255) and kept as Rgba (each byte / 255).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/color.h"
#include "session/app_types.h"

namespace vel {

struct Rgb {
  uint8_t r, g, b;
};

// The bytes of a level's list, in button order.
std::span<const Rgb> PaletteBytes(interfaceType level);
// The list as the colour menu keeps it: opaque Rgba, each byte / 255.
std::vector<Rgba> BuildPalette(interfaceType level);

}  // namespace vel
