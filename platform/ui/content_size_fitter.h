// ContentSizeFitter: sizes its element to what the LayoutGroup on the same object needs
// (LayoutGroup::PreferredSize), per axis. Rows and lists that grow with their children use it.
// The element grows away from its pivot (a pivot at the left edge grows to the right). Without
// a LayoutGroup or a RectTransform on the object it does nothing.
#pragma once

#include "platform/engine/component.h"

namespace vel {

enum class FitMode { kUnconstrained, kPreferredSize };

class ContentSizeFitter : public ComponentOf<ContentSizeFitter> {
 public:
  FitMode horizontalFit = FitMode::kUnconstrained;
  FitMode verticalFit = FitMode::kUnconstrained;

  // Resizes now (the layout pass also runs it every frame, before the object's own group).
  void Apply();
};

}  // namespace vel
