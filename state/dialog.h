// What a screen asks of its scene's message dialog (the AlertModal of the gallery's shared
// components); screens outside gallery/ only know this interface.
//
// ShowBannner (spelled with three n) configures and shows the dialog: an empty `title` gives
// the untitled look, an empty `noFunction` a single OK button (which sends `yesFunction`), an
// empty `closeFunction` no close button. A press sends the named method, without arguments, as
// a message to `messageReceiver` and hides the dialog 0.4 s later. Hiding the dialog's object
// directly (dialogObject()->SetActive(false)) closes it without any message.
#pragma once

#include <string>

namespace vel {

class GameObject;

class AlertDialog {
 public:
  virtual ~AlertDialog() = default;
  virtual void ShowBannner(const std::string& title, const std::string& text,
                           const std::string& yesFunction, const std::string& noFunction,
                           GameObject* messageReceiver, const std::string& closeFunction) = 0;
  // The dialog's own scene object: visible exactly while it is active.
  virtual GameObject* dialogObject() const = 0;
};

}  // namespace vel
