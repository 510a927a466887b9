/*
 * Builds a single screen that exercises the engine's drawing, sound and UI: a flower computed in
 * code stands in the world, and a button, a slider, a scrolling row and a web view lie on a
 * canvas. The UiTestController on the flower's object is the hub. It is created before the UI,
 * which then hands it the elements it works with and sends it the button and slider events. The
 * web view's link goes another way, through OutboundLinks and the parental gate.
 */
#include "scenes/test_scene.h"

#include <cmath>
#include <string>

#include "dialogs/parental_control.h"
#include "gallery/outbound_links.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/render/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/web_view.h"
#include "scenes/scene_kit.h"
#include "scenes/ui_test_controller.h"
#include "session/app_context.h"

namespace vel {
namespace {

using kit::AddText;

constexpr Rgba kInk{0.20f, 0.16f, 0.30f, 1};
constexpr Rgba kWhite{1, 1, 1, 1};

// The flower's colour at a point of the unit square (transparent outside it).
Rgba FlowerAt(float u, float v) {
  // Measured from the centre of the square, so the tests below work on a radius and an angle.
  const float dx = u - 0.5f, dy = v - 0.5f;
  const float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
  // The cosine peaks six times a turn, which gives six petals. The outline swings between 0.22 and
  // 0.46, so it stays outside the centre's ring (0.16) and, with its line of 0.015, inside the
  // square's edge at 0.5.
  const float petal = 0.34f + 0.12f * std::cos(6 * a);
  constexpr Rgba kLine{0.24f, 0.16f, 0.28f, 1};
  // The tests run from the inside out and the first match wins: centre, ring, petal, outline, then
  // nothing.
  if (r < 0.14f) return {0.98f, 0.78f, 0.24f, 1};
  if (r < 0.16f) return kLine;
  if (r < petal) {
    // Green falls towards the petal's edge, where k is 0.3, and blue follows at a quarter of the
    // rate, so the pink deepens outwards.
    const float k = 0.8f - 0.5f * (r / petal);
    return {0.94f, k, 0.55f + k / 4, 1};
  }
  if (r < petal + 0.015f) return kLine;
  return {0, 0, 0, 0};
}

// A 256 x 256 flower, 4 x 4 samples a pixel so that its edges are smooth.
std::shared_ptr<Texture> MakeFlower() {
  constexpr int n = 256, s = 4;
  auto t = Texture::Create(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      Rgba sum;
      for (int j = 0; j < s; ++j) {
        for (int i = 0; i < s; ++i) {
          // Samples sit in the middle of their sub-cells: in pixel 0 they lie at 0.125, 0.375,
          // 0.625 and 0.875 of its width.
          const Rgba c = FlowerAt((x + (i + 0.5f) / s) / n, (y + (j + 0.5f) / s) / n);
          sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
        }
      }
      // Colour weighted by coverage, so that edges do not darken.
      const float a = sum.a / (s * s);
      // Eight opaque samples of red 0.94 and eight empty ones add 7.52 to the red and 8 to the
      // alpha. Dividing by the alpha keeps the red at 0.94, where dividing by 16 would give 0.47.
      // The test avoids 0 / 0 in a pixel the flower does not touch.
      const Rgba c = sum.a > 0 ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a} : Rgba{};
      // Rows go by v, but the flower mirrors itself top to bottom, so it looks the same whichever
      // end row 0 is drawn at.
      t->data()[y * n + x] = ToRgba32(c);
    }
  }
  // Comes once, after the last direct write, so that it covers the whole picture.
  t->Apply();
  return t;
}

// Unlike kit::Ui, this leaves the rect unplaced: each caller goes on to place, stretch or size it.
GameObject* UiChild(GameObject* parent, std::string name) {
  GameObject* o = parent->AddChild(std::move(name));
  o->AddComponent<RectTransform>();
  return o;
}

// The panel takes presses, as a button's or slider's surface must; callers turn that off for parts
// that are only looked at.
Image* AddPanel(GameObject* o, Rgba color) {
  return kit::AddImage(o, nullptr, color);
}

// A text label filling its parent.
Text* Label(GameObject* parent, std::string s, float size, Rgba color, bool bold = false) {
  GameObject* o = UiChild(parent, "Text");
  o->GetComponent<RectTransform>()->Stretch();
  return AddText(o, std::move(s), size, color, bold);
}

}  // namespace

