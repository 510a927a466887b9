/*
 * Builds the launch scene's objects in one pass: a camera, then a canvas with a background and
 * three full-canvas groups (the animated title, the still title screen, the loading veil). Of
 * these groups only the animated one starts active; the other two are filled and then switched
 * off. IntroTitle receives its letters and splashes as lists, and ControlIntro receives the three
 * groups as pointers, so the control object comes last, once they all exist.
 */
#include "scenes/intro_scene.h"

#include <string>

#include "intro/control_intro.h"
#include "intro/intro_title.h"
#include "platform/engine/scene.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/scene_kit.h"
#include "session/app_context.h"

namespace vel {

using kit::AddImage;
using kit::AddText;
using kit::Ui;
using kit::UiStretch;

namespace {
constexpr Rgba kInk{0.23f, 0.18f, 0.35f, 1};
}  // namespace

void BuildIntroScene(Scene& scene, AppContext& ctx) {
  SpriteLibrary& sprites = SpritesOf(*scene.engine());
  GameObject* eye = scene.CreateRoot("Main Camera");
  eye->AddComponent<Camera>()->SetBackgroundColor({0.99f, 0.96f, 0.90f, 1});

  GameObject* canvas = scene.CreateRoot("Canvas");
  kit::MakeCanvas(canvas, 0);
  AddImage(UiStretch(canvas, "Background"), sprites.Load("introBackground"), {1, 1, 1, 1}, false);

  // The "video": seven letters that drop in one by one, and four splashes around them.
  GameObject* video = UiStretch(canvas, "Video");
  auto* title = video->AddComponent<IntroTitle>();
  const Vec2 splashAt[4] = {{-120, 150}, {125, 120}, {-110, -130}, {120, -160}};
  for (int i = 0; i < 4; ++i) {
    GameObject* s = Ui(video, "Splash" + std::to_string(i), {0.5f, 0.5f}, {110, 110}, splashAt[i]);
    AddImage(s, sprites.Load("introSplash" + std::to_string(i)), {1, 1, 1, 1}, false);
    title->splashes.push_back(s);
  }
  for (int i = 0; i < 7; ++i) {
    // Centres the row on the middle letter: i = 0 gives -138, i = 3 gives 0, i = 6 gives 138. The
    // 46 step is less than the 52 width, so neighbouring boxes overlap by 6.
    const float x = (static_cast<float>(i) - 3) * 46;
    const float y = (i % 2 == 0) ? 8.0f : -8.0f;  // a little wave, as if written by hand
    GameObject* l = Ui(video, "Letter" + std::to_string(i), {0.5f, 0.5f}, {52, 62}, {x, y});
    AddImage(l, sprites.Load("introLetter" + std::to_string(i)), {1, 1, 1, 1}, false);
    title->letters.push_back(l);
  }

  // The intro screen: the finished title and a line under it.
  GameObject* intro = UiStretch(canvas, "IntroScreen");
  GameObject* word = Ui(intro, "Title", {0.5f, 0.5f}, {330, 109}, {0, 40});
  AddImage(word, sprites.Load("introTitle"), {1, 1, 1, 1}, false);
  for (int i = 0; i < 4; ++i) {
    // Centres at -135, -45, 45 and 135: with a width of 90 the four boxes meet edge to edge and
    // span 360 units.
    GameObject* s = Ui(intro, "Splash" + std::to_string(i), {0.5f, 0.5f}, {90, 90},
                       {-135.0f + 90.0f * static_cast<float>(i), -90});
    AddImage(s, sprites.Load("introSplash" + std::to_string(i)), {1, 1, 1, 1}, false);
  }
  AddText(Ui(intro, "Tagline", {0.5f, 0.5f}, {320, 40}, {0, -160}), "Vamos pintar!", 30, kInk,
          true);
  intro->SetActive(false);

  GameObject* loading = UiStretch(canvas, "Loading");
  // No sprite here, just white at 0.6 alpha stretched over the canvas behind the spinner.
  AddImage(loading, nullptr, {1, 1, 1, 0.6f});
  AddImage(Ui(loading, "Spinner", {0.5f, 0.5f}, {72, 72}, {0, -240}), sprites.Load("loading"),
           {1, 1, 1, 1}, false);
  loading->SetActive(false);

  GameObject* control = scene.CreateRoot("ControlIntro");
  auto* c = control->AddComponent<ControlIntro>();
  c->SetContext(ctx);
  c->videoObject = video;
  c->intro = intro;
  c->loading = loading;
}

}  // namespace vel
