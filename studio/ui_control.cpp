/*
 * Counts and logs each request to leave the painting screen, whether the Back key polled in Update
 * or a call by name through the method table brings it.
 */
#include "studio/ui_control.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace vel {

const MethodTable& uiControl::Methods() const {
  static const MethodTable table{VEL_METHOD(uiControl, OnPressBack)};
  return table;
}

void uiControl::Update() {
  if (Engine::Current().input().GetKeyDown(Key::kBack)) OnPressBack();
}

void uiControl::OnPressBack() {
  ++back_requests_;
  Log::Info("uiControl: leaving the painting screen is not available yet");
}

}  // namespace vel
