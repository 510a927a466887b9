/*
 * Copies the layout group's preferred size onto the element's rect, one axis at a time, leaving an
 * axis alone unless its mode is kPreferredSize.
 */
#include "platform/ui/content_size_fitter.h"

#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace vel {

void ContentSizeFitter::Apply() {
  LayoutGroup* group = GetComponent<LayoutGroup>();
  RectTransform* rt = GetComponent<RectTransform>();
  if (!group || !rt) return;
  const Vec2 preferred = group->PreferredSize();
  if (horizontalFit == FitMode::kPreferredSize) rt->SetWidth(preferred.x);
  if (verticalFit == FitMode::kPreferredSize) rt->SetHeight(preferred.y);
}

}  // namespace vel
