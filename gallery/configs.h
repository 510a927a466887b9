// The gallery's settings tab: the sound switch, the pack-visibility screen with one switch per
// picture pack, the tool-level stepper, the credits screen and three links opened in the system
// browser, each only after a grown-up has answered the parental gate (OutboundLinks). It owns the
// pack-visibility table that the gallery's pack list reads, and answers the Back key while one of
// its screens is shown.
//
// Lifecycle:
//   Awake   loads the pack table from the preferences "package0".."package6" (absent or
//           non-zero = listed, 0 = hidden) and gives each pack switch its on/off sprite. This
//           runs before any Start of the scene, so the gallery's Start can read ActivePackages.
//   Start   shows the sound switch's state (the context's settings.hasVolume) and fills the
//           credits text.
//   Update  Back key released: settings main screen -> the gallery's arts tab; pack screen or
//           credits screen -> back to the settings main screen; the licences on the credits
//           screen -> back to the credits.
//
// What the scene must provide (all fields below are scene data, none created here):
//   - Configs on the same object as the gallery controller ChooseImage. Configs calls the
//     gallery through its SettingsGallery interface (gallery/settings_gallery.h), on
//     chooseImageScript's object when set, else on its own:
//       HidePackages()            lay the pack list out again from ActivePackages, to its top
//       SelectCategory(int)       select a gallery tab (0 = arts)
//       SetCurrentAge(int)        write the age menu's current age (the CurrentAge property)
//   - The app context (SetContext): the sound switch and the tool level are its settings.
//   - configMenu, packageScreen, creditsScreen: three sibling screens, none inside another.
//   - soundBtnImage: the sound switch's Image; its Button calls OnPressSound.
//   - packagesToggleImages[i]: the Image of pack i's switch. Each switch's Button calls
//     OnPressToogleCategories with the switch object itself, and the switch's PARENT object is
//     named with the pack index in decimal, "0".."6".
//   - toggleOnSprite, toggleOffSprite: the on/off pictures of all switches.
//   - nextInterface / prevInterface: Buttons calling OnPressTools(1) / OnPressTools(-1);
//     interfaceText: the Text showing the level's name.
//   - creditsText (optional): a Text on the credits screen; Start sets it to kCreditsText.
//   - storageText (optional): a Text below it; the credits' opening sets it to whether the
//     browser keeps the pictures when space runs short (empty on the desktop).
//   - creditsBody, licensesView, licensesText (optional): on the credits screen, what it shows
//     first (the credits and a "Licenças" button calling OnPressLicenses) and the licence
//     notices, a LongText on a scroll view's content, read from noticesPath (the build's
//     NOTICES file) when first shown. The credits screen's back button (OnPressBackCredits) and
//     the Back key go from the licences back to the credits.
//   - Buttons: "package" screen -> OnPressPackage, its back -> OnPressBackConfig, credits ->
//     OnPressCredits, its back -> OnPressBackCredits, links -> OnPressContact, OnPressPrivacy,
//     OnPressTerms.
//   - links: the gallery's OutboundLinks (the gate before the browser); contactSite and
//     appSite: the links' sites ("https://host", no trailing slash). The contact page lies on
//     contactSite, privacy and terms on appSite. A link whose site is empty opens nothing (the
//     scene does not show its button).
#pragma once

#include <array>
#include <string>

#include "platform/engine/component.h"
#include "platform/render/sprite.h"
#include "session/app_context.h"
#include "session/picture_catalog.h"

namespace vel {

class Button;
class Image;
class LongText;
class OutboundLinks;
class SettingsGallery;
class Text;

class Configs : public ComponentOf<Configs>, public ContextLink {
 public:
  // The links' paths: the contact page on contactSite, privacy and terms on appSite.
  static constexpr const char* kContactPath = "/contato";
  static constexpr const char* kPrivacyPath = "/politicadeprivacidade/";
  static constexpr const char* kTermsPath = "/app/quorvel/termosdeuso/";

  // The credits screen's text.
  static const char* const kCreditsText;
  // Added below it when the credits open in the browser: whether it keeps the pictures when
  // space runs short (StorageKeptWhenSpaceRunsShort).
  static const char* const kStorageKeptText;
  static const char* const kStorageNotKeptText;

  Configs();

  void Awake() override;
  void Start() override;
  void Update() override;
  const MethodTable& Methods() const override;
  void RemapReferences(const CloneMap& map) override;

  // --- read by the gallery ---
  const std::array<bool, kPackCount>& ActivePackages() const { return activePackages; }
  GameObject* PackageScreen() const { return packageScreen; }
  GameObject* CreditsScreen() const { return creditsScreen; }

  // --- handlers bound in the scene data ---
  void OnPressSound();
  void OnPressPackage();
  void OnPressBackConfig();
  void OnPressToogleCategories(GameObject* toggle);
  void OnPressCredits();
  void OnPressBackCredits();
  void OnPressLicenses();
  void OnPressContact();
  void OnPressPrivacy();
  void OnPressTerms();
  // The links' whole addresses; empty when their site is.
  std::string ContactUrl() const;
  std::string PrivacyUrl() const;
  std::string TermsUrl() const;
  // +1 / -1 step the tool level; 0 takes it from the settings' currentInterfaceType (the age
  // menu's OK). Sets the settings' currentInterfaceType (which the painting screen's tools
  // read), gives the gallery the level's representative age, stores it and saves the
  // preference store.
  void OnPressTools(int i);

  // Loads activePackages and the pack switches' pictures from the preferences.
  void LoadPackages();

  // ----- scene data -----
  Image* soundBtnImage = nullptr;
  SpritePtr toggleOnSprite;
  SpritePtr toggleOffSprite;
  GameObject* configMenu = nullptr;
  GameObject* packageScreen = nullptr;
  GameObject* creditsScreen = nullptr;
  std::array<Image*, kPackCount> packagesToggleImages{};
  // The gallery controller ChooseImage (on this object); Configs calls the SettingsGallery on
  // its object.
  Component* chooseImageScript = nullptr;
  Button* nextInterface = nullptr;
  Button* prevInterface = nullptr;
  Text* interfaceText = nullptr;
  Text* creditsText = nullptr;
  Text* storageText = nullptr;
  GameObject* creditsBody = nullptr;
  GameObject* licensesView = nullptr;
  LongText* licensesText = nullptr;
  std::string noticesPath;
  OutboundLinks* links = nullptr;
  std::string contactSite;
  std::string appSite;

  // ----- state -----
  std::array<bool, kPackCount> activePackages{};
  std::array<std::string, 4> allInterfaces;
  int currentInterface = 0;

 private:
  // The gallery's SettingsGallery (see above); null, logged, when there is none.
  SettingsGallery* Gallery() const;
  void RefreshSoundImage();
  void AskToOpen(const std::string& url);
  bool LicensesShown() const;
  void ShowLicenses(bool shown);
};

}  // namespace vel
