#include "gallery/choose_image.h"

#include <algorithm>

#include "dialogs/alert_modal.h"
#include "gallery/configs.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/storage/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/web_view.h"
#include "session/draft_return.h"
#include "session/pref_keys.h"
#include "session/tool_level.h"

namespace vel {

const std::array<const char*, 4> ChooseImage::kAgeDescriptions{
    "Ferramentas de pintura para iniciantes", "Ferramentas de pintura básicas",
    "Ferramentas de pintura padrão", "Ferramentas de pintura avançadas"};
const std::array<const char*, 4> ChooseImage::kAgeSuffixes{"ou menos", "", "", "ou mais"};

const MethodTable& ChooseImage::Methods() const {
  static const MethodTable table{
      VEL_METHOD(ChooseImage, SelectCategory),   VEL_METHOD(ChooseImage, OnPressImage),
      VEL_METHOD(ChooseImage, OnPressHelp),      VEL_METHOD(ChooseImage, OnPressOkHelp),
      VEL_METHOD(ChooseImage, OnEnterCategory),  VEL_METHOD(ChooseImage, OnExitCategory),
      VEL_METHOD(ChooseImage, OnPressAdd),       VEL_METHOD(ChooseImage, OnPressMinus),
      VEL_METHOD(ChooseImage, OnPressOK),        VEL_METHOD(ChooseImage, ChangeAgeInterface),
      VEL_METHOD(ChooseImage, HidePackages),     VEL_METHOD(ChooseImage, SetCurrentAge),
      VEL_METHOD(ChooseImage, OnRowFlickedToEnd)};
  return table;
}

void ChooseImage::RemapReferences(const CloneMap& map) {
  for (GameObject** o :
       {&artsBtn, &myStudioBtn, &configBtn, &moreAppsBtn, &artsMenu, &studioMenu, &configMenu,
        &webViewMenu, &helpBanner, &selectAgeMenu, &freeImagesHolder, &loading, &lastCat})
    map.Remap(*o);
  for (GameObject*& o : limitedImagesGroups) map.Remap(o);
  for (GameObject*& o : allCategoriesContent) map.Remap(o);
  for (GameObject*& o : allActivePackeges) map.Remap(o);
  map.Remap(refWebView);
  map.Remap(alert);
  map.Remap(packagesContent);
  map.Remap(packagesView);
  map.Remap(onPressSoundSource);
  map.Remap(errorSoundSource);
  map.Remap(pageTurnSoundSource);
  map.Remap(ageNumber);
  map.Remap(orLess);
  map.Remap(description);
  map.Remap(ageImage);
  map.Remap(addButton);
  map.Remap(minusButton);
  map.Remap(config);
}

void ChooseImage::Start() {
  if (Camera* camera = Camera::main(engine())) {
    if (camera->aspect() >= 0.7f) ctx().settings.is3_4 = true;
  }
  config = GetComponent<Configs>();
  if (!config) Log::Error("ChooseImage: no Configs on the gallery's object; every pack is listed");

  PrefsStore& prefs = *ctx().services.prefs;
  if (prefs.HasKey(prefkeys::kAgeSelected)) {
    ctx().settings.hasSettedAge = true;
    currentAge = prefs.GetInt(prefkeys::kAgeSelected, currentAge);
    OnPressOK();
  }
  if (selectAgeMenu) selectAgeMenu->SetActive(!ctx().settings.hasSettedAge);

  if (ctx().settings.isReloadingGallery) {
    SelectCategory(1);
    ctx().settings.isReloadingGallery = false;
  } else if (ctx().settings.hasSeenWebView || !prefs.HasKey(prefkeys::kInitializedApp) ||
             !moreAppsBtn || !moreAppsBtn->activeSelf()) {
    // With no more-apps tab (no app site) a start opens on the pictures.
    SelectCategory(0);
  } else {
    SelectCategory(3);
  }
  HidePackages();
  started_ = true;
  if (!ctx().settings.picturesAreKept && !ctx().settings.hasToldPicturesAreNotKept) {
    // Once a process: the untitled look with a single OK that only closes it.
    ctx().settings.hasToldPicturesAreNotKept = true;
    Log::Warning("ChooseImage: no folder keeps anything; telling the child once");
    if (errorSoundSource) errorSoundSource->Play();
    if (alert) alert->ShowBannner("", kPicturesNotKeptText, "", "", gameObject(), "");
  } else if (!prefs.ownsFolder() && !ctx().settings.toldFolderInUse) {
    // A second instance over the same data folder saves nothing: the grown-up is told once.
    ctx().settings.toldFolderInUse = true;
    Log::Warning("gallery: another Velurim owns the data folder; told on screen");
    if (alert) alert->ShowBannner("", kFolderInUseText, "", "", gameObject(), "");
  }
}

void ChooseImage::OnRowFlickedToEnd() {
  if (pageTurnSoundSource) pageTurnSoundSource->Play();
}

void ChooseImage::Update() {
  MovePreviewMenu();
  OnChekPress();
  if (engine().input().GetKeyUp(Key::kBack) && currentSelectedCategory != 2) SelectCategory(0);
}

// ------------------------------------------------------------------ tabs

void ChooseImage::Tint(GameObject* o, float alpha) {
  if (!o) return;
  // Alpha 0 makes the highlight invisible while the object and its children stay active.
  if (auto* image = o->GetComponent<Image>()) image->color = {1, 1, 1, alpha};
}

void ChooseImage::HighlightTab(GameObject* tab, bool on) {
  if (!tab) return;
  Tint(tab, on ? 1.0f : 0.0f);
  if (!on) return;
  Engine* engine = tab->engine();
  if (auto* button = tab->GetComponentInChildren<Button>(); button && engine)
    EventSystem::Select(*engine, button->gameObject());
}

void ChooseImage::SelectCategory(int currentCategory) {
  // A page turns when the tab changes once the gallery is shown (not for the tab it opens on).
  if (started_ && currentCategory != currentSelectedCategory && pageTurnSoundSource)
    pageTurnSoundSource->Play();
  for (GameObject* tab : {artsBtn, myStudioBtn, configBtn, moreAppsBtn}) HighlightTab(tab, false);
  currentSelectedCategory = currentCategory;
  for (GameObject* menu : {artsMenu, studioMenu, configMenu, webViewMenu})
    if (menu) menu->SetActive(false);
  if (config) {
    if (GameObject* s = config->PackageScreen()) s->SetActive(false);
    if (GameObject* s = config->CreditsScreen()) s->SetActive(false);
  }
  if (refWebView) refWebView->Hide(false, WebViewEdge::kNone, kWebViewSeconds);

  GameObject* tab = nullptr;
  GameObject* menu = nullptr;
  switch (currentCategory) {
    case 0:
      tab = artsBtn, menu = artsMenu;
      break;
    case 1:
      tab = myStudioBtn, menu = studioMenu;
      break;
    case 2:
      tab = configBtn, menu = configMenu;
      break;
    case 3:
      tab = moreAppsBtn, menu = webViewMenu;
      break;
    default:
      return;
  }
  HighlightTab(tab, true);
  if (menu) menu->SetActive(true);
  if (currentCategory == 3) {
    if (refWebView) refWebView->Show(false, WebViewEdge::kNone, kWebViewSeconds);
    ctx().settings.hasSeenWebView = true;
  }
}

// ------------------------------------------------------------------ pictures

void ChooseImage::OnPressImage(GameObject* imageObject) {
  // The thumbnail: the entry's first child's first child carries it.
  GameObject* frame = imageObject ? imageObject->GetChild(0) : nullptr;
  GameObject* thumb = frame ? frame->GetChild(0) : nullptr;
  Image* image = thumb ? thumb->GetComponent<Image>() : nullptr;
  SpriteLibrary& sprites = SpritesOf(engine());
  const bool named = image && image->sprite && !image->sprite->name.empty() &&
                     image->sprite != sprites.Placeholder();
  const std::string name = named ? image->sprite->name : std::string();
  // A picture whose thumbnail or line art is missing would open as the placeholder and could
  // be saved as a meaningless picture: it is not opened, and the tap only says so softly.
  if (!named || !sprites.Exists(name + kLineArtSuffix)) {
    Log::Error("ChooseImage: the pressed picture '" + name +
               "' has no thumbnail or no line art; not opened");
    if (errorSoundSource) errorSoundSource->Play();
    return;
  }
  if (onPressSoundSource) onPressSoundSource->Play();
  PrefsStore& prefs = *ctx().services.prefs;
  prefs.SetInt(prefkeys::kInitializedApp, 1);
  prefs.Save();
  if (loading) loading->SetActive(true);
  OpenPaintScreen(ctx(), PaintRequest::NewPicture(name));
}

// ------------------------------------------------------------------ help and hover

void ChooseImage::OnPressHelp() {
  if (helpBanner) helpBanner->SetActive(true);
}

void ChooseImage::OnPressOkHelp() {
  if (helpBanner) helpBanner->SetActive(false);
  EventSystem::HoldPressesNow(engine());  // a second tap of the OK does not reach what lay beneath
}

void ChooseImage::OnEnterCategory(GameObject* currentCat) {
  if (!currentCat) return;
  if (!lastCat) {
    lastCat = currentCat;
    Tint(lastCat, 1);
  }
  if (currentCat != lastCat) {
    Tint(currentCat, 1);
    Tint(lastCat, 0);
    lastCat = currentCat;
  }
}

void ChooseImage::OnExitCategory(GameObject* currentCat) {
  Tint(currentCat, 0);
}

// ------------------------------------------------------------------ age menu

void ChooseImage::OnPressAdd() {
  // The number has no cap here; the upper end is kept by ChangeAgeInterface, which disables the
  // add button at level 3.
  ++currentAge;
  if (ageNumber) ageNumber->text = std::to_string(currentAge);
  ChangeAgeInterface();
}

void ChooseImage::OnPressMinus() {
  // The floor holds even if minusButton is not set and so cannot be disabled.
  currentAge = std::max(currentAge - 1, 0);
  if (ageNumber) ageNumber->text = std::to_string(currentAge);
  ChangeAgeInterface();
}

void ChooseImage::ChangeAgeInterface() {
  // One level indexes the sprites, the descriptions and the suffixes, so the three arrays must
  // keep the same order and the level must stay within 0..3. Level 0 disables minus and level 3
  // disables add.
  const int level = static_cast<int>(LevelForAge(currentAge));
  if (minusButton) minusButton->SetInteractable(level != 0);
  if (addButton) addButton->SetInteractable(level != 3);
  if (ageImage) ageImage->sprite = allAgeSprites[level];
  if (description) description->text = kAgeDescriptions[level];
  if (orLess) orLess->text = kAgeSuffixes[level];
}

void ChooseImage::OnPressOK() {
  ctx().settings.currentInterfaceType = LevelForAge(currentAge);
  ctx().settings.hasSettedAge = true;
  PrefsStore& prefs = *ctx().services.prefs;
  prefs.SetInt(prefkeys::kAgeSelected, currentAge);
  if (config) {
    config->OnPressTools(0);
  } else {
    // Without the settings component, store the representative age ourselves so the stored
    // age keeps its meaning.
    currentAge = RepresentativeAge(ctx().settings.currentInterfaceType);
    prefs.SetInt(prefkeys::kAgeSelected, currentAge);
    prefs.Save();
  }
  if (selectAgeMenu) selectAgeMenu->SetActive(false);
  EventSystem::HoldPressesNow(engine());  // a double tap on the OK opens no picture under it
  // A picture in progress waiting for the age (a first start's question) opens now.
  DraftReturn::OpenPending(ctx());
}

// ------------------------------------------------------------------ pack list layout

GameObject* ChooseImage::GroupOf(GameObject* holder) {
  // A holder with fewer than three ancestors, or a null one, gives null, and HidePackages leaves
  // it out.
  GameObject* o = holder;
  for (int i = 0; i < 3 && o; ++i) o = o->parent();
  return o;
}

void ChooseImage::HidePackages() {
  allActivePackeges.clear();
  if (!packagesContent) {
    Log::Error("ChooseImage: no pack list content");
    return;
  }
  packagesContent->sizeDelta = {0, kRowHeight};
  for (GameObject* g : limitedImagesGroups)
    if (g) allActivePackeges.push_back(g);
  if (GameObject* g = GroupOf(freeImagesHolder)) allActivePackeges.push_back(g);
  packagesContent->anchoredPosition = {0, kContentStartY};
  for (int i = 0; i < kPackCount; ++i) {
    GameObject* group = GroupOf(allCategoriesContent[i]);
    if (!group) continue;
    const bool shown = !config || config->ActivePackages()[static_cast<size_t>(i)];
    group->SetActive(shown);
    if (shown) allActivePackeges.push_back(group);
  }
  for (size_t k = 0; k < allActivePackeges.size(); ++k) {
    packagesContent->sizeDelta.y += kRowHeight;
    if (auto* rt = allActivePackeges[k]->GetComponent<RectTransform>())
      rt->anchoredPosition = {rt->anchoredPosition.x, -kRowHeight * static_cast<float>(k + 1)};
  }
  packagesContent->sizeDelta.y += ctx().settings.is3_4 ? kTailHeight3x4 : kTailHeight;
  maxMenuY = allActivePackeges.size() == 1 ? kSingleGroupMaxY
                                           : packagesContent->sizeDelta.y - kScrollVisible;
  // The fixed numbers assume one canvas height; on a shorter or differently shaped canvas they
  // would leave the last group partly under the tab bar. Never stop short of its end. On a
  // taller one (a phone taller than 9:16) they would scroll on past the last group into empty
  // screen: stop at its end there (never above the list's start).
  if (packagesView && !allActivePackeges.empty()) {
    const float end = EndVisibleY(allActivePackeges.back());
    const bool taller = packagesView->rect().h > kReferenceViewHeight + 0.5f;
    maxMenuY =
        taller && allActivePackeges.size() > 1 ? std::max(end, 0.0f) : std::max(maxMenuY, end);
  }
}

// Needs the groups already placed, since it measures where the last one is now. The content's
// current y is part of the sum, so the result does not depend on how far the list is scrolled.
float ChooseImage::EndVisibleY(GameObject* last) const {
  auto* lastRect = last->GetComponent<RectTransform>();
  const float units = packagesContent->rect().h;
  const float pixels = packagesContent->ScreenRect().h;
  // Returning the current limit leaves the caller's maximum unchanged when nothing can be
  // measured; it also avoids dividing by zero.
  if (!lastRect || units <= 0 || pixels <= 0) return maxMenuY;
  const float scale = pixels / units;  // screen pixels per canvas unit
  // Screen y grows upwards: raising the content by d units raises the group by d * scale.
  const float bottomNow = lastRect->ScreenRect().y;
  const float wanted = packagesView->ScreenRect().y + kEndMargin * scale;
  // Example: at scale 2, with the view's bottom at pixel 100, wanted is 100 + 16 * 2 = 132. A
  // group bottom at -300 must rise 432 pixels, or 216 units, so from y -200 the limit is 16.
  return packagesContent->anchoredPosition.y + (wanted - bottomNow) / scale;
}

}  // namespace vel
