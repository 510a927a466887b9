// Chooses, once when its canvas is created, whether the canvas scales with the screen's width
// (narrow phones) or its height (tablets): the main camera's aspect, width / height in single
// precision, strictly above the double 0.7 scales with the height.
#pragma once

#include "platform/engine/component.h"

namespace vel {

class ResizeCanvas : public ComponentOf<ResizeCanvas> {
 public:
  void Awake() override;
  // The match weight for an aspect: 1 (height) above 0.7, else 0 (width).
  static float MatchFor(float aspect) { return static_cast<double>(aspect) > 0.7 ? 1.0f : 0.0f; }
};

}  // namespace vel
