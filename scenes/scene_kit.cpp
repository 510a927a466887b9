/*
 * Builds UI object trees in layers: a child object gets its RectTransform first, then an Image or
 * Text, then a Button whose clicks reach a component method by name. The two dialog builders stack
 * these steps into whole dialogs, store the parts the dialog's component needs in its fields, and
 * leave the dialog's object inactive. Icons come from the sprite library of the engine that the
 * parent or the scene belongs to, so that engine must be there before an icon is built. No state
 * is kept between calls.
 */
#include "scenes/scene_kit.h"

#include "dialogs/alert_modal.h"
#include "dialogs/parental_control.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/render/sprite_library.h"
#include "platform/render/texture.h"
#include "platform/render/washed_out.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/resize_canvas.h"
#include "platform/ui/text.h"

namespace vel::kit {

// When there is no texture, or the copy can't be created or filled, the given sprite itself comes
// back, so a null sprite gives null.
SpritePtr Greyed(const SpritePtr& sprite) {
  if (!sprite || !sprite->texture) return sprite;
  // This reads the sprite's pixels: they stay (every scene build makes its copy anew).
  sprite->texture->KeepPixels();
  const Texture& src = *sprite->texture;
  // WashOut changes this copy in place; the coloured original may be on screen at the same time
  // and must stay as it is.
  std::vector<Rgba32> px = src.GetPixels32();
  WashOut(px);
  auto texture = Texture::Create(src.width(), src.height());
  if (!texture || !texture->SetPixels32(px)) return sprite;
  texture->Apply();
  // The same pivot and pixels per unit make the copy cover the area of the original, so swapping
  // one for the other neither moves nor resizes the picture.
  return Sprite::Create(std::move(texture), sprite->pivot, sprite->pixelsPerUnit,
                        sprite->name + "Disabled");
}

GameObject* Ui(GameObject* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 position,
               Vec2 pivot) {
  GameObject* o = parent->AddChild(std::move(name));
  o->AddComponent<RectTransform>()->Place(anchor, size, position, pivot);
  return o;
}

GameObject* UiStretch(GameObject* parent, std::string name, float inset) {
  GameObject* o = parent->AddChild(std::move(name));
  o->AddComponent<RectTransform>()->Stretch(inset);
  return o;
}

// With `raycast` on, the image takes the presses that land on it. Decorations laid over a button
// or a slider pass false, or they would catch presses meant for what is under them.
Image* AddImage(GameObject* o, SpritePtr sprite, Rgba color, bool raycast) {
  Image* i = o->AddComponent<Image>(std::move(sprite));
  i->color = color;
  i->raycastTarget = raycast;
  return i;
}

Text* AddText(GameObject* o, std::string text, float size, Rgba color, bool bold,
              UiAlignment align) {
  Text* t = o->AddComponent<Text>(std::move(text));
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  t->alignment = align;
  // A label lets presses through to the button or panel that holds it.
  t->raycastTarget = false;
  return t;
}

Button* AddButton(GameObject* o, SpritePtr sprite, AudioSource* pressSound) {
  // An image already on the object is kept and `sprite` is then ignored. HitIconButton relies on
  // this: it adds its transparent image first and passes no sprite.
  if (!o->GetComponent<Image>()) AddImage(o, std::move(sprite));
  Button* b = o->AddComponent<Button>();
  if (pressSound) b->onClick.AddPersistentCall(pressSound, VEL_NAME(AudioSource, Play));
  return b;
}

GameObject* IconButton(GameObject* parent, std::string name, std::string_view sprite, Vec2 anchor,
                       Vec2 size, Vec2 pos, AudioSource* press, Component* target,
                       const char* method) {
  SpriteLibrary& sprites = SpritesOf(*parent->engine());
  GameObject* o = Ui(parent, std::move(name), anchor, size, pos);
  Button* b = AddButton(o, sprites.Load(sprite), press);
  // Without a target the button only plays its sound, and `method` is not used.
  if (target) b->onClick.AddPersistentCall(target, method);
  return o;
}

GameObject* HitIconButton(GameObject* parent, std::string name, std::string_view sprite,
                          Vec2 anchor, Vec2 hitSize, Vec2 drawSize, Vec2 pos, AudioSource* press,
                          Component* target, const char* method) {
  SpriteLibrary& sprites = SpritesOf(*parent->engine());
  GameObject* o = Ui(parent, std::move(name), anchor, hitSize, pos);
  // Alpha 0 hides the image, but it still takes presses over the whole of `hitSize`. The icon
  // below has its raycast off, so there is a single press surface.
  AddImage(o, nullptr, {1, 1, 1, 0});
  Button* b = AddButton(o, nullptr, press);
  if (target) b->onClick.AddPersistentCall(target, method);
  b->targetGraphic = AddImage(Ui(o, "Icon", {0.5f, 0.5f}, drawSize, {0, 0}), sprites.Load(sprite),
                              {1, 1, 1, 1}, false);
  return o;
}

AlertModal* BuildAlertModal(GameObject* canvas, std::string title, AudioSource* press) {
  SpriteLibrary& sprites = SpritesOf(*canvas->engine());
  constexpr Rgba kInk{0.24f, 0.18f, 0.36f, 1};
  constexpr Rgba kWhite{1, 1, 1, 1};
  GameObject* dialog = UiStretch(canvas, "AlertModal");
  AddImage(dialog, nullptr, {0.10f, 0.08f, 0.20f, 0.55f});
  auto* alert = dialog->AddComponent<AlertModal>();
  GameObject* card = Ui(dialog, "Panel", {0.5f, 0.5f}, {300, 250}, {0, 0});
  AddImage(card, sprites.Load("dialogPanel"));
  // Centred on the card's top edge, the 72-unit mark rises 36 units above the card; the 84-unit
  // face below shares the spot and rises 42.
  alert->alertTitleExclamation = Ui(card, "Exclamation", {0.5f, 1}, {72, 72}, {0, 0});
  AddImage(alert->alertTitleExclamation, sprites.Load("dialogMark"), kWhite, false);
  alert->ops = Ui(card, "Ops", {0.5f, 1}, {84, 84}, {0, 0});
  AddImage(alert->ops, sprites.Load("dialogOps"), kWhite, false);
  alert->titleText =
      AddText(Ui(card, "Title", {0.5f, 1}, {270, 40}, {0, -62}), std::move(title), 26, kInk, true);
  alert->alertText = AddText(Ui(card, "Text", {0.5f, 0.5f}, {260, 70}, {0, 6}), "", 20, kInk);
  alert->alertText->wrap = true;
  alert->yesBtn = IconButton(card, "YesButton", "btnYes", {0.5f, 0}, {64, 64}, {-56, 50}, press,
                             alert, VEL_NAME(AlertModal, OnPressYes));
  alert->noBtn = IconButton(card, "NoButton", "btnNo", {0.5f, 0}, {64, 64}, {56, 50}, press, alert,
                            VEL_NAME(AlertModal, OnPressNo));
  // OK answers through the same method as Yes. It spans -32 to 32 across the card's middle and Yes
  // ends at -24, so OK takes the place of the Yes / No pair and does not fit beside it.
  alert->okBtn = IconButton(card, "OkButton", "btnOk", {0.5f, 0}, {64, 64}, {0, 50}, press, alert,
                            VEL_NAME(AlertModal, OnPressYes));
  // The close sign is drawn small in the corner; its hit area reaches past it.
  alert->closeBtn = HitIconButton(card, "CloseButton", "btnClose", {1, 1}, {60, 60}, {48, 48},
                                  {-18, -18}, press, alert, VEL_NAME(AlertModal, OnPressClose));
  // Hidden last, when every field of the dialog is filled.
  dialog->SetActive(false);
  return alert;
}

ParentalControl* BuildParentalGate(Scene& scene, AudioSource* press, AudioSource* wrong,
                                   float panelY) {
  SpriteLibrary& sprites = SpritesOf(*scene.engine());
  constexpr Rgba kInk{0.24f, 0.18f, 0.36f, 1};
  GameObject* canvas = scene.CreateRoot("GateCanvas");
  // The gate gets a root canvas of its own, so its order does not depend on the canvas of the
  // screen that opens it.
  MakeCanvas(canvas, kGateSortingOrder);
  GameObject* gate = UiStretch(canvas, "ParentalControl");
  AddImage(gate, nullptr, {0.10f, 0.08f, 0.20f, 0.65f});  // the backdrop takes every press
  auto* component = gate->AddComponent<ParentalControl>();
  component->errorAudio = wrong;
  GameObject* panel = Ui(gate, "Panel", {0.5f, 0.5f}, {320, 380}, {0, panelY});
  AddImage(panel, sprites.Load("dialogPanel"));
  // The number in words on one line: the widest ("QUATRO CINCO ...") fits at this size.
  GameObject* words = Ui(panel, "Words", {0.5f, 1}, {300, 84}, {0, -52});
  component->passwordField = AddText(words, "", 26, kInk, true);
  // Three cells of 84 make the 252 side. The box's top is 146 + 126 = 272 units above the panel's
  // bottom, 14 below the end of the words.
  GameObject* box = Ui(panel, "Box", {0.5f, 0}, {252, 252}, {0, 146});
  for (int d = 1; d <= 9; ++d) {
    // Digits run left to right from the top row: 6 gives row 1, column 2, so its button sits at
    // {84, 0}. Buttons of 72 in steps of 84 leave gaps of 12.
    int row = (d - 1) / 3, col = (d - 1) % 3;
    GameObject* digit =
        Ui(box, "ButtonNumber" + std::to_string(d), {0.5f, 0.5f}, {72, 72},
           {static_cast<float>((col - 1) * 84), static_cast<float>((1 - row) * 84)});
    Button* b = AddButton(digit, sprites.Load("digit" + std::to_string(d)), press);
    // The handler gets a zero-based index, not the digit: button 1 passes 0 and button 9 passes 8.
    b->onClick.AddPersistentCall(component, VEL_NAME(ParentalControl, OnPressNumber), d - 1);
  }
  // The close sign is drawn small in the corner; its hit area reaches past it.
  HitIconButton(panel, "CloseButton", "btnClose", {1, 1}, {60, 60}, {48, 48}, {-18, -18}, press,
                component, VEL_NAME(ParentalControl, OnPressClose));
  gate->SetActive(false);
  return component;
}

// Adds its components without looking for existing ones, so call it once, on an object that has no
// RectTransform yet.
void MakeCanvas(GameObject* o, int sortingOrder) {
  o->AddComponent<RectTransform>();
  auto* canvas = o->AddComponent<vel::Canvas>();
  canvas->sortingOrder = sortingOrder;
  // On a 1280 x 800 screen the layout is at most 800 * 0.75 = 600 pixels wide.
  canvas->maxAspect = kMaxAspect;  // landscape tablets: the portrait layout, centred
  o->AddComponent<CanvasScaler>()->referenceResolution = kReference;
  o->AddComponent<ResizeCanvas>();
}

}  // namespace vel::kit
