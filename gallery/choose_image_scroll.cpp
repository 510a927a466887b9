// The pack list's own flick scrolling: a velocity pushed by finger movement, gliding on after
// the finger stops and decaying to rest within about 1.3 s, and the per-press decision between
// a vertical gesture (the list moves) and a horizontal one (the pack rows scroll).
#include <algorithm>

#include "dialogs/alert_modal.h"
#include "gallery/choose_image.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace vel {

namespace {

// An inactive object is skipped with its whole subtree. A disabled ScrollRect keeps its flag, but
// the children below it are still visited.
void SetHorizontalUnder(GameObject* o, bool value) {
  if (!o || !o->activeInHierarchy()) return;
  for (ScrollRect* scroll : o->GetComponents<ScrollRect>())
    if (scroll->enabled()) scroll->horizontal = value;
  for (const auto& child : o->children()) SetHorizontalUnder(child.get(), value);
}

}  // namespace

Vec3 ChooseImage::PointerPosition() const {
  const Vec2 p = engine().input().mousePosition();
  return {p.x, p.y, 0};
}

void ChooseImage::MovePreviewMenu() {
  const float dt = engine().deltaTime();
  moveForce = std::clamp(moveForce + DefineForce(), -1.0f, 1.0f);
  if (!isMovingVertical) {
    moveForce *= 1 - std::clamp(timeLerp, 0.0f, 1.0f);
    timeLerp += dt * kDecayPerSecond;
    if (timeLerp >= 1) {
      moveForce = 0;
      timeLerp = 1;
    }
  }
  if (!packagesContent) return;
  Vec2 pos = packagesContent->anchoredPosition;
  pos.y += moveForce * kUnitsPerForce;
  if (pos.y < 0) {
    pos.y = 0;
    moveForce = 0;
  }
  if (pos.y > maxMenuY) {
    moveForce = 0;
    pos.y = maxMenuY;
  }
  packagesContent->anchoredPosition = pos;
  if (moveForce != 0) engine().RequestFrame();  // the list still glides
}

float ChooseImage::DefineForce() {
  if (isPressing) {
    const Vec3 pointer = PointerPosition();
    // The tap slop decides: within it a press stays a tap and the list keeps still.
    const float slop = engine().input().tapSlop();
    const float horizontalSlop = slop * kHorizontalSlopFactor;
    const float dx = pointer.x - lastPosTouch.x;
    if ((dx < -horizontalSlop || dx > horizontalSlop) && !hasMoved) {
      isMovingHorizontal = true;
      SetScrollActive(true);
      lastPosTouch = currentPosTouch;
      currentPosTouch = pointer;
    }
    const float dy = pointer.y - lastPosTouch.y;
    if ((dy < -slop || dy > slop) && !isMovingHorizontal) {
      hasMoved = true;
      isMovingVertical = true;
      timeLerp = 0;
      SetScrollActive(false);
      lastPosTouch = currentPosTouch;
      currentPosTouch = pointer;
    } else {
      isMovingVertical = false;
    }
  } else {
    isMovingVertical = false;
  }
  const float dt = engine().deltaTime();
  return dt * ((currentPosTouch.y - lastPosTouch.y) / kForceDivisor) * 30;
}

void ChooseImage::OnChekPress() {
  const Input& input = engine().input();
  const bool ageMenuOpen = selectAgeMenu && selectAgeMenu->activeInHierarchy();
  const bool alertOpen = alert && alert->gameObject() && alert->gameObject()->activeInHierarchy();
  if (ageMenuOpen || alertOpen) ReleaseTouch();
  if (input.GetMouseButtonUp(0)) ReleaseTouch();
  if (input.GetMouseButtonDown(0) && currentSelectedCategory == 0) {
    lastPosTouch = currentPosTouch = PointerPosition();
    isPressing = true;
  }
}

void ChooseImage::ReleaseTouch() {
  isMovingHorizontal = false;
  isMovingVertical = false;
  SetScrollActive(true);
  isPressing = false;
  hasMoved = false;
  // Equal points make DefineForce return 0, while moveForce is left alone so that the list glides
  // on.
  lastPosTouch = currentPosTouch = PointerPosition();
}

void ChooseImage::SetScrollActive(bool value) {
  if (packagesContent) SetHorizontalUnder(packagesContent->gameObject(), value);
}

}  // namespace vel
