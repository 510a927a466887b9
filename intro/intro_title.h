// The intro's title animation, our stand-in for a video: the letters of the name drop in one
// after another and bounce, then the paint splashes pop up around them. Purely visual and
// driven by the frame time; it reads no input.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/vec.h"

namespace vel {

class GameObject;

class IntroTitle : public ComponentOf<IntroTitle> {
 public:
  static constexpr float kLetterDelay = 0.35f;  // between two letters' starts
  static constexpr float kDropSeconds = 0.7f;   // one letter's fall and bounce
  static constexpr float kDropHeight = 520.0f;  // canvas units above its resting place
  static constexpr float kPopSeconds = 0.4f;    // one splash growing to full size

  // Scene references: each letter's object (with a RectTransform) and each splash's object.
  std::vector<GameObject*> letters;
  std::vector<GameObject*> splashes;

  void Start() override;
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

  float elapsed() const { return elapsed_; }

  // The drop's offset above the resting place for a letter `t` seconds after its start:
  // kDropHeight before it starts, 0 at rest, with one small bounce at the end.
  static float DropOffset(float t);
  // A splash's scale `t` seconds after its start: 0 before, a slight overshoot, 1 at rest.
  static float PopScale(float t);

 private:
  void Apply();

  float elapsed_ = 0;
  std::vector<Vec2> rest_;  // each letter's resting anchored position
};

}  // namespace vel
