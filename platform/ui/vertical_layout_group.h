// VerticalLayoutGroup: children in a column, top to bottom (see layout_group.h).
#pragma once

#include "platform/ui/layout_group.h"

namespace vel {

class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup, LayoutGroup> {
 protected:
  bool isVertical() const override { return true; }
};

}  // namespace vel
