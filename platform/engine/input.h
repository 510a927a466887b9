// Per-frame input state, read by components, fed by an input source (the SDL adapter, a replay
// file or a test) through the Push calls, and turned into frame state by NewFrame.
//
// Screen positions are in pixels with the origin at the bottom-left corner of the window and
// y growing upwards.
//
// Pointer: the mouse, or on a touch screen the first touch. ButtonDown is true in the frame
// the primary button went down, Button while it is held (also in the frame it went down),
// ButtonUp in the frame it went up. A press and release that arrive within one frame are
// spread over two frames (down and held in the first, up in the next), so every click has a
// held frame.
//
// Touches: each finger down has an id, a position, the movement since the previous frame and
// a phase: began (first frame), moved, stationary (did not move this frame), ended (the frame
// it lifted; it is gone the frame after), canceled (dropped without a lift: CancelAll).
//
// Resting fingers: a finger that has stayed within the tap slop of where it went down for
// kRestSeconds, or that the app marked (MarkPointerResting: it went down on a bar or a margin)
// and has not left the slop since, is resting: a palm or a thumb holding the device. It is not
// one of the active touches (activeTouchCount), so it makes no gesture. A finger that leaves
// the slop is active again for good. Fingers that were down together while active (a pinch,
// however slow) do not come to rest by time.
//
// Touches drive the pointer (SetTouchDrivesPointer, on in the app): the first finger down is
// the pointer, as on a device. A new finger that goes down, or a finger that leaves the slop,
// while the pointer's finger rests takes the pointer over: the resting finger's press is
// canceled (GetMouseButtonCanceled that frame: no up, so nothing is tapped or filled there)
// and the new finger presses in the next frame. So the newest moving or tapping finger paints.
//
// Tap slop (tapSlop, pixels): a press that moves less than this before it lifts is a tap; the
// platform sets it from the screen's density (about 3 mm; 8 px with a mouse).
//
// Blocking, for a modal overlay that answers the input itself (the parental gate):
//   ConsumeAll      the rest of this frame sees no button, key, touch or wheel (the pointer
//                   keeps its position);
//   BlockNextFrame  the same for the whole of the next frame; an open overlay renews it every
//                   frame, so an overlay that is gone (hidden, destroyed, its scene replaced)
//                   blocks at most one frame more.
// What is held goes on being tracked, so the first free frame reports it as before. The Raw
// queries ignore blocking: the UI's event system reads them (the overlay's own buttons must
// work) and so does the overlay itself.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/vec.h"

