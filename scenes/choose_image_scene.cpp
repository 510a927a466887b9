#include "scenes/choose_image_scene.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "dialogs/alert_modal.h"
#include "dialogs/parental_control.h"
#include "gallery/choose_image.h"
#include "gallery/configs.h"
#include "gallery/outbound_links.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/button_text_pressed.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/long_text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/web_view.h"
#include "scenes/scene_kit.h"
#include "session/app_context.h"
#include "session/link_sites.h"
#include "studio/my_studio.h"

namespace vel {
namespace {

using kit::AddButton;
using kit::AddImage;
using kit::AddText;
using kit::IconButton;
using kit::Ui;
using kit::UiStretch;

constexpr Rgba kInk{0.23f, 0.18f, 0.35f, 1};
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kClear{1, 1, 1, 0};
constexpr Rgba kBackground{1.0f, 0.96f, 0.88f, 1};
constexpr Rgba kBar{0.84f, 0.78f, 0.98f, 1};
constexpr float kTabBarHeight = 84;
constexpr float kTopBarHeight = 56;

// Each group's band colour and title: the free group first, then packs 0..6.
struct GroupLook {
  const char* title;
  Rgba color;
};
constexpr GroupLook kFreeLook{"Para começar", {1.00f, 0.84f, 0.86f, 1}};
constexpr GroupLook kPackLooks[kPackCount] = {
    {"Fazenda", {1.00f, 0.90f, 0.62f, 1}},        {"Fundo do mar", {0.72f, 0.88f, 1.00f, 1}},
    {"Veículos", {1.00f, 0.78f, 0.66f, 1}},       {"Dinossauros", {0.76f, 0.93f, 0.72f, 1}},
    {"Comidas", {1.00f, 0.80f, 0.90f, 1}},        {"Espaço", {0.80f, 0.78f, 1.00f, 1}},
    {"Contos de fadas", {0.95f, 0.80f, 1.00f, 1}}};
constexpr Rgba kLimitedColor{0.85f, 0.95f, 0.95f, 1};

// A pill-shaped text button: a solid plate, its label on the child "Text" (which sinks while
// pressed).
GameObject* TextButton(GameObject* parent, std::string name, std::string label, Vec2 anchor,
                       Vec2 size, Vec2 pos, Rgba plate, AudioSource* press, Component* target,
                       const char* method) {
  GameObject* o = Ui(parent, std::move(name), anchor, size, pos);
  AddImage(o, nullptr, plate);
  Button* b = AddButton(o, nullptr, press);
  if (target) b->onClick.AddPersistentCall(target, method);
  o->AddComponent<ButtonTextPressed>();
  AddText(UiStretch(o, "Text"), std::move(label), 18, kWhite, true);
  return o;
}

void SmallLabel(GameObject* button) {
  if (auto* t = button->Find("Text")->GetComponent<Text>()) t->fontSize = 15;
}

// One pack group: a coloured band with its title and a horizontal row of pictures,
// "Group/Scroll View/Viewport/Content"; returns the content holder.
GameObject* BuildGroup(GameObject* list, std::string name, const GroupLook& look,
                       const std::vector<std::string>& pictures, ChooseImage* gallery) {
  SpriteLibrary& sprites = SpritesOf(*list->engine());
  GameObject* group = Ui(list, std::move(name), {0.5f, 1}, {352, 205}, {0, 0}, {0.5f, 1});
  auto* groupRect = group->GetComponent<RectTransform>();  // as wide as the screen, less a margin
  groupRect->anchorMin = {0, 1};
  groupRect->anchorMax = {1, 1};
  groupRect->sizeDelta = {-8, 205};
  AddImage(group, nullptr, look.color, false);
  GameObject* title = Ui(group, "Title", {0, 1}, {320, 30}, {14, -4}, {0, 1});
  AddText(title, look.title, 21, kInk, true, UiAlignment::kMiddleLeft);

  GameObject* view = Ui(group, "Scroll View", {0.5f, 0}, {352, 168}, {0, 4}, {0.5f, 0});
  auto* viewRect = view->GetComponent<RectTransform>();
  viewRect->anchorMin = {0, 0};
  viewRect->anchorMax = {1, 0};
  viewRect->sizeDelta = {0, 168};
  AddImage(view, nullptr, kClear);
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->vertical = false;
  scroll->onFlickedToEnd.AddPersistentCall(gallery, VEL_NAME(ChooseImage, OnRowFlickedToEnd));
  GameObject* viewport = UiStretch(view, "Viewport");
  AddImage(viewport, nullptr, kClear);
  GameObject* content = Ui(viewport, "Content", {0, 0.5f}, {10, 160}, {0, 0}, {0, 0.5f});
  auto* layout = content->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 10;
  layout->padding = {10, 10, 0, 0};
  layout->childAlignment = UiAlignment::kMiddleLeft;
  content->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::kPreferredSize;
  scroll->content = content->GetComponent<RectTransform>();
  scroll->viewport = viewport->GetComponent<RectTransform>();

  for (const std::string& picture : pictures) {
    // Entry (the button; its own image is the hover glow, transparent at rest) / Frame (the
    // white card) / Thumb (the thumbnail, named like the picture). The pointer entering and
    // leaving the entry tints the glow through the gallery's hover handlers.
    GameObject* entry = Ui(content, picture, {0, 0.5f}, {128, 160}, {0, 0});
    AddImage(entry, sprites.Load("cardHover"), kClear);
    Button* b = AddButton(entry, nullptr, nullptr);
    b->onClick.AddPersistentCall(gallery, VEL_NAME(ChooseImage, OnPressImage), entry);
    auto* hover = entry->AddComponent<EventTrigger>();
    hover->Add(PointerEventType::kPointerEnter, gallery, VEL_NAME(ChooseImage, OnEnterCategory),
               entry);
    hover->Add(PointerEventType::kPointerExit, gallery, VEL_NAME(ChooseImage, OnExitCategory),
               entry);
    GameObject* frame = UiStretch(entry, "Frame", 4);
    AddImage(frame, nullptr, kWhite, false);
    GameObject* thumb = UiStretch(frame, "Thumb", 5);
    // A picture without its line art cannot be coloured: its card shows the placeholder, as
    // for a missing thumbnail, and the gallery refuses to open it.
    const bool complete = sprites.Exists(picture + ChooseImage::kLineArtSuffix);
    Image* image =
        AddImage(thumb, complete ? sprites.Load(picture) : sprites.Placeholder(), kWhite, false);
    image->preserveAspect = true;
  }
  return content;
}

void BuildAgeMenu(GameObject* canvas, ChooseImage* gallery, AudioSource* press) {
  SpriteLibrary& sprites = SpritesOf(*canvas->engine());
  GameObject* menu = UiStretch(canvas, "SelectAgeMenu");
  AddImage(menu, nullptr, {0.23f, 0.18f, 0.35f, 0.55f});
  GameObject* panel = Ui(menu, "Panel", {0.5f, 0.5f}, {320, 448}, {0, 0});
  AddImage(panel, sprites.Load("panel"), kWhite);
  AddText(Ui(panel, "Question", {0.5f, 1}, {290, 60}, {0, -40}), "Quantos anos você tem?", 24, kInk,
          true);
  GameObject* picture = Ui(panel, "LevelPicture", {0.5f, 1}, {168, 126}, {0, -140});
  gallery->ageImage = AddImage(picture, sprites.Load("level0"), kWhite, false);
  gallery->ageImage->preserveAspect = true;
  for (int i = 0; i < 4; ++i)
    gallery->allAgeSprites[static_cast<size_t>(i)] = sprites.Load("level" + std::to_string(i));

  GameObject* minus = IconButton(panel, "MinusButton", "btnMinus", {0.5f, 0.5f}, {70, 70},
                                 {-105, -40}, press, gallery, VEL_NAME(ChooseImage, OnPressMinus));
  GameObject* plus = IconButton(panel, "PlusButton", "btnPlus", {0.5f, 0.5f}, {70, 70}, {105, -40},
                                press, gallery, VEL_NAME(ChooseImage, OnPressAdd));
  gallery->minusButton = minus->GetComponent<Button>();
  gallery->addButton = plus->GetComponent<Button>();
  gallery->minusButton->spriteState.disabled = kit::Greyed(sprites.Load("btnMinus"));
  gallery->addButton->spriteState.disabled = kit::Greyed(sprites.Load("btnPlus"));
  gallery->minusButton->SetInteractable(false);  // the menu opens at age 2
  gallery->ageNumber =
      AddText(Ui(panel, "AgeNumber", {0.5f, 0.5f}, {110, 70}, {0, -30}), "2", 60, kInk, true);
  gallery->orLess =
      AddText(Ui(panel, "OrLess", {0.5f, 0.5f}, {140, 24}, {0, -78}), "ou menos", 17, kInk);
  gallery->description = AddText(Ui(panel, "Description", {0.5f, 0}, {310, 30}, {0, 124}),
                                 ChooseImage::kAgeDescriptions[0], 16, {0.40f, 0.34f, 0.52f, 1});
  gallery->description->wrap = false;
  IconButton(panel, "OkButton", "btnOk", {0.5f, 0}, {120, 72}, {0, 48}, press, gallery,
             VEL_NAME(ChooseImage, OnPressOK));
  gallery->selectAgeMenu = menu;
}

void BuildHelp(GameObject* canvas, ChooseImage* gallery, AudioSource* press) {
  SpriteLibrary& sprites = SpritesOf(*canvas->engine());
  GameObject* help = UiStretch(canvas, "HelpBanner");
  AddImage(help, nullptr, {0.23f, 0.18f, 0.35f, 0.55f});
  GameObject* panel = Ui(help, "Panel", {0.5f, 0.5f}, {320, 330}, {0, 10});
  AddImage(panel, nullptr, kWhite);
  AddImage(Ui(panel, "Picture", {0.5f, 1}, {300, 200}, {0, -112}), sprites.Load("helpPanel"),
           kWhite, false);
  IconButton(panel, "OkButton", "btnOk", {0.5f, 0}, {120, 72}, {0, 48}, press, gallery,
             VEL_NAME(ChooseImage, OnPressOkHelp));
  help->SetActive(false);
  gallery->helpBanner = help;
}

AlertModal* BuildAlert(GameObject* canvas, AudioSource* press) {
  return kit::BuildAlertModal(canvas, "Apagar imagem", press);
}

void StretchAcross(GameObject* o, float widthDelta, float height);

void BuildSettings(const LinkSites& sites, GameObject* area, Configs* config, ChooseImage* gallery,
                   OutboundLinks* links, AudioSource* press) {
  SpriteLibrary& sprites = SpritesOf(*area->engine());
  // Sizes: every target is at least 56 canvas units (about 10 mm on a 6-inch phone); where a
  // picture must stay smaller, its hit area reaches past it.
  // Main screen.
  GameObject* menu = UiStretch(area, "ConfigMenu");
  AddText(Ui(menu, "Heading", {0.5f, 1}, {320, 40}, {0, -30}), "Ajustes", 28, kInk, true);
  auto row = [&](GameObject* parent, std::string name, const char* label, float height, float y,
                 Rgba color) {
    GameObject* r = Ui(parent, std::move(name), {0.5f, 1}, {330, height}, {0, y}, {0.5f, 1});
    AddImage(r, nullptr, color, false);
    AddText(Ui(r, "Label", {0, 1}, {220, 40}, {14, -(std::min(height, 64.0f) - 40) / 2}, {0, 1}),
            label, 19, kInk, true, UiAlignment::kMiddleLeft);
    return r;
  };
  // A switch row: the whole row is the switch's hit area ("Hit"), the switch's picture
  // ("Toggle") sits at its right end and takes no pointer of its own. A pack switch's handler
  // gets the picture's object, whose parent is the row.
  auto switchRow = [&](GameObject* r, const char* method, bool passToggle) {
    GameObject* toggle = Ui(r, "Toggle", {1, 0.5f}, {98, 56}, {-58, 0});
    Image* picture = AddImage(toggle, sprites.Load("toggleOn"), kWhite, false);
    GameObject* hit = UiStretch(r, "Hit");
    AddImage(hit, nullptr, kClear);
    Button* b = AddButton(hit, nullptr, press);
    b->targetGraphic = picture;
    if (passToggle) {
      b->onClick.AddPersistentCall(config, method, toggle);
    } else {
      b->onClick.AddPersistentCall(config, method);
    }
    return picture;
  };
  GameObject* sound = row(menu, "SoundRow", "Som", 64, -54, {1, 1, 1, 0.85f});
  config->soundBtnImage = switchRow(sound, VEL_NAME(Configs, OnPressSound), false);

  // The tool level: the label on its own line, the stepper below it with the level's name
  // between the two buttons and clear of both.
  GameObject* tools = row(menu, "ToolsRow", "Ferramentas", 112, -126, {1, 1, 1, 0.85f});
  auto stepper = [&](const char* name, const char* sprite, float x, int step) {
    GameObject* o = kit::HitIconButton(tools, name, sprite, {0.5f, 0}, {64, 64}, {56, 56}, {x, 36},
                                       press, config, VEL_NAME(Configs, OnPressTools));
    Button* b = o->GetComponent<Button>();
    b->onClick.persistentCalls.back().argument = step;
    b->spriteState.disabled = kit::Greyed(sprites.Load(sprite));
    return b;
  };
  config->prevInterface = stepper("PrevInterface", "btnMinus", -100, -1);
  config->nextInterface = stepper("NextInterface", "btnPlus", 100, 1);
  config->interfaceText = AddText(Ui(tools, "InterfaceText", {0.5f, 0}, {120, 40}, {0, 36}),
                                  "Avançada", 19, kInk, true);

  TextButton(menu, "PackagesButton", "Pacotes de desenhos", {0.5f, 1}, {330, 58}, {0, -277},
             {0.36f, 0.62f, 0.95f, 1}, press, config, VEL_NAME(Configs, OnPressPackage));
  TextButton(menu, "CreditsButton", "Créditos", {0.5f, 1}, {330, 58}, {0, -343},
             {0.62f, 0.45f, 0.86f, 1}, press, config, VEL_NAME(Configs, OnPressCredits));
  GameObject* contact =
      TextButton(menu, "ContactButton", "Contato", {0.5f, 1}, {106, 56}, {-112, -411},
                 {0.55f, 0.55f, 0.62f, 1}, press, config, VEL_NAME(Configs, OnPressContact));
  GameObject* privacy =
      TextButton(menu, "PrivacyButton", "Privacidade", {0.5f, 1}, {106, 56}, {0, -411},
                 {0.55f, 0.55f, 0.62f, 1}, press, config, VEL_NAME(Configs, OnPressPrivacy));
  GameObject* terms =
      TextButton(menu, "TermsButton", "Termos", {0.5f, 1}, {106, 56}, {112, -411},
                 {0.55f, 0.55f, 0.62f, 1}, press, config, VEL_NAME(Configs, OnPressTerms));
  // A link is offered only when the build names its site (LinkSites); each opens after the
  // parental gate.
  config->contactSite = sites.contact;
  config->appSite = sites.app;
  config->links = links;
  for (GameObject* link : {contact, privacy, terms}) SmallLabel(link);
  contact->SetActive(!config->ContactUrl().empty());
  privacy->SetActive(!config->PrivacyUrl().empty());
  terms->SetActive(!config->TermsUrl().empty());

  // Pack-visibility screen: one row per pack, the switch's parent named with the pack index.
  GameObject* packs = UiStretch(area, "PackageScreen");
  IconButton(packs, "BackButton", "btnBack", {0, 1}, {56, 56}, {36, -34}, press, config,
             VEL_NAME(Configs, OnPressBackConfig));
  AddText(Ui(packs, "Heading", {0.5f, 1}, {240, 40}, {10, -34}), "Pacotes", 26, kInk, true);
  for (int i = 0; i < kPackCount; ++i) {
    GameObject* r = row(packs, std::to_string(i), kPackLooks[i].title, 58,
                        -68.0f - 62.0f * static_cast<float>(i), kPackLooks[i].color);
    config->packagesToggleImages[static_cast<size_t>(i)] =
        switchRow(r, VEL_NAME(Configs, OnPressToogleCategories), true);
  }
  packs->SetActive(false);

  // Credits screen: the credits with a "Licenças" button, or in their place the licence
  // notices of the build's libraries and font (NOTICES in the assets) as scrolling text.
  GameObject* credits = UiStretch(area, "CreditsScreen");
  IconButton(credits, "BackButton", "btnBack", {0, 1}, {56, 56}, {36, -34}, press, config,
             VEL_NAME(Configs, OnPressBackCredits));
  GameObject* body = UiStretch(credits, "CreditsBody");
  AddText(Ui(body, "Heading", {0.5f, 1}, {240, 40}, {10, -34}), "Créditos", 26, kInk, true);
  config->creditsText = AddText(Ui(body, "CreditsText", {0.5f, 1}, {320, 300}, {0, -220}), "", 16,
                                kInk, false, UiAlignment::kUpperCenter);
  TextButton(body, "LicensesButton", "Licenças", {0.5f, 1}, {330, 58}, {0, -410},
             {0.62f, 0.45f, 0.86f, 1}, press, config, VEL_NAME(Configs, OnPressLicenses));
  // In the browser: whether it keeps the pictures when space runs short (Configs).
  config->storageText = AddText(Ui(body, "StorageText", {0.5f, 1}, {320, 80}, {0, -490}), "", 15,
                                kInk, false, UiAlignment::kUpperCenter);
  GameObject* licenses = UiStretch(credits, "LicensesView");
  AddText(Ui(licenses, "Heading", {0.5f, 1}, {240, 40}, {10, -34}), "Licenças", 26, kInk, true);
  GameObject* view = UiStretch(licenses, "Scroll View");
  {
    // Below the heading, to the bottom of the tab's area, a margin at each side.
    auto* r = view->GetComponent<RectTransform>();
    r->sizeDelta = {-24, -(72 + 8)};
    r->anchoredPosition = {0, -(72 - 8) / 2.0f};
  }
  AddImage(view, nullptr, {1, 1, 1, 0.85f});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  GameObject* viewport = UiStretch(view, "Viewport");
  AddImage(viewport, nullptr, kClear);
  GameObject* content = Ui(viewport, "Content", {0.5f, 1}, {300, 100}, {0, 0}, {0.5f, 1});
  StretchAcross(content, 0, 100);
  scroll->content = content->GetComponent<RectTransform>();
  scroll->viewport = viewport->GetComponent<RectTransform>();
  auto* notices = content->AddComponent<LongText>();
  notices->fontSize = 13;
  notices->color = kInk;
  notices->scroll = scroll;
  licenses->SetActive(false);
  credits->SetActive(false);
  config->creditsBody = body;
  config->licensesView = licenses;
  config->licensesText = notices;
  config->noticesPath = sprites.assetsRoot() + "/NOTICES";

  config->configMenu = menu;
  config->packageScreen = packs;
  config->creditsScreen = credits;
  config->toggleOnSprite = sprites.Load("toggleOn");
  config->toggleOffSprite = sprites.Load("toggleOff");
  config->chooseImageScript = gallery;
  gallery->configMenu = menu;
}

// Makes `o` span its parent's width plus `widthDelta` (0, or negative for a margin), at its
// anchors' height, `height` tall.
void StretchAcross(GameObject* o, float widthDelta, float height) {
  auto* r = o->GetComponent<RectTransform>();
  r->anchorMin = {0, r->anchorMin.y};
  r->anchorMax = {1, r->anchorMax.y};
  r->sizeDelta = {widthDelta, height};
}

void BuildStudio(GameObject* area, GameObject* holder, AlertModal* alert, GameObject* loading,
                 AudioSource* press, AppContext& ctx) {
  AddText(Ui(area, "Heading", {0.5f, 1}, {320, 40}, {0, -30}), "Meu estúdio", 28, kInk, true);
  // The list and its month rows are as wide as the screen (less a margin), like the pack list,
  // and the list fills the tab's height under the heading, less a small margin above the tab
  // bar: 440 units on a 9:16 phone, more on a taller one.
  GameObject* view = Ui(area, "Scroll View", {0.5f, 1}, {360, 440}, {0, -56}, {0.5f, 1});
  {
    auto* r = view->GetComponent<RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, -(56 + 4)};
  }
  AddImage(view, nullptr, kClear);
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  GameObject* viewport = UiStretch(view, "Viewport");
  AddImage(viewport, nullptr, kClear);
  GameObject* content = Ui(viewport, "Content", {0.5f, 1}, {360, 215}, {0, 0}, {0.5f, 1});
  StretchAcross(content, 0, 215);
  scroll->content = content->GetComponent<RectTransform>();
  scroll->viewport = viewport->GetComponent<RectTransform>();

