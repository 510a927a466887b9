// The painting scene's pointer-movement test: did the pointer move more than a dead zone
// since the previous frame? It sits on the colour picker's object, which asks it.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/vec.h"

namespace vel {

class MouseInputs : public ComponentOf<MouseInputs> {
 public:
  // Call once per frame. True when the pointer is held and moved strictly more than
  // deadZone screen pixels since the previous frame (0 on the frame the button went down).
  bool CheckMouseMoviment(int deadZone);

  Vec2 lastMousePos;     // screen pixels; the zero vector stands for no position
  Vec2 currentMousePos;  // screen pixels; the zero vector stands for no position
};

}  // namespace vel
