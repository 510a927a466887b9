// What a screen asks of the parental gate: open it for `caller`; on the right answer the gate
// hides itself and sends the message `method` to `caller` (with `parameter` as its argument
// when that is not empty). The gate component lives with the gallery's shared components; the
// painting screen only knows this interface.
#pragma once

#include <string>

namespace vel {

class GameObject;

class ParentalGate {
 public:
  virtual ~ParentalGate() = default;
  virtual void ActivateParentalControl(GameObject* caller, const std::string& method,
                                       const std::string& parameter) = 0;
};

}  // namespace vel
