/*
 * Moves the child text down on press and back up by the same amount on release.
 */
#include "platform/ui/button_text_pressed.h"

#include "platform/ui/rect_transform.h"

namespace vel {

void ButtonTextPressed::OnPointerDown(const PointerEventData&) {
  MoveText(-6);
}

void ButtonTextPressed::OnPointerUp(const PointerEventData&) {
  MoveText(6);
}

void ButtonTextPressed::MoveText(float dy) {
  GameObject* text = gameObject()->Find("Text");
  if (!text) return;
  if (auto* rt = text->GetComponent<RectTransform>()) {
    rt->anchoredPosition.y += dy;
  } else {
    // Without a RectTransform the shift goes to the local position, leaving x and z alone.
    Vec3 p = text->localPosition();
    text->SetLocalPosition(Vec3(p.x, p.y + dy, p.z));
  }
}

}  // namespace vel
