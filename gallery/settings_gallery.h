// What the settings tab (Configs) asks of the gallery controller on its object: a typed
// interface, so that a reader and the compiler can follow each call. ChooseImage implements it;
// a test may stand in for the gallery with its own.
#pragma once

namespace vel {

class SettingsGallery {
 public:
  virtual ~SettingsGallery() = default;
  // Lays the pack list out again from the settings' pack table; the list returns to its top.
  virtual void HidePackages() = 0;
  // Selects a gallery tab (0 = the pictures).
  virtual void SelectCategory(int currentCategory) = 0;
  // Sets the age menu's current age (the age the tool level stands for).
  virtual void SetCurrentAge(int age) = 0;
};

}  // namespace vel