  GameObject* warning = Ui(area, "NoImagesWarning", {0.5f, 0.5f}, {300, 120}, {0, 40});
  AddText(warning, "Você ainda não salvou nenhum desenho.", 20, {0.40f, 0.34f, 0.52f, 1}, true);

  // Templates, kept inactive outside the content.
  GameObject* templates = Ui(area, "Templates", {0.5f, 0.5f}, {10, 10}, {0, 0});
  templates->SetActive(false);
  GameObject* row = Ui(templates, "MonthRow", {0.5f, 1}, {352, 205}, {0, 0}, {0.5f, 1});
  StretchAcross(row, -8, 205);
  AddImage(row, nullptr, {1.00f, 0.90f, 0.62f, 1}, false);
  AddText(Ui(row, "Title", {0, 1}, {320, 30}, {10, -4}, {0, 1}), "", 20, kInk, true,
          UiAlignment::kMiddleLeft);
  GameObject* rowView = Ui(row, "Scroll View", {0.5f, 0}, {352, 168}, {0, 4}, {0.5f, 0});
  {
    auto* r = rowView->GetComponent<RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 0};
    r->sizeDelta = {0, 168};
  }
  AddImage(rowView, nullptr, kClear);
  auto* rowScroll = rowView->AddComponent<ScrollRect>();
  rowScroll->vertical = false;
  GameObject* rowViewport = UiStretch(rowView, "Viewport");
  AddImage(rowViewport, nullptr, kClear);
  GameObject* strip = Ui(rowViewport, "Content", {0, 0.5f}, {0, 160}, {0, 0}, {0, 0.5f});
  auto* layout = strip->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 0;
  layout->padding = {10, 10, 0, 0};
  layout->childAlignment = UiAlignment::kMiddleLeft;
  rowScroll->content = strip->GetComponent<RectTransform>();
  rowScroll->viewport = rowViewport->GetComponent<RectTransform>();

