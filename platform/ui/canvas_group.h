// CanvasGroup: settings for an element and everything under it.
//
//   alpha           multiplies the alpha of every graphic in the subtree (groups nest by
//                   multiplying); UiAnimator's alpha tracks write it
//   interactable    false makes every Selectable in the subtree non-interactable
//   blocksRaycasts  false makes the subtree invisible to the pointer
#pragma once

#include "platform/engine/component.h"

namespace vel {

class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace vel
