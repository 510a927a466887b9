// The gallery scene's controller: four tabs (arts, My Studio, settings, more apps), the
// vertical pack list with its own flick scrolling, the age menu, the help panel, and opening a
// picture in the painting scene.
//
// Scene data (all references set by the scene builder, none created here):
//   - Configs on the same object; Start finds it there. Configs calls HidePackages,
//     SelectCategory and SetCurrentAge through SettingsGallery.
//   - Each pack group is an object holding a horizontal scroll view whose first child is the
//     viewport, whose first child is the content holder with the picture entries; so a group
//     is the third ancestor of its holder. Groups are direct children of packagesContent.
//   - A picture entry's Button calls OnPressImage with the entry; the entry's first child's
//     first child carries the Image whose sprite is the thumbnail, named like the picture.
//
// Frame order (Update): the scroll step (MovePreviewMenu), the press tracking (OnChekPress),
// then the Back key (released outside the settings tab: the arts tab).
//
// The pack list's scrolling is not a UI scroll view: the content's anchored y is moved by
// moveForce * 50 units per frame; 0 shows the top, maxMenuY the end. A press in the arts tab
// decides once, at its first accepted movement, whether it is vertical (the list moves and
// the rows' horizontal scrolling is switched off) or horizontal (the rows scroll, the list
// stays), until the finger lifts. The scrolling lives in choose_image_scroll.cpp.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gallery/settings_gallery.h"
#include "platform/engine/component.h"
#include "platform/engine/vec.h"
#include "platform/render/sprite.h"
#include "session/app_context.h"
#include "session/picture_catalog.h"

namespace vel {

class AlertModal;
class AudioSource;
class Button;
class Configs;
class Image;
class RectTransform;
class Text;
class WebView;

// Its builder gives it the app context (the settings, the painting screen's opening).
class ChooseImage : public ComponentOf<ChooseImage>, public ContextLink, public SettingsGallery {
 public:
  // Shown when another instance of the app owns the data folder.
  static constexpr const char* kFolderInUseText = "O Velurim já está aberto em outra janela.";

  static constexpr const char* kLineArtSuffix = "lineArt";
  // The web view's transition when the more-apps tab is shown or left.
  static constexpr float kWebViewSeconds = 0.4f;
  // Pack-list layout, in canvas units.
  static constexpr float kRowHeight = 215;
  static constexpr float kTailHeight = 92;
  static constexpr float kTailHeight3x4 = 65;
  static constexpr float kScrollVisible = 675;
  static constexpr float kSingleGroupMaxY = -93;
  static constexpr float kContentStartY = -200;
  // At the list's end the last group's bottom edge stays this far above the bottom edge of
  // packagesView.
  static constexpr float kEndMargin = 16;
  // The height of packagesView on the canvas the fixed numbers were made for (9:16: 640 units
  // less the top bar and the tab bar).
  static constexpr float kReferenceViewHeight = 500;
  // Flick scrolling.
  static constexpr float kUnitsPerForce = 50;
  // A vertical gesture begins past the tap slop (Input::tapSlop), a horizontal one past this
  // many slops.
  static constexpr float kHorizontalSlopFactor = 2.5f;
  static constexpr float kForceDivisor = 750;
  static constexpr float kDecayPerSecond = 0.025f * 30;
  // Told once a process when no folder keeps anything (Settings::picturesAreKept).
  static constexpr const char* kPicturesNotKeptText =
      "Os desenhos não podem ser guardados neste aparelho.";

  // The age menu's texts by level 0..3.
  static const std::array<const char*, 4> kAgeDescriptions;
  static const std::array<const char*, 4> kAgeSuffixes;

  void Start() override;
  void Update() override;
  const MethodTable& Methods() const override;
  void RemapReferences(const CloneMap& map) override;

