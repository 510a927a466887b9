// LayoutGroup: places an element's active children in a row or a column (the base of
// HorizontalLayoutGroup and VerticalLayoutGroup).
//
//   padding         kept free inside the group's rect
//   spacing         between neighbouring children
//   childAlignment  where the row (column) sits in the free space, and where each child sits
//                   across it
//   controlChildWidth / controlChildHeight
//                   the group also sets the children's size on that axis: across the row the
//                   full inner size, along the row an equal share of it
//
// Children keep their own size otherwise; only active children that carry a RectTransform
// take part, in child order (rows run left to right, columns top to bottom). The group
// drives its children's anchors (a point at the group's top-left corner), sizeDelta and
// anchoredPosition: set those through the group, not by hand. The layout pass (ui_tree.h)
// runs every group before the pointer is handled and before the UI is drawn; Apply() runs one
// at once.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/vec.h"
#include "platform/ui/ui_types.h"

namespace vel {

class RectTransform;

class LayoutGroup : public Component {
 public:
  UiPadding padding;
  float spacing = 0;
  UiAlignment childAlignment = UiAlignment::kUpperLeft;
  bool controlChildWidth = false;
  bool controlChildHeight = false;

  // Places the children now.
  void Apply();
  // What the children need: padding, the children's sizes and the spacing along the row; the
  // padding and the largest child across it. Canvas units.
  Vec2 PreferredSize() const;

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup&) = default;
  virtual bool isVertical() const = 0;

 private:
  std::vector<RectTransform*> LaidOutChildren() const;
};

}  // namespace vel
