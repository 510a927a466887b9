// ScrollRect: a scroll view. Dragging moves `content` inside `viewport` (null: the scroll
// view's own rect) with the pointer; after the release it glides on and slows down.
//
//   horizontal / vertical  which axes move; with an axis off the content keeps its position
//                          on it (drags, glides and clamping alike), and may be switched at any
//                          time, also during a drag
//   movementType           kClamped keeps the content covering the viewport (content smaller
//                          than the viewport rests where its pivot puts it inside); kUnrestricted
//                          lets it go anywhere
//   inertia, decelerationRate
//                          after the release the velocity decays by decelerationRate per second
//                          (0.135: to 13.5 % in one second) and stops below 1 unit per second
//
// onFlickedToEnd fires once each time a glide after the release (not a drag) is stopped by an
// end of the content on a moving axis: the row was flicked to its end.
//
// The content moves through its anchoredPosition. The viewport clips what the content draws
// (and what the pointer can hit) to its rect, whether or not the scroll view is enabled. A
// drag that starts on a button inside the content and passes the event system's drag
// threshold becomes a scroll and cancels the button's click. Pointer movement is converted to
// canvas units of the content's parent, so it follows the finger at any canvas scale.
//
// Nested scroll views: a drag's first clear direction (the larger axis of its movement from
// the press to the point where it becomes a drag) decides which view moves. When this view
// does not move on that axis and an enclosing scroll view (an enabled ScrollRect on an
// ancestor) does, the whole drag is handed to the nearest such view, as if it had begun
// there: a vertical drag on a horizontal row inside a vertical list moves the list. The
// choice holds until the release.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/vec.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_action.h"
#include "platform/ui/ui_activity.h"

namespace vel {

class RectTransform;

enum class ScrollMovement { kClamped, kUnrestricted };

class ScrollRect : public ComponentOf<ScrollRect>, public DragHandler {
 public:
  ScrollRect() = default;
  // A copy (Instantiate) takes the settings, not a drag or glide under way.
  ScrollRect(const ScrollRect& other)
      : ComponentOf<ScrollRect>(other),
        content(other.content),
        viewport(other.viewport),
        horizontal(other.horizontal),
        vertical(other.vertical),
        movementType(other.movementType),
        inertia(other.inertia),
        decelerationRate(other.decelerationRate),
        onFlickedToEnd(other.onFlickedToEnd) {}

  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::kClamped;
  // Canvas units added to the content's rect on its right and bottom edges when clamping:
  // for a content whose rect is the scroll range rather than the size of its children (the
  // children overflow it by the viewport's size), this makes every child reachable.
  Vec2 contentExtraSize;
  bool inertia = true;
  float decelerationRate = 0.135f;
  UiAction<> onFlickedToEnd;

  // Canvas units per second of the content's parent.
  Vec2 velocity() const { return velocity_; }
  bool isDragging() const { return dragging_; }
  void StopMovement() { velocity_ = {}; }
  // The object whose rect clips the content: the viewport's, else this one.
  GameObject* viewportObject() const;

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  // Moves the content, leaving switched-off axes where they are.
  void SetContentPosition(Vec2 position);
  // What must be added to `position` to keep the content covering the viewport (clamped
  // movement; zero otherwise and on switched-off axes).
  Vec2 BoundsOffset(Vec2 position) const;

  // The nearest enclosing scroll view that moves on `vertical_axis` (see above), or null.
  ScrollRect* EnclosingScrollOn(bool vertical_axis) const;

  ScrollRect* handed_to_ = nullptr;  // the enclosing view that has the current drag
  Vec2 velocity_;
  Vec2 previous_position_;
  Vec2 pointer_start_;  // content parent's local units
  Vec2 content_start_;
  bool dragging_ = false;
  FrameContinuity frames_;
};

}  // namespace vel
