// What each tool level offers on the painting screen, as one table: the tool controller's
// start sequence shapes the screen from it, the scene builder shows the level's buttons from
// it, and the tests check the screen against it. The colours of each level are the palette
// tables' (painting/palette_tables.h): 9, 36, 64 and 120.
#pragma once

#include <array>
#include <cstddef>

#include "session/app_types.h"

namespace vel {

struct ToolLevelOptions {
  interfaceType level;
  // The tools offered (their entries in the tool menu), by tool number; the first toolCount.
  std::array<Tools, kToolCount> tools;
  int toolCount;
  bool undo;         // the undo button
  bool zoom;         // zoom and move mode: the move and paint buttons, the eyedropper, the tutorial
  bool alpha;        // the alpha button (the colour's transparency)
  bool brushSize;    // the size button, shown with a brush tool
  bool toolChooser;  // the tool chooser opens the tool menu (else it only shows the bucket)
  bool colourMenuStaysOpen;  // the colour menu is open from the start and cannot be closed
  bool colourRowScrolls;     // the colour row scrolls sideways (else its colours all fit)

  constexpr bool Offers(Tools tool) const {
    for (int i = 0; i < toolCount; ++i)
      if (tools[static_cast<size_t>(i)] == tool) return true;
    return false;
  }
  // A tool other than the bucket: the brush is on.
  constexpr bool OffersBrush() const { return toolCount > 1; }
};

// The tool menu's entries, left to right, by tool number (every level shows those it offers).
inline constexpr std::array<int, kToolCount> kToolMenuOrder{1, 4, 0, 2, 6, 3, 5};

// Indexed by interfaceType.
inline constexpr std::array<ToolLevelOptions, 4> kToolLevels{{
    {.level = interfaceType::simplest,
     .tools = {Tools::PaintBucket},
     .toolCount = 1,
     .undo = false,
     .zoom = false,
     .alpha = false,
     .brushSize = false,
     .toolChooser = false,
     .colourMenuStaysOpen = true,
     .colourRowScrolls = false},
    {.level = interfaceType::simple,
     .tools = {Tools::PaintBucket, Tools::Brush, Tools::Eraser},
     .toolCount = 3,
     .undo = false,
     .zoom = false,
     .alpha = false,
     .brushSize = false,
     .toolChooser = true,
     .colourMenuStaysOpen = false,
     .colourRowScrolls = true},
    {.level = interfaceType::medium,
     .tools = {Tools::PaintBucket, Tools::Brush, Tools::Eraser, Tools::Pen, Tools::Spray},
     .toolCount = 5,
     .undo = true,
     .zoom = true,
     .alpha = false,
     .brushSize = false,
     .toolChooser = true,
     .colourMenuStaysOpen = false,
     .colourRowScrolls = true},
    {.level = interfaceType::complex,
     .tools = {Tools::PaintBucket, Tools::Brush, Tools::Eraser, Tools::Pen, Tools::Spray,
               Tools::Crayon, Tools::Pencil},
     .toolCount = 7,
     .undo = true,
     .zoom = true,
     .alpha = true,
     .brushSize = true,
     .toolChooser = true,
     .colourMenuStaysOpen = false,
     .colourRowScrolls = true},
}};

// A value outside the enumeration (never stored: levels come from LevelForAge) gets the
// complex level's options.
constexpr const ToolLevelOptions& ToolLevelOptionsFor(interfaceType level) {
  const auto i = static_cast<size_t>(level);
  return i < kToolLevels.size() ? kToolLevels[i] : kToolLevels.back();
}

static_assert(
    [] {
      for (size_t i = 0; i < kToolLevels.size(); ++i)
        if (static_cast<size_t>(kToolLevels[i].level) != i) return false;
      return true;
    }(),
    "kToolLevels is indexed by interfaceType");

}  // namespace vel
