// Small helpers the scene builders use to put UI elements together. They only create objects
// and set fields; behaviour lives in the components.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/color.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vec.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_types.h"

namespace vel {

class AlertModal;
class AudioSource;
class Button;
class Component;
class Image;
class ParentalControl;
class Scene;
class Text;

namespace kit {

// A washed-out grey copy of a sprite (WashOut), for a button's disabled state; the sprite
// itself when it has no pixels to copy. The sprite keeps its pixels (Texture::KeepPixels).
SpritePtr Greyed(const SpritePtr& sprite);

// A child with a RectTransform placed at a point anchor (fractions of the parent's rect).
GameObject* Ui(GameObject* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 position,
               Vec2 pivot = {0.5f, 0.5f});
// A child that fills its parent, inset on every side.
GameObject* UiStretch(GameObject* parent, std::string name, float inset = 0);
Image* AddImage(GameObject* o, SpritePtr sprite, Rgba color = {1, 1, 1, 1}, bool raycast = true);
Text* AddText(GameObject* o, std::string text, float size, Rgba color, bool bold = false,
              UiAlignment align = UiAlignment::kMiddleCenter);
// A button with an image; the press sound plays on every click.
Button* AddButton(GameObject* o, SpritePtr sprite, AudioSource* pressSound);
// A button with an icon sprite that calls `method` on `target` (when given) and plays the
// press sound.
GameObject* IconButton(GameObject* parent, std::string name, std::string_view sprite, Vec2 anchor,
                       Vec2 size, Vec2 pos, AudioSource* press, Component* target,
                       const char* method);
// An icon button whose hit area is larger than its picture, for small pictures in tight
// layouts: the object itself is a transparent hit area of `hitSize` holding the Button, its
// child "Icon" draws the sprite at `drawSize`, centred, and takes the button's sprite swap
// (targetGraphic), so a disabled state shows on the picture.
GameObject* HitIconButton(GameObject* parent, std::string name, std::string_view sprite,
                          Vec2 anchor, Vec2 hitSize, Vec2 drawSize, Vec2 pos, AudioSource* press,
                          Component* target, const char* method);
// The scene's message dialog over `canvas`, hidden: a dimmed backdrop, a panel with the
// header mark, the `ops` face, the title element showing `title`, the body text and the
// Yes / No / OK / close buttons bound to the dialog.
AlertModal* BuildAlertModal(GameObject* canvas, std::string title, AudioSource* press);

// The parental gate, hidden, on a canvas of its own over every other screen of the scene
// ("GateCanvas/ParentalControl"): a dimmed backdrop that takes every press, a panel with the
// number in words ("Panel/Words"), the nine digit buttons ("Panel/Box/ButtonNumber1".."9")
// and a close button ("Panel/CloseButton"). Every scene builds it here, so it looks the same
// wherever it opens.
// `wrong` (optional) plays on a wrong answer; `panelY` moves the panel up from the centre (the
// painting screen keeps it between its bars).
ParentalControl* BuildParentalGate(Scene& scene, AudioSource* press, AudioSource* wrong = nullptr,
                                   float panelY = 0);
inline constexpr int kGateSortingOrder = 15;

// Makes `o` a full-screen canvas on a 360 x 640 portrait reference, its width/height match
// chosen by ResizeCanvas.
void MakeCanvas(GameObject* o, int sortingOrder);

// The canvas reference resolution.
inline constexpr Vec2 kReference{360, 640};
// The widest the screens' layout gets (width / height): on a wider screen, a landscape tablet,
// the canvases keep this portrait column in the middle and the world's background shows at its
// sides.
inline constexpr float kMaxAspect = 0.75f;

}  // namespace kit
}  // namespace vel
