// UiAnimator: named animation states of a UI element, played by name.
//
// A state is a clip of tracks; each track moves one property of the animator's own object
// through keys (time in seconds from the clip's start, value), linearly between keys and held
// after the last one:
//   kAnchoredPosition  the RectTransform's anchoredPosition
//   kScale             the object's localScale x and y (the element scales about its pivot)
//   kAlpha             value.x into the CanvasGroup on the object (an error line, once, if
//                      there is none)
// A clip lasts until its last key. Play(name) starts the state from time 0 (again, if it is
// already playing); the clip advances in Update by the frame time and stops at its end with
// the last values applied. An unknown name logs one error line and changes nothing; Play on an
// inactive animator logs a warning and does nothing.
//
// Values before the first Play are the rest pose. When the animator comes back after its
// object was inactive (a menu hidden after its closing animation and shown again), it plays
// `defaultState` if set, else it restores the rest pose, so the element shows as it was built.
//
//   UiClip close;
//   close.tracks.push_back({UiAnimProperty::kAnchoredPosition, {{0, {0, 0}}, {0.4f, {0, -300}}}});
//   close.tracks.push_back({UiAnimProperty::kAlpha, {{0, {1, 0}}, {0.4f, {0, 0}}}});
//   menu->AddComponent<UiAnimator>()->AddState("CloseMenu", close);
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/vec.h"
#include "platform/ui/ui_activity.h"

namespace vel {

enum class UiAnimProperty { kAnchoredPosition, kScale, kAlpha };

struct UiKey {
  float time = 0;
  Vec2 value;
};

struct UiTrack {
  UiAnimProperty property = UiAnimProperty::kAnchoredPosition;
  std::vector<UiKey> keys;  // ascending times
};

struct UiClip {
  std::vector<UiTrack> tracks;
  // The time of the last key of any track.
  float duration() const;
};

class UiAnimator : public ComponentOf<UiAnimator> {
 public:
  std::string defaultState;

  void AddState(std::string name, UiClip clip);
  bool HasState(std::string_view name) const;
  void Play(std::string_view name);
  bool isPlaying() const { return playing_; }
  // The state played last (empty before any).
  const std::string& currentState() const { return current_; }
  float stateTime() const { return time_; }

  void Start() override;
  void Update() override;

 private:
  struct RestPose {
    std::optional<Vec2> position, scale;
    std::optional<float> alpha;
  };
  void Sample(const UiClip& clip, float t);
  void RememberRestPose(const UiClip& clip);
  void RestoreRestPose();
  void Begin(const std::string& name);

  std::map<std::string, UiClip, std::less<>> states_;
  std::string current_;
  float time_ = 0;
  bool playing_ = false;
  bool warned_no_group_ = false;
  uint64_t played_frame_ = 0;  // the frame of the last Play, which a resume must not undo
  RestPose rest_;
  FrameContinuity frames_;
};

}  // namespace vel
