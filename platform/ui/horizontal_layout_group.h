// HorizontalLayoutGroup: children in a row, left to right (see layout_group.h).
#pragma once

#include "platform/ui/layout_group.h"

namespace vel {

class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, LayoutGroup> {
 protected:
  bool isVertical() const override { return false; }
};

}  // namespace vel
