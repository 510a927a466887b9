/*
 * Queues pushed pointer, touch, key and wheel events and turns them, once per NewFrame, into the
 * state that the queries read. The Push calls also decide which finger holds the pointer, judging
 * by touches_ as the last frame left it. NewFrame lets one button change through per frame, and
 * one change per key; what would hide an earlier change waits in the queues for a later frame.
 * CancelAll and ReleaseAll give up the held button through the same queue, so it stays held until
 * the next NewFrame.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"

namespace vel {

// touches() returns a reference, so a blocked frame needs a real empty list that outlives the
// call.
const std::vector<Touch> Input::kNoTouches;

Touch Input::GetTouch(int index) const {
  // In a blocked frame touchCount() is 0, so every index ends here. The default touch reads as
  // finger 0 with phase kBegan, so it cannot be told from a real one by its fields.
  if (index < 0 || index >= touchCount()) {
    Log::Error("Input::GetTouch: no touch " + std::to_string(index));
    return Touch{};
  }
  return touches()[static_cast<size_t>(index)];
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Mouse ScrollWheel") return consumed_ ? 0.0f : scroll_;
  Log::Error("Input::GetAxis: unknown axis '" + std::string(name) + "'");
  return 0.0f;
}

void Input::PushPointerMove(Vec2 pos) {
  pending_pointer_pos_ = pos;
  // With no button event waiting, the position changes at once, even before NewFrame. Otherwise
  // only the pending position moves, and NewFrame picks which one the frame shows.
  if (pending_buttons_.empty()) pointer_pos_ = pos;
}

void Input::PushPointerButton(bool down, Vec2 pos) {
  pending_buttons_.push_back({down, pos});
  pending_pointer_pos_ = pos;
}

std::vector<Touch> Input::activeTouches() const {
  std::vector<Touch> out;
  for (const Touch& t : touches())
    if (!t.resting) out.push_back(t);
  return out;
}

// The result points into touches_ and is good only until NewFrame adds or erases touches. A finger
// pushed down since the last frame is not found yet.
const Touch* Input::FindTouch(int finger) const {
  for (const Touch& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void Input::MarkPointerResting() {
  for (Touch& t : touches_) {
    if (t.fingerId != pointer_finger_ || t.travelled) continue;
    // marked makes NewFrame keep the finger at rest whatever its age, until it travels. resting is
    // set as well so that the current frame and the Push calls before the next one already see it.
    t.marked = true;
    t.resting = true;
  }
}

void Input::HandPointerTo(int finger, Vec2 pos) {
  // The cancel must be queued ahead of the new press: without it the press would find held_
  // already true and be dropped as a repeat.
  if (pointer_finger_ >= 0) pending_buttons_.push_back({false, pointer_pos_, true});
  pointer_finger_ = finger;
  PushPointerButton(true, pos);
}

void Input::PushTouchDown(int finger, Vec2 pos) {
  pending_touches_.push_back({PendingTouch::kDown, finger, pos});
  if (!touch_drives_pointer_ || finger == pointer_finger_) return;
  const Touch* holder = pointer_finger_ >= 0 ? FindTouch(pointer_finger_) : nullptr;
  // holder is null when the pointer's finger went down after the last frame; it cannot be resting
  // yet, so it keeps the pointer.
  if (pointer_finger_ < 0 || (holder && holder->resting)) HandPointerTo(finger, pos);
}
void Input::PushTouchMove(int finger, Vec2 pos) {
  pending_touches_.push_back({PendingTouch::kMove, finger, pos});
  if (!touch_drives_pointer_) return;
  if (finger == pointer_finger_) {
    PushPointerMove(pos);
    return;
  }
  // A finger that sets off while the pointer is free or resting takes it over.
  const Touch* t = FindTouch(finger);
  if (!t || t->phase == TouchPhase::kEnded || t->travelled) return;
  // Measured from where the finger went down: with a slop of 8, a move to 8 pixels away changes
  // nothing and one to 9 takes the pointer. After the next NewFrame the finger counts as travelled
  // and can no longer take it over this way.
  if (Vec2::Distance(pos, t->startPosition) <= tap_slop_) return;
  const Touch* holder = pointer_finger_ >= 0 ? FindTouch(pointer_finger_) : nullptr;
  if (pointer_finger_ < 0 || (holder && holder->resting)) HandPointerTo(finger, pos);
}
void Input::PushTouchUp(int finger, Vec2 pos) {
  pending_touches_.push_back({PendingTouch::kUp, finger, pos});
  if (touch_drives_pointer_ && finger == pointer_finger_) {
    PushPointerButton(false, pos);
    // The pointer is free at once, so another finger pushed down before the next frame can take
    // it; its press queues behind this release.
    pointer_finger_ = -1;
  }
}
void Input::PushScroll(float steps) {
  pending_scroll_ += steps;
}
void Input::PushKey(Key k, bool down) {
  pending_keys_.push_back({k, down});
}

void Input::CancelAll() {
  pending_buttons_.clear();
  pending_touches_.clear();
  pending_keys_.clear();
  pending_scroll_ = 0;
  pending_pointer_pos_ = pointer_pos_;
  // Only a press that a frame has already shown needs canceling; one still waiting was dropped
  // with the queue above. The keys below are let go directly, so no GetKeyUp follows.
  if (held_) pending_buttons_.push_back({false, pointer_pos_, true});
  for (Touch& t : touches_) t.phase = TouchPhase::kCanceled;
  keys_held_.fill(false);
  pointer_finger_ = -1;
}

void Input::ReleaseAll() {
  pointer_finger_ = -1;
  // Unlike in CancelAll the queues are kept, and the releases go behind what already waits. A
  // button release that repeats a queued one changes nothing and is skipped by NewFrame.
  if (held_) pending_buttons_.push_back({false, pending_pointer_pos_});
  for (const Touch& t : touches_) {
    if (t.phase != TouchPhase::kEnded && t.phase != TouchPhase::kCanceled)
      pending_touches_.push_back({PendingTouch::kUp, t.fingerId, t.position});
  }
  for (size_t k = 0; k < keys_held_.size(); ++k)
    if (keys_held_[k]) pending_keys_.push_back({static_cast<Key>(k), false});
}

void Input::NewFrame(float dt) {
  consumed_ = block_next_;
  block_next_ = false;
  // Pointer: at most one transition per frame; later events wait for the next frame.
  down_ = up_ = canceled_ = false;
  bool transitioned = false;
  size_t consumed = 0;
  Vec2 transition_pos;
  // With a press, a release and a press queued, this frame takes the first press and stops at the
  // release; the next two frames take one each. Repeats of the state just reached are swallowed on
  // the way and cost no frame.
  for (; consumed < pending_buttons_.size(); ++consumed) {
    const PendingButton& e = pending_buttons_[consumed];
    if (e.down == held_) continue;  // no change (a repeated down or up)
    if (transitioned) break;
    transitioned = true;
    transition_pos = e.pos;
    if (e.down) {
      down_ = held_ = true;
    } else if (e.cancel) {
      canceled_ = true;
      held_ = false;
    } else {
      up_ = true;
      held_ = false;
    }
  }
  pending_buttons_.erase(pending_buttons_.begin(),
                         pending_buttons_.begin() + static_cast<std::ptrdiff_t>(consumed));
  // While a button change still waits, the pointer stays where this frame's change happened. A
  // press at (10, 10) and a release at (50, 50) pushed together show (10, 10) in the first frame
  // and (50, 50) in the second.
  pointer_pos_ =
      (transitioned && !pending_buttons_.empty()) ? transition_pos : pending_pointer_pos_;

  // Touches: drop the ones that ended last frame, then apply this frame's events.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::kEnded || t.phase == TouchPhase::kCanceled;
  });
  // before and began match touches_ index by index, so a touch appended below is appended to both,
  // and none may be erased until the phases are set.
  std::vector<Vec2> before;
  before.reserve(touches_.size());
  for (const Touch& t : touches_) before.push_back(t.position);
  std::vector<bool> began(touches_.size(), false);
  std::vector<PendingTouch> deferred;
  // Once one event of a finger waits for the next frame, the finger's later events wait too,
  // so that they keep their order (an up, then a down of the same id, is a new touch).
  std::vector<int> deferred_fingers;
  auto defer = [&](const PendingTouch& e) {
    deferred.push_back(e);
    if (std::find(deferred_fingers.begin(), deferred_fingers.end(), e.finger) ==
        deferred_fingers.end())
      deferred_fingers.push_back(e.finger);
  };
  auto find = [this](int finger) -> Touch* {
    for (Touch& t : touches_)
      if (t.fingerId == finger) return &t;
    return nullptr;
  };
  for (const PendingTouch& e : pending_touches_) {
    if (std::find(deferred_fingers.begin(), deferred_fingers.end(), e.finger) !=
        deferred_fingers.end()) {
      deferred.push_back(e);
      continue;
    }
    Touch* t = find(e.finger);
    switch (e.kind) {
      case PendingTouch::kDown:
        if (t && t->phase == TouchPhase::kEnded) {
          defer(e);  // the id lifted this frame: the new touch begins in the next one
        } else if (t) {
          t->position = e.pos;  // a repeated down: treat as a move
        } else {
          {
            Touch t{};
            t.fingerId = e.finger;
            t.position = e.pos;
            touches_.push_back(t);
          }
          before.push_back(e.pos);
          began.push_back(true);
        }
        break;
      case PendingTouch::kMove:
        if (t && t->phase != TouchPhase::kEnded) t->position = e.pos;
        break;
      case PendingTouch::kUp: {
        if (!t) break;
        size_t i = static_cast<size_t>(t - touches_.data());
        if (began[i]) {
          defer(e);  // let the finger be seen down for one frame
        } else {
          t->position = e.pos;
          t->phase = TouchPhase::kEnded;
        }
        break;
      }
    }
  }
  pending_touches_ = std::move(deferred);
  for (size_t i = 0; i < touches_.size(); ++i) {
    Touch& t = touches_[i];
    // A new touch has no earlier position, so its delta is zero even if moves came in the same
    // frame; startPosition is then the place after those moves.
    t.deltaPosition = began[i] ? Vec2{} : t.position - before[i];
    if (began[i]) {
      t.phase = TouchPhase::kBegan;
      t.startPosition = t.position;
      t.age = 0;
      t.travelled = t.marked = t.engaged = false;
    } else {
      // A lifting finger keeps kEnded but still reports its last movement in deltaPosition.
      if (t.phase != TouchPhase::kEnded)
        t.phase = (t.deltaPosition == Vec2{}) ? TouchPhase::kStationary : TouchPhase::kMoved;
      t.age += dt;
      if (Vec2::Distance(t.position, t.startPosition) > tap_slop_) t.travelled = true;
    }
  }
  // A finger landing beside an active one makes a gesture with it.
  for (size_t i = 0; i < touches_.size(); ++i) {
    if (!began[i]) continue;
    for (size_t j = 0; j < touches_.size(); ++j) {
      // resting is still the last frame's value here, as it is recomputed only after this loop, so
      // a palm already at rest does not engage a new finger.
      if (j == i || touches_[j].resting || touches_[j].phase == TouchPhase::kEnded) continue;
      touches_[i].engaged = touches_[j].engaged = true;
    }
  }
  // With frames of 0.25 s an unmoved lone finger has ages 0, 0.25 and 0.5, and rests from its
  // third frame. engaged only stops rest by time; a mark still counts.
  for (Touch& t : touches_)
    t.resting = !t.travelled && (t.marked || (t.age >= kRestSeconds && !t.engaged));

  scroll_ = pending_scroll_;
  pending_scroll_ = 0;

  // Keys: one transition per key per frame.
  keys_down_.fill(false);
  keys_up_.fill(false);
  std::array<bool, static_cast<size_t>(Key::kCount)> changed{};
  std::vector<PendingKey> later;
  for (const PendingKey& e : pending_keys_) {
    size_t k = Index(e.key);
    // A repeat is dropped only while the key has not changed in this frame. After a change all its
    // later events wait, so down, up, down plays over three frames in order.
    if (e.down == keys_held_[k] && !changed[k]) continue;
    if (changed[k]) {
      later.push_back(e);
      continue;
    }
    changed[k] = true;
    keys_held_[k] = e.down;
    (e.down ? keys_down_ : keys_up_)[k] = true;
  }
  pending_keys_ = std::move(later);
  // Compared with the stored position of the last frame, because PushPointerMove may have changed
  // pointer_pos_ before this call.
  moved_ = !(pointer_pos_ == last_frame_pointer_);
  last_frame_pointer_ = pointer_pos_;
}

bool Input::Busy() const {
  auto any = [](const auto& keys) {
    for (bool k : keys)
      if (k) return true;
    return false;
  };
  // Reads the state without regard to blocking, so frames keep running under an overlay that
  // consumes the input.
  return moved_ || down_ || held_ || up_ || canceled_ || scroll_ != 0 || !touches_.empty() ||
         any(keys_down_) || any(keys_held_) || any(keys_up_) || !pending_buttons_.empty() ||
         !pending_touches_.empty() || !pending_keys_.empty() || pending_scroll_ != 0;
}

}  // namespace vel
