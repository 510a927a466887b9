// Enumerations shared by the screens.
#pragma once

namespace vel {

// The painting tools. The number also indexes the tool menu's entries ("0" to "6") and the
// tool chooser button's sprite arrays.
enum class Tools {
  Eraser = 0,
  PaintBucket = 1,
  Pen = 2,
  Crayon = 3,
  Brush = 4,
  Pencil = 5,
  Spray = 6
};

inline constexpr int kToolCount = 7;

// The tool level chosen from the child's age.
enum class interfaceType { simplest = 0, simple = 1, medium = 2, complex = 3 };

}  // namespace vel