namespace vel {

enum class TouchPhase { kBegan, kMoved, kStationary, kEnded, kCanceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::kBegan;
  // Kept by Input: where the finger went down, how long it has been down, whether it has left
  // the tap slop since, whether the app marked it, and the resting state they give.
  Vec2 startPosition;
  float age = 0;
  bool travelled = false;
  bool marked = false;
  bool engaged = false;  // went down together with another active finger: a gesture's
  bool resting = false;
};

enum class Key { kBack, kK, kCount };

class Input {
 public:
  // --- queries, valid for the current frame ---
  Vec2 mousePosition() const { return pointer_pos_; }
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && down_ && !consumed_; }
  bool GetMouseButton(int button = 0) const { return button == 0 && held_ && !consumed_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && up_ && !consumed_; }
  // The frame the pointer's press was given up without a release (a resting finger's press
  // handed to another finger, CancelAll): nothing may act on it as a tap.
  bool GetMouseButtonCanceled() const { return canceled_ && !consumed_; }
  bool RawMouseButtonCanceled() const { return canceled_; }
  int touchCount() const { return static_cast<int>(touches().size()); }
  // The touches that are not resting, in order, and their number.
  std::vector<Touch> activeTouches() const;
  int activeTouchCount() const { return static_cast<int>(activeTouches().size()); }
  // nullptr-safe: an index out of range gives a default touch (and a log line).
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return consumed_ ? kNoTouches : touches_; }
  // Named axes; only "Mouse ScrollWheel" exists (wheel steps this frame, up positive).
  float GetAxis(std::string_view name) const;
  bool GetKeyDown(Key k) const { return keys_down_[Index(k)] && !consumed_; }
  bool GetKey(Key k) const { return keys_held_[Index(k)] && !consumed_; }
  bool GetKeyUp(Key k) const { return keys_up_[Index(k)] && !consumed_; }
  // --- blocking (see the top of this file) ---
  void ConsumeAll() { consumed_ = true; }
  void BlockNextFrame() { block_next_ = true; }
  bool consumed() const { return consumed_; }
  bool RawMouseButtonDown() const { return down_; }
  bool RawMouseButton() const { return held_; }
  bool RawMouseButtonUp() const { return up_; }
  bool RawKeyUp(Key k) const { return keys_up_[Index(k)]; }
  // Screen size in pixels, set by the window.
  int screenWidth() const { return screen_w_; }
  int screenHeight() const { return screen_h_; }
  float tapSlop() const { return tap_slop_; }
  void SetTapSlop(float pixels) { tap_slop_ = pixels > 0 ? pixels : kDefaultTapSlop; }
  static constexpr float kDefaultTapSlop = 8;  // pixels, a mouse on the desktop
  static constexpr float kRestSeconds = 0.3f;
  // See the top of this file.
  void SetTouchDrivesPointer(bool on) { touch_drives_pointer_ = on; }
  bool touchDrivesPointer() const { return touch_drives_pointer_; }
  // Marks the finger that holds the pointer as resting while it stays within the slop.
  void MarkPointerResting();
  // Whether input is under way: something changed in this frame (the pointer moved, a press,
  // a release, a wheel step, a key), something is held (a button, a finger, a key), or events
  // wait for the next frame. While it is, every frame runs (a held finger counts its long
  // press, a resting one its rest).
  bool Busy() const;

  // --- feeding, between frames ---
  void PushPointerMove(Vec2 pos);
  void PushPointerButton(bool down, Vec2 pos);
  void PushTouchDown(int finger, Vec2 pos);
  void PushTouchMove(int finger, Vec2 pos);
  void PushTouchUp(int finger, Vec2 pos);
  void PushScroll(float steps);
  void PushKey(Key k, bool down);
  void SetScreenSize(int w, int h) {
    screen_w_ = w;
    screen_h_ = h;
  }
  // Drops every finger and releases the pointer (the window lost focus).
  void ReleaseAll();
  // Drops everything pushed and not yet seen, and gives up what is held without a release:
  // the pointer's press is canceled, the fingers canceled, the keys let go. Nothing that was
  // under way acts afterwards (the screen was turned, a scene was replaced).
  void CancelAll();

  // Turns what was pushed since the last call into this frame's state; `dt` is the frame's
  // time, for the fingers' ages.
  void NewFrame(float dt = 0);

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  struct PendingButton {
    bool down;
    Vec2 pos;
    bool cancel = false;
  };
  const Touch* FindTouch(int finger) const;
  // Gives the pointer to `finger` at `pos`, canceling the press of the finger that held it.
  void HandPointerTo(int finger, Vec2 pos);
  struct PendingTouch {
    enum Kind { kDown, kMove, kUp } kind;
    int finger;
    Vec2 pos;
  };
  struct PendingKey {
    Key key;
    bool down;
  };

  static const std::vector<Touch> kNoTouches;

  // Frame state.
  bool consumed_ = false;
  bool block_next_ = false;
  Vec2 pointer_pos_;
  bool down_ = false, held_ = false, up_ = false, canceled_ = false;
  bool moved_ = false;  // the pointer moved in this frame
  Vec2 last_frame_pointer_;
  float tap_slop_ = kDefaultTapSlop;
  bool touch_drives_pointer_ = false;
  int pointer_finger_ = -1;  // the finger that holds the pointer, or -1
  std::vector<Touch> touches_;
  float scroll_ = 0;
  std::array<bool, static_cast<size_t>(Key::kCount)> keys_down_{}, keys_held_{}, keys_up_{};
  int screen_w_ = 0, screen_h_ = 0;

  // Pushed since the last frame.
  Vec2 pending_pointer_pos_;
  std::vector<PendingButton> pending_buttons_;
  std::vector<PendingTouch> pending_touches_;
  std::vector<PendingKey> pending_keys_;
  float pending_scroll_ = 0;
};

}  // namespace vel
