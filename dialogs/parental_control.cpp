#include "dialogs/parental_control.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/services/random.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vel {

ParentalControl::ParentalControl()
    : numbersNames{"UM", "DOIS", "TRÊS", "QUATRO", "CINCO", "SEIS", "SETE", "OITO", "NOVE"} {}

const MethodTable& ParentalControl::Methods() const {
  static const MethodTable table{VEL_METHOD(ParentalControl, OnPressNumber),
                                 VEL_METHOD(ParentalControl, OnPressClose),
                                 VEL_METHOD(ParentalControl, ChangePassword)};
  return table;
}

void ParentalControl::RemapReferences(const CloneMap& map) {
  map.Remap(passwordField);
  map.Remap(errorAudio);
}

void ParentalControl::Update() {
  // Read unblocked: the gate's own block hides the key from everyone else.
  if (engine().input().RawKeyUp(Key::kBack)) {
    Log::Info("parental gate: closed by the Back key");
    Hide();
    SendClosed();
  }
}

void ParentalControl::LateUpdate() {
  // Renewed every frame while open: a gate that is gone blocks nothing after it.
  engine().input().BlockNextFrame();
}

void ParentalControl::Hide() {
  gameObject()->SetActive(false);
  engine().input().ConsumeAll();
  EventSystem::HoldPressesNow(engine());
}

void ParentalControl::SendClosed() {
  std::string method;
  method.swap(closedFunction);  // once: a second close of the same opening sends nothing
  if (!method.empty() && messageReceiver) engine().SendMessage(messageReceiver, method);
}

void ParentalControl::ActivateParentalControl(GameObject* caller, const std::string& toCall,
                                              const std::string& parameter,
                                              const std::string& closedMethod) {
  Log::Info("parental gate: opened for " + toCall);
  CancelInvoke();  // a retry pending from an earlier opening would redraw this number
  engine().input().ConsumeAll();
  funcionToCall = toCall;
  gameObject()->SetActive(true);
  ChangePassword();
  messageReceiver = caller;
  functionParameter = parameter;
  closedFunction = closedMethod;
}

void ParentalControl::ChangePassword() {
  password.clear();
  numbersChosen.clear();
  std::string field;
  for (int i = 0; i < 3; ++i) {
    int n = CreateRandomNumber();
    password.push_back(n);
    field += numbersNames[static_cast<size_t>(n)] + " ";
  }
  if (passwordField) passwordField->text = field;
  SetButtonsActive(true);
}

int ParentalControl::CreateRandomNumber() {
  // A new digit index 0..8 that the number does not hold yet (redrawn until it is new).
  // Without the app's random numbers (a bare engine) the digits still differ from one gate to
  // the next.
  RandomNumbers* random = engine().services().random;
  std::optional<RandomNumbers> own;
  if (!random) random = &own.emplace();
  int n = random->Range(0, 9);
  while (std::find(password.begin(), password.end(), n) != password.end()) n = random->Range(0, 9);
  return n;
}

void ParentalControl::SetButtonsActive(bool v) {
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    if (!o->activeSelf()) return;
    if (auto* b = o->GetComponent<Button>(); b && b->enabled()) {
      // The picture the button shows: a clear hit area around a small sign stays clear.
      Image* image = b->targetGraphic ? b->targetGraphic : o->GetComponent<Image>();
      if (image) image->color = Rgba(1, 1, 1, 1);
      b->SetInteractable(v);
    }
    for (size_t i = 0; i < o->childCount(); ++i) walk(o->GetChild(i));
  };
  walk(gameObject());
}

void ParentalControl::OnPressNumber(int numberPressed) {
  if (numberPressed < 0 || numberPressed > 8) {
    Log::Error("ParentalControl: no digit index " + std::to_string(numberPressed));
    return;
  }
  numbersChosen.push_back(numberPressed);
  GameObject* button =
      gameObject()->Find("Panel/Box/ButtonNumber" + std::to_string(numberPressed + 1));
  if (button)
    if (auto* image = button->GetComponent<Image>())
      image->color = Rgba(1.0f, 0.9215686f, 0.0156863f, 1.0f);
  if (numbersChosen.size() != 3) return;
  if (numbersChosen == password) {
    Log::Info("parental gate: passed; running " + funcionToCall);
    Hide();
    if (functionParameter.empty()) {
      engine().SendMessage(messageReceiver, funcionToCall);
    } else {
      engine().SendMessage(messageReceiver, funcionToCall, functionParameter);
    }
    SendClosed();
    return;
  }
  SetButtonsActive(false);
  if (passwordField) passwordField->text = kRetryText;
  if (errorAudio) errorAudio->Play();
  Invoke(VEL_NAME(ParentalControl, ChangePassword), 2.0f);
}

void ParentalControl::OnPressClose() {
  Log::Info("parental gate: closed");
  Hide();
  SendClosed();
}

}  // namespace vel