  // --- tabs, pictures, help, hover (bound in the scene data) ---
  void SelectCategory(int currentCategory) override;
  void OnPressImage(GameObject* imageObject);
  void OnPressHelp();
  void OnPressOkHelp();
  void OnEnterCategory(GameObject* currentCat);
  void OnExitCategory(GameObject* currentCat);
  // A pack's row flicked to its end (its scroll view's onFlickedToEnd): the page-turn sound.
  void OnRowFlickedToEnd();

  // --- age menu ---
  void OnPressAdd();
  void OnPressMinus();
  void OnPressOK();
  void ChangeAgeInterface();
  int CurrentAge() const { return currentAge; }
  void SetCurrentAge(int age) override { currentAge = age; }

  // --- pack list ---
  // Lays the pack list out again from the settings' pack table; the list returns to its top.
  void HidePackages() override;

  // --- scrolling (choose_image_scroll.cpp) ---
  void MovePreviewMenu();
  float DefineForce();
  void OnChekPress();
  void ReleaseTouch();
  void SetScrollActive(bool value);

  // ----- scene data -----
  GameObject* artsBtn = nullptr;
  GameObject* myStudioBtn = nullptr;
  GameObject* configBtn = nullptr;
  GameObject* moreAppsBtn = nullptr;
  GameObject* artsMenu = nullptr;
  GameObject* studioMenu = nullptr;
  GameObject* configMenu = nullptr;
  GameObject* webViewMenu = nullptr;
  WebView* refWebView = nullptr;
  GameObject* helpBanner = nullptr;
  // The scene's AlertModal; the scroll gesture is cancelled while its object is active.
  AlertModal* alert = nullptr;
  GameObject* selectAgeMenu = nullptr;
  RectTransform* packagesContent = nullptr;
  // Optional: the part of the screen the pack list is seen through (its bottom edge is the top
  // of the tab bar). When set, maxMenuY is raised where needed so that the end of the list can
  // be scrolled fully into this area whatever the canvas height; when null, the fixed numbers
  // alone decide.
  RectTransform* packagesView = nullptr;
  std::vector<GameObject*> limitedImagesGroups;
  GameObject* freeImagesHolder = nullptr;
  std::array<GameObject*, kPackCount> allCategoriesContent{};
  GameObject* loading = nullptr;
  AudioSource* onPressSoundSource = nullptr;
  AudioSource* errorSoundSource = nullptr;  // a tap on a picture that cannot be opened
  // Played where a page turns: a change of tab (not the first tab the gallery opens on) and
  // a pack's row flicked to its end.
  AudioSource* pageTurnSoundSource = nullptr;
  // Age menu.
  Text* ageNumber = nullptr;
  Text* orLess = nullptr;
  Text* description = nullptr;
  Image* ageImage = nullptr;
  std::array<SpritePtr, 4> allAgeSprites;
  Button* addButton = nullptr;
  Button* minusButton = nullptr;

  // ----- state -----
  std::vector<GameObject*> allActivePackeges;
  float maxMenuY = 0;
  GameObject* lastCat = nullptr;
  Configs* config = nullptr;
  int currentSelectedCategory = 0;
  int currentAge = 2;
  // Scrolling.
  float moveForce = 0;
  float timeLerp = 0;
  Vec3 lastPosTouch;
  Vec3 currentPosTouch;
  bool isPressing = false;
  bool hasMoved = false;
  bool isMovingHorizontal = false;
  bool isMovingVertical = false;

 private:
  bool started_ = false;  // Start has run: later tab changes turn a page
  // The tab button's own image and the button on or under it.
  static void HighlightTab(GameObject* tab, bool on);
  static void Tint(GameObject* o, float alpha);
  // A holder's group: its third ancestor (holder -> viewport -> scroll view -> group).
  static GameObject* GroupOf(GameObject* holder);
  // The smallest content y that shows the bottom of `last` kEndMargin above packagesView's
  // bottom edge.
  float EndVisibleY(GameObject* last) const;
  Vec3 PointerPosition() const;
};

}  // namespace vel
