// What a screen asks of the parental gate: open it for `caller`; on the right answer the gate
// hides itself and sends the message `method` to `caller` (with `parameter` as its argument
// when that is not empty). The gate component lives with the gallery's shared components; the
// painting screen only knows this interface.
//
// `closedMethod` (empty: none) is sent to `caller`, without an argument, on every way out of the
// gate: after the right answer's message, and when the gate is closed without one (its close
// button, the device's Back key). A screen that switched something off while the gate is open
// (the painting screen's painting) switches it back on from there, whichever way the gate went.
#pragma once

#include <string>

namespace vel {

class GameObject;

class ParentalGate {
 public:
  virtual ~ParentalGate() = default;
  virtual void ActivateParentalControl(GameObject* caller, const std::string& method,
                                       const std::string& parameter,
                                       const std::string& closedMethod) = 0;
  // The same with no message on the ways out.
  void ActivateParentalControl(GameObject* caller, const std::string& method,
                               const std::string& parameter) {
    ActivateParentalControl(caller, method, parameter, std::string());
  }
};

}  // namespace vel
