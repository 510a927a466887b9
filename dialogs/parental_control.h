// The parental gate: shows a three-digit number spelled out in Portuguese words over nine
// digit buttons; only a reader who types the digits in order passes. On success the gate hides
// itself and sends the caller's method by message. A wrong entry shows "Tente novamente!",
// disables every button under the gate for 2 s, then draws a new number.
//
// Scene structure: the gate's object has "Panel/Box/ButtonNumber1".."ButtonNumber9", each with
// an Image and a Button whose click calls OnPressNumber(digit - 1); a close button calls
// OnPressClose. The gate is visible exactly while its object is active.
//
// While open the gate is modal: it answers the frame's input itself. Its buttons work through
// the UI event system; every other reader of the input (painting, the camera, scrolling, the
// screens' Back key) sees nothing, from the frame it opens through the frame it closes, so the
// press that closes it reaches nothing behind it. The device's Back key closes it as its close
// button does. Opening cancels a retry still pending from an earlier opening, so the number a
// grown-up is typing never changes under them.
//
// Every way out (the right answer, after its message; the close button; the Back key) sends the
// opener's `closedMethod` when it gave one (`closedFunction`), once per opening.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "dialogs/parental_gate.h"
#include "platform/engine/component.h"

namespace vel {

class AudioSource;
class Text;

class ParentalControl : public ComponentOf<ParentalControl>, public ParentalGate {
 public:
  ParentalControl();
  void Update() override;
  void LateUpdate() override;
  const MethodTable& Methods() const override;
  void RemapReferences(const CloneMap& map) override;

  void ActivateParentalControl(GameObject* caller, const std::string& toCall,
                               const std::string& parameter,
                               const std::string& closedMethod) override;
  using ParentalGate::ActivateParentalControl;
  void OnPressNumber(int numberPressed);
  void OnPressClose();
  void ChangePassword();
  int CreateRandomNumber();
  void SetButtonsActive(bool v);

  static constexpr const char* kRetryText = "Tente novamente!";

  Text* passwordField = nullptr;      // scene data
  AudioSource* errorAudio = nullptr;  // scene data, optional: played on a wrong entry
  std::array<std::string, 9> numbersNames;
  std::vector<int> password;
  std::vector<int> numbersChosen;
  GameObject* messageReceiver = nullptr;
  std::string funcionToCall;
  std::string functionParameter;
  std::string closedFunction;  // sent on every way out; empty: none

 private:
  void Hide();
  // Sends closedFunction (once) to the receiver of this opening.
  void SendClosed();
};

}  // namespace vel
