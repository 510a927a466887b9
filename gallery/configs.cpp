/*
 * Runs the settings tab from button handlers and a per-frame check of the Back key. A handler
 * changes a preference or one of the context's settings, refreshes the sprite or text that shows
 * it, and tells the gallery through Gallery() when its pack list or age depends on the change.
 * Awake fills activePackages before any handler can alter it, and the pack switches then keep the
 * table, the store and the sprites in step. Which screen is showing is read from the objects' own
 * active flags, with no separate record. Absent scene objects are skipped or logged.
 */
#include "gallery/configs.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>

#include "gallery/notices_text.h"
#include "gallery/outbound_links.h"
#include "gallery/settings_gallery.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/services/system_services.h"
#include "platform/storage/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/long_text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "session/pref_keys.h"
#include "session/tool_level.h"

namespace vel {

// The body only: the credits screen carries its own heading.
const char* const Configs::kCreditsText =
    "Fonte\n"
    "Andika, da SIL International, sob a SIL Open Font License, versão 1.1.\n"
    "\n"
    "Arte e sons\n"
    "Feitos para este aplicativo.\n"
    "\n"
    "Ferramentas usadas na criação\n"
    "rsvg-convert (librsvg), LGPL 2 ou posterior.\n"
    "sox (Sound eXchange), GPL 2 ou posterior.";

const char* const Configs::kStorageKeptText =
    "O navegador guarda os desenhos mesmo com pouco espaço.";
const char* const Configs::kStorageNotKeptText =
    "O navegador pode apagar os desenhos se faltar espaço. Instale o "
    "Velurim na tela inicial para guardá-los.";

namespace {

// The pack index named by a switch's parent: a decimal number 0..6 and nothing else.
bool PackIndexFromName(std::string_view name, int& index) {
  // The whole name must be consumed: "4" gives 4, while "4a" stops before the end and is refused.
  // An empty name fails to parse, and "-1" or "7" parses but falls to the range test. index is
  // written only on success.
  int value = -1;
  const char* end = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(name.data(), end, value);
  if (name.empty() || ec != std::errc() || ptr != end) return false;
  if (value < 0 || value >= kPackCount) return false;
  index = value;
  return true;
}

void SetSprite(Image* image, const SpritePtr& sprite) {
  if (image) image->sprite = sprite;
}

}  // namespace

// allInterfaces is indexed by currentInterface, so its order must follow the values of
// interfaceType. The packs all count as listed until LoadPackages has run.
Configs::Configs() : allInterfaces{"Iniciante", "Básica", "Padrão", "Avançada"} {
  activePackages.fill(true);
}

// Built once, on the first call, and shared by all instances. A new handler bound in the scene
// data needs its entry here.
const MethodTable& Configs::Methods() const {
  static const MethodTable table{
      VEL_METHOD(Configs, OnPressSound),      VEL_METHOD(Configs, OnPressPackage),
      VEL_METHOD(Configs, OnPressBackConfig), VEL_METHOD(Configs, OnPressToogleCategories),
      VEL_METHOD(Configs, OnPressCredits),    VEL_METHOD(Configs, OnPressBackCredits),
      VEL_METHOD(Configs, OnPressContact),    VEL_METHOD(Configs, OnPressPrivacy),
      VEL_METHOD(Configs, OnPressTerms),      VEL_METHOD(Configs, OnPressTools),
      VEL_METHOD(Configs, OnPressLicenses)};
  return table;
}

// Covers the pointers to scene objects and components, so a new field of that kind needs a line
// here too; sprites and strings are not remapped.
void Configs::RemapReferences(const CloneMap& map) {
  map.Remap(soundBtnImage);
  map.Remap(configMenu);
  map.Remap(packageScreen);
  map.Remap(creditsScreen);
  for (Image*& image : packagesToggleImages) map.Remap(image);
  map.Remap(chooseImageScript);
  map.Remap(nextInterface);
  map.Remap(prevInterface);
  map.Remap(interfaceText);
  map.Remap(creditsText);
  map.Remap(storageText);
  map.Remap(creditsBody);
  map.Remap(licensesView);
  map.Remap(licensesText);
  map.Remap(links);
}

void Configs::Awake() {
  LoadPackages();
}

void Configs::LoadPackages() {
  const bool hasStore = ctx().services.prefs != nullptr;
  if (!hasStore) Log::Error("Configs: no preference store; every pack is listed");
  for (int i = 0; i < kPackCount; ++i) {
    bool listed = true;
    if (hasStore) {
      const PrefsStore& prefs = *ctx().services.prefs;
      const std::string key = prefkeys::PackageKey(i);
      // HasKey is asked first so that a pack never switched counts as listed, whatever GetInt
      // returns for an absent key.
      listed = !prefs.HasKey(key) || prefs.GetInt(key) != 0;
    }
    activePackages[static_cast<size_t>(i)] = listed;
    SetSprite(packagesToggleImages[static_cast<size_t>(i)],
              listed ? toggleOnSprite : toggleOffSprite);
  }
}

void Configs::Start() {
  RefreshSoundImage();
  if (creditsText) creditsText->text = kCreditsText;
}

// The branches exclude each other, so one release of Back goes up a single level: from a
// sub-screen to the settings, and only with the next release to the arts tab.
void Configs::Update() {
  if (!engine().input().GetKeyUp(Key::kBack)) return;
  if (configMenu && configMenu->activeSelf()) {
    if (SettingsGallery* gallery = Gallery()) gallery->SelectCategory(0);
  } else if (packageScreen && packageScreen->activeSelf()) {
    if (configMenu) configMenu->SetActive(true);
    packageScreen->SetActive(false);
  } else if (creditsScreen && creditsScreen->activeSelf()) {
    OnPressBackCredits();
  }
}

// Looks the controller up anew on each call, by its interface, so nothing here depends on the
// ChooseImage type. Callers must test for null.
SettingsGallery* Configs::Gallery() const {
  GameObject* holder = chooseImageScript ? chooseImageScript->gameObject() : gameObject();
  SettingsGallery* gallery = holder ? holder->GetComponent<SettingsGallery>() : nullptr;
  if (!gallery) Log::Error("Configs: no gallery controller beside the settings");
  return gallery;
}

void Configs::RefreshSoundImage() {
  SetSprite(soundBtnImage, ctx().settings.hasVolume ? toggleOnSprite : toggleOffSprite);
}

// Sound is muted by volume, 1 or 0. Without a sound library the setting and the switch's picture
// still change.
void Configs::OnPressSound() {
  ctx().settings.hasVolume = !ctx().settings.hasVolume;
  if (SoundLibrary* sounds = engine().services().sounds)
    sounds->SetVolume(ctx().settings.hasVolume ? 1.0f : 0.0f);
  RefreshSoundImage();
}

// All checks come before the first change, so a refused press leaves the store, the table and the
// sprite agreeing. For a listed pack under the parent "4", nowListed is false: 0 is stored under
// pack 4's key, activePackages[4] becomes false and the switch shows the off sprite.
void Configs::OnPressToogleCategories(GameObject* toggle) {
  if (!toggle || !toggle->parent()) {
    Log::Error("Configs: a pack switch without a parent object");
    return;
  }
  int pack = 0;
  if (!PackIndexFromName(toggle->parent()->name(), pack)) {
    Log::Error("Configs: pack switch parent \"" + toggle->parent()->name() +
               "\" is not a pack index 0..6");
    return;
  }
  if (!ctx().services.prefs) {
    Log::Error("Configs: no preference store; the pack switch is ignored");
    return;
  }
  const bool nowListed = !activePackages[static_cast<size_t>(pack)];
  ctx().services.prefs->SetInt(prefkeys::PackageKey(pack), nowListed ? 1 : 0);
  activePackages[static_cast<size_t>(pack)] = nowListed;
  SetSprite(toggle->GetComponent<Image>(), nowListed ? toggleOnSprite : toggleOffSprite);
  // Must follow the table's update, because the gallery lays its list out from ActivePackages.
  if (SettingsGallery* gallery = Gallery()) gallery->HidePackages();
}

void Configs::OnPressPackage() {
  if (packageScreen) packageScreen->SetActive(true);
  if (configMenu) configMenu->SetActive(false);
}

void Configs::OnPressBackConfig() {
  if (configMenu) configMenu->SetActive(true);
  if (packageScreen) packageScreen->SetActive(false);
}

void Configs::OnPressCredits() {
  // In the browser, a line for the grown-up on whether the pictures are safe from eviction
  // (installing the app is what makes browsers grant it).
  if (storageText) {
    // Three outcomes: no value means there is nothing to tell and clears the line, otherwise the
    // answer picks one of the two texts.
    const std::optional<bool> kept = StorageKeptWhenSpaceRunsShort();
    storageText->text = !kept ? "" : *kept ? kStorageKeptText : kStorageNotKeptText;
  }
  // Resets the screen to the credits body, even if the licences were still showing when it was
  // last left.
  ShowLicenses(false);
  if (creditsScreen) creditsScreen->SetActive(true);
  if (configMenu) configMenu->SetActive(false);
}

void Configs::OnPressBackCredits() {
  if (LicensesShown()) {
    ShowLicenses(false);
    return;
  }
  if (configMenu) configMenu->SetActive(true);
  if (creditsScreen) creditsScreen->SetActive(false);
}

bool Configs::LicensesShown() const {
  return licensesView && licensesView->activeSelf();
}

// The view and the body are switched together so that they never overlap; LicensesShown reads the
// view's flag back.
void Configs::ShowLicenses(bool shown) {
  if (licensesView) licensesView->SetActive(shown);
  if (creditsBody) creditsBody->SetActive(!shown);
}

void Configs::OnPressLicenses() {
  if (!licensesView) {
    Log::Error("Configs: no licences view on the credits screen");
    return;
  }
  // The file is read only while the text is empty, so later openings reuse it. The failure message
  // fills the text as well and thus also ends the reading.
  if (licensesText && licensesText->text().empty()) {
    std::ifstream in(noticesPath, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    // Reading through rdbuf leaves the state of `in` untouched, so an empty file is noticed only
    // by the second test.
    if (!in || text.str().empty()) {
      Log::Error("Configs: cannot read the licence notices '" + noticesPath + "'");
      licensesText->SetText("Os avisos de licença não foram encontrados neste aparelho.");
    } else {
      licensesText->SetText(ReflowNotices(text.str()));
    }
  }
  // Each opening starts at the top of the notices.
  if (licensesText && licensesText->scroll) {
    // Movement is stopped before the position is reset, or a glide left from the last visit could
    // carry the text away from its top. The x position is kept.
    licensesText->scroll->StopMovement();
    if (auto* r = licensesText->gameObject()->GetComponent<RectTransform>()) {
      r->anchoredPosition = {r->anchoredPosition.x, 0};
    }
  }
  ShowLicenses(true);
}

namespace {
// An empty site gives an empty address rather than a bare path, which AskToOpen recognises as a
// link that opens nothing.
std::string OnSite(const std::string& site, const char* path) {
  return site.empty() ? std::string() : site + path;
}
}  // namespace

std::string Configs::ContactUrl() const {
  return OnSite(contactSite, kContactPath);
}
std::string Configs::PrivacyUrl() const {
  return OnSite(appSite, kPrivacyPath);
}
std::string Configs::TermsUrl() const {
  return OnSite(appSite, kTermsPath);
}

// The three link handlers all pass through here, and without the gate object the address goes
// nowhere; there is no direct way to the browser as a fallback.
void Configs::AskToOpen(const std::string& url) {
  if (url.empty()) {
    Log::Warning("Configs: this link has no site in this build; nothing opens");
    return;
  }
  if (!links) {
    Log::Error("Configs: no parental gate before the browser; the link stays closed");
    return;
  }
  links->Ask(url);
}

void Configs::OnPressContact() {
  AskToOpen(ContactUrl());
}

void Configs::OnPressPrivacy() {
  AskToOpen(PrivacyUrl());
}

void Configs::OnPressTerms() {
  AskToOpen(TermsUrl());
}

// Steps count from currentInterface, which starts at 0, so a call with 0 has to load the stored
// level before the first step. From level 2, a call with 1 gives 3 and disables the next button;
// another would give 4 and is held at 3.
void Configs::OnPressTools(int i) {
  int base = currentInterface;
  if (i == 0) {
    base = static_cast<int>(ctx().settings.currentInterfaceType);
    currentInterface = base;
  }
  currentInterface = base + i;
  if (currentInterface >= 3) {
    currentInterface = 3;
    if (nextInterface) nextInterface->SetInteractable(false);
  } else if (nextInterface) {
    nextInterface->SetInteractable(true);
  }
  // Tested apart from the upper end, so that each call sets both buttons: leaving an end enables
  // the button that was disabled there.
  if (currentInterface <= 0) {
    currentInterface = 0;
    if (prevInterface) prevInterface->SetInteractable(false);
  } else if (prevInterface) {
    prevInterface->SetInteractable(true);
  }
  // Converted only after both clamps, so the level and the index into allInterfaces below stay
  // within 0..3.
  const auto level = static_cast<interfaceType>(currentInterface);
  const int age = RepresentativeAge(level);
  if (SettingsGallery* gallery = Gallery()) gallery->SetCurrentAge(age);
  if (ctx().services.prefs) {
    ctx().services.prefs->SetInt(prefkeys::kAgeSelected, age);
    ctx().services.prefs->Save();
  } else {
    Log::Error("Configs: no preference store; the tool level is not stored");
  }
  if (interfaceText) interfaceText->text = allInterfaces[static_cast<size_t>(currentInterface)];
  ctx().settings.currentInterfaceType = level;
}

}  // namespace vel
