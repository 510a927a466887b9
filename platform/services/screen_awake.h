// When the screen is to be kept on: while a child is painting (a finger or a button held down)
// or has touched the screen (a touch, press, move or key) within the last `awakeSeconds` (two
// minutes), and never while the app is hidden. Otherwise the screen may sleep as the device
// decides. The backends apply it (the desktop's screensaver; the browser's page does the same
// with its wake lock, platform/web/velurim_pre.js).
//
// Times are seconds on any clock that only goes forward; the rule keeps no clock of its own.
#pragma once

#include <optional>

namespace vel {

class ScreenAwake {
 public:
  static constexpr double kAwakeSeconds = 120.0;
  explicit ScreenAwake(double awakeSeconds = kAwakeSeconds) : awake_seconds_(awakeSeconds) {}

  // A touch, press, lift, move or key at `now`.
  void Touched(double now) { last_touch_ = now; }
  // Whether a finger or a button is down now.
  void SetPressing(bool pressing) { pressing_ = pressing; }
  // Hidden (minimised, in the background): nothing is pressed any more.
  void SetVisible(bool visible) {
    visible_ = visible;
    if (!visible) pressing_ = false;
  }

  bool KeepOn(double now) const;
  // The seconds from `now` after which KeepOn turns false by itself; nullopt when it is false
  // already or a press holds it (it changes only with the next event).
  std::optional<double> SecondsLeft(double now) const;

 private:
  double awake_seconds_;
  std::optional<double> last_touch_;
  bool pressing_ = false;
  bool visible_ = true;
};

}  // namespace vel
