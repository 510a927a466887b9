// The scene's message dialog: a title look (header mark) or an untitled look (the "ops"
// header), a body text, a Yes/No pair or a single OK button, and an optional close button.
// Each press sends the caller's method by message to the receiver and hides the dialog 0.4 s
// later: Yes (and OK) sends first and then schedules the close; No and close schedule first.
//
// Scene data: the buttons bind OnPressYes (Yes and OK), OnPressNo and OnPressClose. The dialog
// is visible exactly while its own object is active. Each opening shows its own title: a
// titled one sets the title element's text and shows it, an untitled one hides it, so a
// question opened after an untitled message (a failed save's) has its title again.
#pragma once

#include <string>

#include "dialogs/dialog.h"
#include "platform/engine/component.h"

namespace vel {

class Text;

class AlertModal : public ComponentOf<AlertModal>, public Dialog {
 public:
  const MethodTable& Methods() const override;
  void RemapReferences(const CloneMap& map) override;

  void ShowBannner(const std::string& title, const std::string& text,
                   const std::string& yesFunction, const std::string& noFunction,
                   GameObject* messageReceiver, const std::string& closeFunction) override;

  void OnPressYes();
  void OnPressNo();
  void OnPressClose();
  void CloseBanner();

  static constexpr float kCloseDelay = 0.4f;

  // ----- scene data -----
  GameObject* okBtn = nullptr;
  GameObject* yesBtn = nullptr;
  GameObject* noBtn = nullptr;
  GameObject* closeBtn = nullptr;
  Text* titleText = nullptr;  // may be absent
  GameObject* ops = nullptr;
  Text* alertText = nullptr;
  GameObject* alertTitleExclamation = nullptr;

  // ----- set by the last ShowBannner -----
  GameObject* receiver = nullptr;  // not owned
  std::string onPressYesFunction;
  std::string onPressNoFunction;
  std::string onPressCloseFunction;

 private:
  void Send(const std::string& method);
};

}  // namespace vel