// The order matters: the controller and its press sound come before the UI, because the button and
// slider calls bind to the controller and the gate reuses the sound.
void BuildUiTestScene(Scene& scene, AppContext& ctx) {
  (void)ctx;  // handed to the components below
  SoundLibrary& clips = SoundsOf(*scene.engine());
  // --- the world ---
  GameObject* eye = scene.CreateRoot("Main Camera");
  eye->SetPosition({0, 0, -10});
  Camera* camera = eye->AddComponent<Camera>();
  camera->SetOrthographicSize(4.0f);
  camera->SetBackgroundColor({0.99f, 0.96f, 0.88f, 1});

  GameObject* picture = scene.CreateRoot("Picture");
  picture->SetPosition({0, 1.0f, 0});
  auto* sprite =
      picture->AddComponent<SpriteRenderer>(Sprite::Create(MakeFlower(), {0.5f, 0.5f}, 100));
  // Comes after the renderer has its sprite, since the collider takes its size from it: 256 pixels
  // at 100 per unit make 2.56 units a side.
  picture->AddComponent<BoxCollider>()->FitToSprite();
  auto* controller = picture->AddComponent<UiTestController>();
  controller->camera = camera;
  controller->picture = sprite;
  controller->pressSound = picture->AddComponent<AudioSource>(clips.Load("press"));

  // --- the UI: a portrait canvas laid out on a 1080 x 1920 reference ---
  GameObject* canvas = scene.CreateRoot("Canvas");
  canvas->AddComponent<RectTransform>();
  // Set up by hand instead of with kit::MakeCanvas: the reference is three times as large each way
  // and the width/height match is fixed halfway. Sizes in this function are in these units; the
  // gate below has its own canvas in the kit's units.
  canvas->AddComponent<Canvas>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;

  GameObject* title = UiChild(canvas, "Title");
  title->GetComponent<RectTransform>()->Place({0.5f, 1}, {1000, 110}, {0, -90});
  AddText(title, "Velurim: teste da interface", 60, kInk, true);

  GameObject* question = UiChild(canvas, "Question");
  question->GetComponent<RectTransform>()->Place({0.5f, 1}, {1000, 90}, {0, -190});
  AddText(question, "Deseja salvar as alterações?", 50, kInk);

  // Button, swatch and counter.
  GameObject* button = UiChild(canvas, "PlayButton");
  button->GetComponent<RectTransform>()->Place({0.5f, 0}, {560, 150}, {0, 700});
  AddPanel(button, {0.93f, 0.45f, 0.20f, 1});
  // The panel added just before is the surface that takes this button's presses.
  button->AddComponent<Button>()->onClick.AddPersistentCall(
      controller, VEL_NAME(UiTestController, OnPressPlay));
  Label(button, "Tocar som", 56, kWhite, true);

  GameObject* swatch = UiChild(canvas, "Swatch");
  swatch->GetComponent<RectTransform>()->Place({0.5f, 0}, {150, 150}, {-400, 700});
  controller->swatch = AddPanel(swatch, {0.75f, 0.75f, 0.75f, 1});
  // The swatch only shows a colour, so it must not take presses.
  controller->swatch->raycastTarget = false;

  GameObject* count = UiChild(canvas, "Count");
  count->GetComponent<RectTransform>()->Place({0.5f, 0}, {220, 150}, {400, 700});
  controller->countText = AddText(count, "Toques: 0", 40, kInk);

  // Slider: track, fill and handle.
  GameObject* slider_object = UiChild(canvas, "Slider");
  slider_object->GetComponent<RectTransform>()->Place({0.5f, 0}, {800, 70}, {0, 540});
  AddPanel(slider_object, {0.82f, 0.80f, 0.86f, 1});
  GameObject* fill = UiChild(slider_object, "Fill");
  fill->GetComponent<RectTransform>()->Stretch();
  // The fill lies over the track, so it lets presses through to the slider's own panel.
  AddPanel(fill, {0.40f, 0.55f, 0.95f, 1})->raycastTarget = false;
  GameObject* handle_area = UiChild(slider_object, "Handle Slide Area");
  handle_area->GetComponent<RectTransform>()->Stretch();
  GameObject* handle = UiChild(handle_area, "Handle");
  // Only the size is set; the Slider gets the rect through handleRect to move it along the track.
  // At 110 high it stands out 20 units above and below the 70-unit track.
  handle->GetComponent<RectTransform>()->sizeDelta = {70, 110};
  AddPanel(handle, {0.25f, 0.30f, 0.60f, 1});
  auto* slider = slider_object->AddComponent<Slider>();
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  // Set quietly and before the listener is added: OnSliderChanged must not run while the
  // controller still has no sliderText. The label below therefore starts with the matching 100%
  // written by hand.
  slider->SetValueWithoutNotify(1.0f);
  // The lambda holds a plain pointer, so the controller's object must live as long as the slider
  // can change.
  slider->onValueChanged.AddListener([controller](float v) { controller->OnSliderChanged(v); });

  GameObject* slider_text = UiChild(canvas, "SliderValue");
  slider_text->GetComponent<RectTransform>()->Place({0.5f, 0}, {800, 60}, {0, 460});
  controller->sliderText = AddText(slider_text, "Brilho: 100%", 36, kInk);

  // A horizontal scrolling row of numbered tiles.
  GameObject* row = UiChild(canvas, "Row");
  row->GetComponent<RectTransform>()->Place({0.5f, 0}, {1000, 240}, {0, 250});
  AddPanel(row, {0.90f, 0.87f, 0.95f, 1});
  GameObject* viewport = UiChild(row, "Viewport");
  viewport->GetComponent<RectTransform>()->Stretch(10);
  GameObject* content = UiChild(viewport, "Content");
  auto* content_rect = content->GetComponent<RectTransform>();
  // Pinned to the viewport's left edge and stretched over its height. The width starts at 0 and
  // grows to the right from the left-hand pivot once the fitter sets it.
  content_rect->anchorMin = {0, 0};
  content_rect->anchorMax = {0, 1};
  content_rect->pivot = {0, 0.5f};
  content_rect->sizeDelta = {0, 0};
  auto* layout = content->AddComponent<HorizontalLayoutGroup>();
  layout->padding = {10, 10, 10, 10};
  layout->spacing = 20;
  layout->childAlignment = UiAlignment::kMiddleLeft;
  // The preferred width is 12 tiles of 180, 11 gaps of 20 and 20 of padding, 2400 in all. The
  // viewport shows 980, which leaves 1420 to scroll.
  content->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::kPreferredSize;
  for (int i = 1; i <= 12; ++i) {
    GameObject* tile = UiChild(content, "Tile" + std::to_string(i));
    tile->GetComponent<RectTransform>()->sizeDelta = {180, 200};
    // Runs from 1/12 to 1, so each tile gets its own colour: red rises and green falls along the
    // row, while blue makes one full wave, highest at tile 3 and lowest at tile 9.
    const float h = static_cast<float>(i) / 12.0f;
    AddPanel(tile, {0.55f + 0.4f * h, 0.85f - 0.4f * h, 0.6f + 0.3f * std::sin(h * 6.28f), 1});
    Label(tile, std::to_string(i), 72, kWhite, true);
  }
  auto* scroll = row->AddComponent<ScrollRect>();
  scroll->content = content_rect;
  scroll->viewport = viewport->GetComponent<RectTransform>();
  scroll->vertical = false;

  // The embedded web view (on the desktop: the address and a button for the browser), shown
  // and hidden by a small button in the corner.
  GameObject* web = UiChild(canvas, "WebView");
  web->GetComponent<RectTransform>()->Place({0.5f, 1}, {1000, 620}, {0, -600});
  auto* web_view = web->AddComponent<WebView>("https://example.org/velurim/mais-apps");
  controller->webView = web_view;
  // Its way out passes the parental gate, as everywhere in the app.
  auto* links = web->AddComponent<OutboundLinks>();
  // No sound is passed for a wrong answer. The gate is a root object of the scene, not a child of
  // the web view, so hiding the web view does not hide it.
  links->gate = kit::BuildParentalGate(scene, controller->pressSound);
  // The web view holds a target and a method name, like a button's call, so it needs to know
  // nothing of the gate; OutboundLinks joins the two.
  web_view->linkTarget = links;
  web_view->linkMethod = VEL_NAME(OutboundLinks, Ask);
  GameObject* web_button = UiChild(canvas, "WebButton");
  web_button->GetComponent<RectTransform>()->Place({1, 1}, {150, 90}, {-95, -290});
  AddPanel(web_button, {0.40f, 0.55f, 0.95f, 1});
  web_button->AddComponent<Button>()->onClick.AddPersistentCall(
      controller, VEL_NAME(UiTestController, OnPressWeb));
  Label(web_button, "Web", 40, kWhite, true);

  GameObject* hint = UiChild(canvas, "Hint");
  hint->GetComponent<RectTransform>()->Place({0.5f, 0}, {1000, 80}, {0, 80});
  AddText(hint, "Role a roda do mouse sobre a flor para aproximar", 32, kInk);
}

}  // namespace vel
