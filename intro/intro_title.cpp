/*
 * Derives each letter's position and each splash's scale from a single clock, elapsed_, rather
 * than from the previous frame. Start records the resting positions in rest_, Update advances the
 * clock, and Apply places everything for that time. Start must come first, because letters without
 * an entry in rest_ are not moved.
 */
#include "intro/intro_title.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace vel {

namespace {
// When the splashes start popping: after the last letter has landed.
float SplashStart(size_t letterCount) {
  // Six letters give 6 * 0.35 + 0.7 = 2.8 s. The last one starts at 1.75 s and lands at 2.45 s, so
  // one more letter delay passes before the first splash.
  return static_cast<float>(letterCount) * IntroTitle::kLetterDelay + IntroTitle::kDropSeconds;
}
}  // namespace

void IntroTitle::RemapReferences(const CloneMap& map) {
  for (GameObject*& o : letters) map.Remap(o);
  for (GameObject*& o : splashes) map.Remap(o);
}

float IntroTitle::DropOffset(float t) {
  if (t <= 0) return kDropHeight;
  const float fall = kDropSeconds * 0.7f;
  if (t < fall) {
    const float u = t / fall;  // accelerating fall
    return kDropHeight * (1 - u * u);
  }
  if (t < kDropSeconds) {
    const float u = (t - fall) / (kDropSeconds - fall);  // one hop of 30 units
    // 4u(1 - u) is 0 at both ends and 1 at u = 0.5, so the hop peaks at 30 and joins the fall and
    // the rest without a jump.
    return 30.0f * 4 * u * (1 - u);
  }
  return 0;
}

float IntroTitle::PopScale(float t) {
  if (t <= 0) return 0;
  if (t >= kPopSeconds) return 1;
  const float u = t / kPopSeconds;
  // Both branches give 1.15 at u = 0.7 (0.28 s), and the second ends at 1.
  return u < 0.7f ? 1.15f * (u / 0.7f) : 1.15f - 0.15f * ((u - 0.7f) / 0.3f);
}

void IntroTitle::Start() {
  rest_.clear();
  for (GameObject* o : letters) {
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    // A letter without a transform still gets an entry, which keeps the indices of rest_ and
    // letters aligned.
    rest_.push_back(rt ? rt->anchoredPosition : Vec2{});
  }
  elapsed_ = 0;
  Apply();
}

void IntroTitle::Update() {
  Engine& eng = engine();
  elapsed_ += eng.deltaTime();
  Apply();
  // Under way until the last splash has popped.
  const float end = SplashStart(letters.size()) +
                    static_cast<float>(splashes.empty() ? 0 : splashes.size() - 1) * 0.25f +
                    kPopSeconds;
  if (elapsed_ < end) eng.RequestFrame();
}

void IntroTitle::Apply() {
  for (size_t i = 0; i < letters.size() && i < rest_.size(); ++i) {
    auto* rt = letters[i] ? letters[i]->GetComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    const float t = elapsed_ - static_cast<float>(i) * kLetterDelay;
    rt->anchoredPosition = rest_[i] + Vec2(0, DropOffset(t));
  }
  const float start = SplashStart(letters.size());
  for (size_t i = 0; i < splashes.size(); ++i) {
    if (!splashes[i]) continue;
    const float s = PopScale(elapsed_ - start - static_cast<float>(i) * 0.25f);
    splashes[i]->SetLocalScale({s, s, 1});
  }
}

}  // namespace vel
