// The painting screen's way out: the exit button and the device's Back key.
//
// For now both only write a log line; leaving with or without saving comes with the saved
// pictures.
#pragma once

#include "platform/component.h"

namespace vel {

class uiControl : public ComponentOf<uiControl> {
 public:
  void Update() override;
  const MethodTable& Methods() const override;

  void OnPressBack();
  int backRequests() const { return back_requests_; }

 private:
  int back_requests_ = 0;
};

}  // namespace vel
