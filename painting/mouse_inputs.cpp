/*
 * Measures how far a held pointer travels between calls, keeping the previous position in the two
 * fields.
 */
#include "painting/mouse_inputs.h"

#include "platform/engine/engine.h"

namespace vel {

bool MouseInputs::CheckMouseMoviment(int deadZone) {
  const Input& input = engine().input();
  const Vec2 pointer = input.mousePosition();
  // Setting both makes the press frame's distance 0, whatever the last hold left.
  if (input.GetMouseButtonDown(0)) lastMousePos = currentMousePos = pointer;
  if (input.GetMouseButton(0)) {
    if (!(currentMousePos == Vec2{})) lastMousePos = currentMousePos;
    currentMousePos = pointer;
    return Vec2::Distance(currentMousePos, lastMousePos) > static_cast<float>(deadZone);
  }
  if (input.GetMouseButtonUp(0)) currentMousePos = Vec2{};
  return false;
}

}  // namespace vel
