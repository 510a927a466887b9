/*
 * Plays keyed tracks onto the animator's own object. Begin saves the rest pose and applies the
 * clip's first values; Update then adds the frame time and samples again until the clip ends.
 * Start and Update share one frame counter, and when Update finds a gap in it, the interrupted
 * state gives way to the default state or the rest pose.
 */
#include "platform/ui/ui_animator.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace vel {
namespace {

// Relies on ascending key times: the first key later than t closes the segment to blend. With 0 at
// time 0 and -300 at 0.4, t = 0.1 gives k = 0.25 and a value of -75.
Vec2 ValueAt(const std::vector<UiKey>& keys, float t) {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const UiKey& a = keys[i - 1];
    const UiKey& b = keys[i];
    // The strict comparison lets two keys share a time to make a jump: at exactly that time the
    // later key's value applies.
    if (t < b.time) {
      const float span = b.time - a.time;
      const float k = span > 0 ? (t - a.time) / span : 1.0f;
      return a.value + (b.value - a.value) * k;
    }
  }
  return keys.back().value;
}

uint64_t CurrentFrame(const Component& owner) {
  const Engine* engine = owner.engineIfAny();
  return engine ? engine->frameCount() : 0;
}

}  // namespace

float UiClip::duration() const {
  float d = 0;
  for (const UiTrack& t : tracks)
    if (!t.keys.empty()) d = std::max(d, t.keys.back().time);
  return d;
}

void UiAnimator::AddState(std::string name, UiClip clip) {
  states_[std::move(name)] = std::move(clip);
}

bool UiAnimator::HasState(std::string_view name) const {
  return states_.find(name) != states_.end();
}

void UiAnimator::Play(std::string_view name) {
  auto it = states_.find(name);
  const std::string where = gameObject() ? gameObject()->Path() : std::string("?");
  if (it == states_.end()) {
    Log::Error("UiAnimator on '" + where + "': no state '" + std::string(name) + "'");
    return;
  }
  if (!IsActiveAndEnabled()) {
    Log::Warning("UiAnimator on '" + where + "' is inactive; '" + std::string(name) +
                 "' not played");
    return;
  }
  Begin(it->first);
}

void UiAnimator::Begin(const std::string& name) {
  auto it = states_.find(name);
  if (it == states_.end()) {
    Log::Error("UiAnimator: no default state '" + name + "'");
    return;
  }
  // Must come before Sample, which overwrites the very values being saved.
  RememberRestPose(it->second);
  current_ = name;
  time_ = 0;
  playing_ = true;
  // Lets Update tell a state started in the frame the object came back from one left over from
  // before the gap.
  played_frame_ = CurrentFrame(*this);
  Sample(it->second, 0);
}

void UiAnimator::Start() {
  frames_.Resumed(*this);
  // A state already started by Play before Start runs is left to continue.
  if (!defaultState.empty() && !playing_) Begin(defaultState);
}

void UiAnimator::Update() {
  if (frames_.Resumed(*this) && played_frame_ != CurrentFrame(*this)) {
    // Back after its object was hidden: show the element as built (or as the default state
    // begins), not as the last animation left it.
    playing_ = false;
    if (!defaultState.empty()) {
      Begin(defaultState);
    } else {
      RestoreRestPose();
    }
  }
  if (!playing_) return;
  // Looked up by name each frame, so a clip replaced through AddState while it plays takes effect
  // at once.
  auto it = states_.find(current_);
  if (it == states_.end()) {
    playing_ = false;
    return;
  }
  const float duration = it->second.duration();
  time_ += engine().deltaTime();
  // Clamping makes the last sample land exactly on the final key. At 0.38 a step of 0.05
  // overshoots a 0.4 second clip, so 0.4 is sampled. A clip without keys ends on its first Update.
  if (time_ >= duration) {
    time_ = duration;
    playing_ = false;
  }
  Sample(it->second, time_);
  if (playing_) engine().RequestFrame();
}

void UiAnimator::Sample(const UiClip& clip, float t) {
  GameObject* o = gameObject();
  if (!o) return;
  for (const UiTrack& track : clip.tracks) {
    if (track.keys.empty()) continue;
    const Vec2 v = ValueAt(track.keys, t);
    switch (track.property) {
      case UiAnimProperty::kAnchoredPosition:
        if (RectTransform* rt = o->GetComponent<RectTransform>()) rt->anchoredPosition = v;
        break;
      case UiAnimProperty::kScale: {
        const Vec3 s = o->localScale();
        o->SetLocalScale({v.x, v.y, s.z});
        break;
      }
      case UiAnimProperty::kAlpha:
        if (CanvasGroup* g = o->GetComponent<CanvasGroup>()) {
          g->alpha = v.x;
        } else if (!warned_no_group_) {
          warned_no_group_ = true;
          Log::Error("UiAnimator on '" + o->Path() + "': an alpha track needs a CanvasGroup");
        }
        break;
    }
  }
}

// Each property is saved once, the first time a clip with a track for it begins. Later clips must
// not overwrite it, because by then the object may hold animated values.
void UiAnimator::RememberRestPose(const UiClip& clip) {
  GameObject* o = gameObject();
  if (!o) return;
  for (const UiTrack& track : clip.tracks) {
    switch (track.property) {
      case UiAnimProperty::kAnchoredPosition:
        if (!rest_.position)
          if (const RectTransform* rt = o->GetComponent<RectTransform>())
            rest_.position = rt->anchoredPosition;
        break;
      case UiAnimProperty::kScale:
        if (!rest_.scale) rest_.scale = o->localScale().xy();
        break;
      case UiAnimProperty::kAlpha:
        if (!rest_.alpha)
          if (const CanvasGroup* g = o->GetComponent<CanvasGroup>()) rest_.alpha = g->alpha;
        break;
    }
  }
}

// Properties that no clip has touched were never saved and stay as they are. The saved values are
// kept for the next return.
void UiAnimator::RestoreRestPose() {
  GameObject* o = gameObject();
  if (!o) return;
  if (rest_.position)
    if (RectTransform* rt = o->GetComponent<RectTransform>())
      rt->anchoredPosition = *rest_.position;
  if (rest_.scale) o->SetLocalScale({rest_.scale->x, rest_.scale->y, o->localScale().z});
  if (rest_.alpha)
    if (CanvasGroup* g = o->GetComponent<CanvasGroup>()) g->alpha = *rest_.alpha;
}

}  // namespace vel
