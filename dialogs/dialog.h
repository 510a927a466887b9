// What a screen asks of its scene's message dialog: show it with a title, a text and the names
// of the caller's methods to call back. An empty method name means no such button (no
// `noFunction`: a single OK that sends `yesFunction`; no `closeFunction`: no close button).
// A press sends the named method by message to `messageReceiver` (the caller passes its own
// scene object) and hides the dialog a moment later. The dialog component lives with the
// gallery's shared components; the other screens only know this interface.
#pragma once

#include <string>

namespace vel {

class GameObject;

class Dialog {
 public:
  virtual ~Dialog() = default;
  // The name is spelled with three n, as the scene data and the callers know it.
  virtual void ShowBannner(const std::string& title, const std::string& text,
                           const std::string& yesFunction, const std::string& noFunction,
                           GameObject* messageReceiver, const std::string& closeFunction) = 0;
};

}  // namespace vel
