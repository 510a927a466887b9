#include "scenes/scene_kit.h"

#include "gallery/resize_canvas.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/sprite_library.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace vel::kit {

SpritePtr Res(std::string_view name) {
  return SpriteLibrary::Instance().Load(name);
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
  t->raycastTarget = false;
  return t;
}

Button* AddButton(GameObject* o, SpritePtr sprite, AudioSource* pressSound) {
  if (!o->GetComponent<Image>()) AddImage(o, std::move(sprite));
  Button* b = o->AddComponent<Button>();
  if (pressSound) b->onClick.AddPersistentCall(pressSound, VEL_NAME(AudioSource, Play));
  return b;
}

void MakeCanvas(GameObject* o, int sortingOrder) {
  o->AddComponent<RectTransform>();
  o->AddComponent<vel::Canvas>()->sortingOrder = sortingOrder;
  o->AddComponent<CanvasScaler>()->referenceResolution = kReference;
  o->AddComponent<ResizeCanvas>();
}

}  // namespace vel::kit