  GameObject* thumb = Ui(templates, "SavedImage", {0, 0.5f}, {120, 156}, {0, 0});
  GameObject* card = UiStretch(thumb, "Card", 4);
  AddImage(card, nullptr, kWhite, false);
  GameObject* picture = UiStretch(card, "Picture", 3);
  AddImage(picture, nullptr, kWhite, false)->preserveAspect = true;
  GameObject* lineArt = UiStretch(picture, "lineArt");
  AddImage(lineArt, nullptr, kWhite)->preserveAspect = true;
  lineArt->AddComponent<Button>();
  // The delete sign sits in the card's top-right corner; its hit area reaches into the gap
  // between the cards.
  kit::HitIconButton(thumb, "DeleteBtn", "btnClose", {1, 1}, {60, 60}, {44, 44}, {-26, -26}, press,
                     nullptr, nullptr);

  auto* studio = holder->AddComponent<MyStudio>();
  studio->SetContext(ctx);
  studio->myStudioContent = content->GetComponent<RectTransform>();
  studio->noImagesWarning = warning;
  studio->separatorTemplate = row;
  studio->savedImageTemplate = thumb;
  studio->alert = alert;
  studio->loading = loading;
  studio->onPressAudio = press;
}

}  // namespace

PictureCatalog LoadPictureCatalog(const std::string& assetsRoot) {
  const std::string path = assetsRoot + "/pictures.txt";
  std::ifstream in(path);
  if (!in) {
    Log::Error("picture catalogue: cannot read '" + path + "'; listing the default picture");
    PictureCatalog fallback;
    fallback.free.emplace_back(kDefaultPicture);
    return fallback;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParsePictureCatalog(text.str());
}

void BuildChooseImageScene(Scene& scene, AppContext& ctx) {
  SoundLibrary& clips = SoundsOf(*scene.engine());
  SpriteLibrary& sprites = SpritesOf(*scene.engine());
  GameObject* eye = scene.CreateRoot("Main Camera");
  eye->AddComponent<Camera>()->SetBackgroundColor(kBackground);

  GameObject* sounds = scene.CreateRoot("Sounds");
  auto* press = sounds->AddChild("Press")->AddComponent<AudioSource>(clips.Load("press"));
  // The soft "no": a wrong answer at the parental gate (as on the painting screen), a tap on a
  // picture that cannot be opened.
  auto* wrong = sounds->AddChild("Error")->AddComponent<AudioSource>(clips.Load("error"));
  // A page turns: a change of tab, a pack's row flicked to its end.
  auto* pageTurn = sounds->AddChild("PageTurn")->AddComponent<AudioSource>(clips.Load("pageTurn"));

  // The controllers, on one object: the settings first (its creation loads the pack table that
  // the gallery's start reads), then the gallery.
  GameObject* holder = scene.CreateRoot("Gallery");
  auto* config = holder->AddComponent<Configs>();
  config->SetContext(ctx);
  auto* gallery = holder->AddComponent<ChooseImage>();
  gallery->SetContext(ctx);
  gallery->onPressSoundSource = press;
  gallery->errorSoundSource = wrong;
  gallery->pageTurnSoundSource = pageTurn;
  // Every address that leaves the app from the gallery asks the parental gate first.
  auto* links = holder->AddComponent<OutboundLinks>();

  GameObject* canvas = scene.CreateRoot("Canvas");
  kit::MakeCanvas(canvas, 0);
  AddImage(UiStretch(canvas, "Background"), nullptr, kBackground, false);

  // --- arts tab: the pack list, moved by the gallery itself ---
  GameObject* arts = UiStretch(canvas, "ArtsMenu");
  GameObject* list = arts->AddChild("Packages");
  auto* listRect = list->AddComponent<RectTransform>();
  listRect->anchorMin = {0, 1};
  listRect->anchorMax = {1, 1};
  listRect->pivot = {0.5f, 1};
  listRect->sizeDelta = {0, ChooseImage::kRowHeight};
  gallery->packagesContent = listRect;
  // The list's head: a greeting in the space above the first group.
  GameObject* head = Ui(list, "Head", {0.5f, 1}, {340, 150}, {0, -kTopBarHeight}, {0.5f, 1});
  AddText(Ui(head, "Greeting", {0.5f, 0.5f}, {330, 50}, {0, 6}), "Escolha um desenho!", 28, kInk,
          true);
  for (int i = 0; i < 3; ++i)
    AddImage(Ui(head, "Splash" + std::to_string(i), {0.5f, 0.5f}, {34, 34},
                {-60.0f + 60.0f * static_cast<float>(i), -40}),
             sprites.Load("introSplash" + std::to_string(i)), kWhite, false);

  const PictureCatalog catalog = LoadPictureCatalog(sprites.assetsRoot());
  for (size_t i = 0; i < catalog.limited.size(); ++i) {
    GameObject* c = BuildGroup(list, "Limited" + std::to_string(i), {"Desenhos", kLimitedColor},
                               catalog.limited[i], gallery);
    gallery->limitedImagesGroups.push_back(c->parent()->parent()->parent());
  }
  gallery->freeImagesHolder = BuildGroup(list, "Free", kFreeLook, catalog.free, gallery);
  for (int i = 0; i < kPackCount; ++i)
    gallery->allCategoriesContent[static_cast<size_t>(i)] =
        BuildGroup(list, "Pack" + std::to_string(i), kPackLooks[i],
                   catalog.packs[static_cast<size_t>(i)], gallery);
  gallery->artsMenu = arts;
  // Where the list is seen: between the top bar and the tab bar. Only its rect is used.
  GameObject* listView = UiStretch(arts, "ListView");
  auto* listViewRect = listView->GetComponent<RectTransform>();
  listViewRect->sizeDelta = {0, -(kTopBarHeight + kTabBarHeight)};
  listViewRect->anchoredPosition = {0, (kTabBarHeight - kTopBarHeight) / 2};
  gallery->packagesView = listViewRect;

  // --- the other tabs ---
  // Between the top bar and the tab bar.
  auto tabArea = [&](const char* name) {
    GameObject* o = UiStretch(canvas, name);
    auto* rt = o->GetComponent<RectTransform>();
    rt->sizeDelta = {0, -(kTopBarHeight + kTabBarHeight)};
    rt->anchoredPosition = {0, (kTabBarHeight - kTopBarHeight) / 2};
    return o;
  };
  GameObject* studioMenu = tabArea("StudioMenu");
  GameObject* configArea = tabArea("ConfigArea");
  GameObject* webMenu = tabArea("WebViewMenu");
  AddText(Ui(webMenu, "Heading", {0.5f, 1}, {320, 40}, {0, -30}), "Mais apps", 28, kInk, true);
  // The desktop's stand-in panel is laid out for a 1080-wide reference: draw it at a third.
  GameObject* web = Ui(webMenu, "WebView", {0.5f, 0.5f}, {1020, 1200}, {0, -20});
  web->SetLocalScale({1.0f / 3, 1.0f / 3, 1});
  // Its page, and every link in it that leaves the page, open outside only after the gate.
  gallery->refWebView = web->AddComponent<WebView>(ctx.links.MoreAppsUrl());
  gallery->refWebView->linkTarget = links;
  gallery->refWebView->linkMethod = VEL_NAME(OutboundLinks, Ask);
  gallery->studioMenu = studioMenu;
  gallery->webViewMenu = webMenu;
  BuildSettings(ctx.links, configArea, config, gallery, links, press);

  // --- the bars over the list ---
  GameObject* top = Ui(canvas, "TopBar", {0.5f, 1}, {360, kTopBarHeight}, {0, 0}, {0.5f, 1});
  top->GetComponent<RectTransform>()->anchorMin = {0, 1};
  top->GetComponent<RectTransform>()->anchorMax = {1, 1};
  top->GetComponent<RectTransform>()->sizeDelta = {0, kTopBarHeight};
  AddImage(top, nullptr, {1.0f, 0.80f, 0.36f, 1});
  AddImage(Ui(top, "Title", {0.5f, 0.5f}, {150, 50}, {0, 0}), sprites.Load("introTitle"), kWhite,
           false)
      ->preserveAspect = true;
  // The bar is as tall as the help button's hit area; its picture is drawn a little smaller.
  kit::HitIconButton(top, "HelpButton", "btnHelp", {1, 0.5f}, {56, 56}, {46, 46}, {-30, 0}, press,
                     gallery, VEL_NAME(ChooseImage, OnPressHelp));

  GameObject* bar = Ui(canvas, "TabBar", {0.5f, 0}, {360, kTabBarHeight}, {0, 0}, {0.5f, 0});
  bar->GetComponent<RectTransform>()->anchorMin = {0, 0};
  bar->GetComponent<RectTransform>()->anchorMax = {1, 0};
  bar->GetComponent<RectTransform>()->sizeDelta = {0, kTabBarHeight};
  AddImage(bar, sprites.Load("menuBar"), kBar);
  const char* icons[4] = {"tabArts", "tabStudio", "tabSettings", "tabMoreApps"};
  const char* names[4] = {"ArtsButton", "StudioButton", "ConfigButton", "MoreAppsButton"};
  GameObject* tabs[4];
  // Without an app site the more-apps page has nothing to show: its tab is left out and the
  // other three share the bar.
  const bool moreApps = !ctx.links.MoreAppsUrl().empty();
  const int shown = moreApps ? 4 : 3;
  for (int i = 0; i < 4; ++i) {
    const float slot = 1.0f / static_cast<float>(shown);
    const float x = slot * (0.5f + static_cast<float>(std::min(i, shown - 1)));
    GameObject* tab = Ui(bar, names[i], {x, 0.5f}, {72, 72}, {0, -2});
    AddImage(tab, sprites.Load("tabHighlight"), kClear);
    Button* b = AddButton(tab, nullptr, press);
    b->onClick.AddPersistentCall(gallery, VEL_NAME(ChooseImage, SelectCategory), i);
    AddImage(UiStretch(tab, "Icon", 8), sprites.Load(icons[i]), kWhite, false);
    tabs[i] = tab;
    if (i >= shown) tab->SetActive(false);
  }
  gallery->artsBtn = tabs[0];
  gallery->myStudioBtn = tabs[1];
  gallery->configBtn = tabs[2];
  gallery->moreAppsBtn = tabs[3];

  // --- overlays ---
  GameObject* overlay = scene.CreateRoot("OverlayCanvas");
  kit::MakeCanvas(overlay, 5);
  BuildHelp(overlay, gallery, press);
  BuildAgeMenu(overlay, gallery, press);

  // The parental gate over everything but the loading indicator, as on the painting screen.
  links->gate = kit::BuildParentalGate(scene, press, wrong);

  GameObject* alertCanvas = scene.CreateRoot("AlertCanvas");
  kit::MakeCanvas(alertCanvas, 10);
  gallery->alert = BuildAlert(alertCanvas, press);

  GameObject* loadingCanvas = scene.CreateRoot("LoadingCanvas");
  kit::MakeCanvas(loadingCanvas, 20);
  GameObject* loading = UiStretch(loadingCanvas, "Loading");
  AddImage(loading, nullptr, {1.0f, 0.96f, 0.88f, 0.85f});
  AddImage(Ui(loading, "Spinner", {0.5f, 0.5f}, {80, 80}, {0, 0}), sprites.Load("loading"), kWhite,
           false);
  loading->SetActive(false);
  gallery->loading = loading;

  BuildStudio(studioMenu, holder, gallery->alert, loading, press, ctx);
}

}  // namespace vel
