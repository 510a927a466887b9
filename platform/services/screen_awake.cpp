/*
 * Derives the answer from stored events and the caller's clock.
 */
#include "platform/services/screen_awake.h"

namespace vel {

bool ScreenAwake::KeepOn(double now) const {
  if (!visible_) return false;
  if (pressing_) return true;
  return last_touch_ && now - *last_touch_ < awake_seconds_;
}

std::optional<double> ScreenAwake::SecondsLeft(double now) const {
  if (!KeepOn(now) || pressing_) return std::nullopt;
  // KeepOn held without a press, so last_touch_ has a value here.
  return *last_touch_ + awake_seconds_ - now;
}

}  // namespace vel
