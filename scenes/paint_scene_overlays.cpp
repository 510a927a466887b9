// What lies over the painting scene's picture: the slider pop-ups above the bottom bar, the
// colour ring of the eyedropper, the zoom tutorial, the dialogs (the parental gate, the Back
// question, the loading indicator) and the signature of the shared screenshot. Part of
// BuildPaintScene (scenes/paint_scene_parts.h).
#include <string>

#include "dialogs/alert_modal.h"
#include "dialogs/parental_control.h"
#include "painting/color_picker.h"
#include "painting/tools_control.h"
#include "platform/engine/scene.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "scenes/paint_scene_parts.h"
#include "scenes/scene_kit.h"

namespace vel::paint_scene {

using kit::AddImage;
using kit::IconButton;
using kit::Ui;
using kit::UiStretch;

void BuildSliderPopups(PaintParts& p) {
  ToolsControl* tools = p.tools;
  auto makePopup = [&](const std::string& name, float min, float max, float value,
                       const char* onChange, const char* onOk, Slider** sliderOut) {
    GameObject* pop = Ui(p.canvas, name, {0.5f, 0}, {300, 70}, {0, 160}, {0.5f, 0});
    AddImage(pop, p.sprites->Load("panel"), kBarColor);
    // The track ends so far from the OK button that the knob (48 wide, centred on the track's
    // end at full value) keeps 8 units clear of it.
    GameObject* track = Ui(pop, "Slider", {0, 0.5f}, {180, 26}, {118, 0});
    AddImage(track, nullptr, {0.85f, 0.83f, 0.90f, 1});
    GameObject* fillArea = UiStretch(track, "Fill Area");
    GameObject* fill = UiStretch(fillArea, "Fill");
    AddImage(fill, nullptr, {0.45f, 0.60f, 0.98f, 1}, false);
    GameObject* handleArea = UiStretch(track, "Handle Slide Area");
    GameObject* handle = Ui(handleArea, "Handle", {0, 0.5f}, {48, 48}, {0, 0});
    AddImage(handle, p.sprites->Load("colorButton"), {0.25f, 0.30f, 0.60f, 1});
    auto* slider = track->AddComponent<Slider>();
    slider->minValue = min;
    slider->maxValue = max;
    slider->wholeNumbers = true;
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    slider->SetValueWithoutNotify(value);
    slider->onValueChanged.AddPersistentCall(tools, onChange, {}, true);
    IconButton(pop, "OkButton", "btnOk", {1, 0.5f}, {52, 52}, {-34, 0}, p.press, tools, onOk);
    pop->SetActive(false);
    *sliderOut = slider;
    return pop;
  };
  Slider* alphaSlider = nullptr;
  Slider* sizeSlider = nullptr;
  p.alphaMenu =
      makePopup("ChangeColorAlphaMenu", 0, 255, 255, VEL_NAME(ToolsControl, ControlColorAlpha),
                VEL_NAME(ToolsControl, OnPressOkChangeAlpha), &alphaSlider);
  p.sizeMenu = makePopup("ChangeBrushSizeMenu", 0, 4, 2, VEL_NAME(ToolsControl, OnChangeBrushSize),
                         VEL_NAME(ToolsControl, OnPressOkChangeBrushSize), &sizeSlider);
  tools->popups.changeColorAlphaMenu = p.alphaMenu;
  tools->popups.alphaSlider = alphaSlider;
  tools->popups.changeBrushSizeMenu = p.sizeMenu;
}

void BuildColourRing(PaintParts& p) {
  // Placed by the picker above the finger.
  GameObject* ring = Ui(p.canvas, "ColorRing", {0, 0}, {64, 64}, {0, 0});
  Image* ringFill =
      AddImage(UiStretch(ring, "Fill", 6), p.sprites->Load("colorRingFill"), kWhite, false);
  Image* ringBorder =
      AddImage(UiStretch(ring, "Border"), p.sprites->Load("colorRingBorder"), kWhite, false);
  ring->SetActive(false);
  p.picker->colorRing = ring;
  p.picker->fill = ringFill;
  p.picker->border = ringBorder;
}

void BuildZoomTutorial(PaintParts& p) {
  GameObject* tutorial = UiStretch(p.canvas, "ZoomTutorial");
  AddImage(tutorial, nullptr, {0.10f, 0.08f, 0.20f, 0.55f});
  // Card and OK stay between the bars (the picture's band: 64 top, 150 bottom of a canvas at
  // least 640 high), so that the finger lifted from OK is over no bar: leaving a bar switches
  // painting on at once, and after OK it must come back 0.5 s later.
  GameObject* tutorialCard = Ui(tutorial, "Card", {0.5f, 0.5f}, {300, 330}, {0, 90});
  AddImage(tutorialCard, p.sprites->Load("zoomTutorial"));
  IconButton(tutorial, "OkButton", "btnOk", {0.5f, 0.5f}, {72, 72}, {0, -125}, p.press, p.tools,
             VEL_NAME(ToolsControl, OnPressZoomTutorial));
  tutorial->SetActive(false);
  p.tutorial = tutorial;
  p.tools->overlays.zoomTutorial = tutorial;
}

void BuildDialogs(Scene& scene, PaintParts& p) {
  // The parental gate, over everything.
  // The panel lies in the picture's band between the bars, like the tutorial's OK: the digit
  // that completes the number is never over a bar, so painting comes back 0.5 s after it.
  p.gate = kit::BuildParentalGate(scene, p.press, p.error, 43);
  p.tools->overlays.parentalControl = p.gate;

  // The message dialog (the Back question), over the screen, below the gate.
  GameObject* dialogCanvas = scene.CreateRoot("DialogCanvas");
  kit::MakeCanvas(dialogCanvas, 8);
  AlertModal* alert = kit::BuildAlertModal(dialogCanvas, "Voltar?", p.press);
  // The Back question's three answers look nothing alike: Yes (save) a big green check, No
  // (leave without saving) a bin on orange, close (back to the picture) the small grey cross in
  // the panel's corner.
  alert->yesBtn->GetComponent<RectTransform>()->Place({0.5f, 0}, {84, 84}, {-60, 54});
  alert->noBtn->GetComponent<RectTransform>()->Place({0.5f, 0}, {64, 64}, {64, 46});
  alert->noBtn->GetComponent<Image>()->sprite = p.sprites->Load("btnLeave");
  p.alert = alert;

  // The loading indicator: shown before the scene changes and while a share is prepared.
  GameObject* loading = UiStretch(dialogCanvas, "Loading");
  AddImage(loading, nullptr, {0.10f, 0.08f, 0.20f, 0.35f});
  AddImage(Ui(loading, "Ring", {0.5f, 0.5f}, {96, 96}, {0, 0}), p.sprites->Load("loading"), kWhite,
           false);
  loading->SetActive(false);
  p.loading = loading;
}

void BuildSignature(Scene& scene, PaintParts& p) {
  // Part of the shared screenshot only (a world object, so the render sees it).
  GameObject* signature = scene.CreateRoot("Signature");
  // introTitle is 9.7 x 3.2 units at scale 1: a small word in the picture's bottom-right corner.
  signature->SetPosition(
      {kPictureW * kPictureScale / 2 - 1.2f, kPictureY - kPictureH * kPictureScale / 2 + 0.45f, 0});
  signature->SetLocalScale({0.22f, 0.22f, 1});
  auto* signatureRenderer = signature->AddComponent<SpriteRenderer>();
  signatureRenderer->SetSprite(p.sprites->Load("introTitle"));
  signatureRenderer->SetSortingOrder(5);
  signature->SetActive(false);
  p.signature = signature;
}

}  // namespace vel::paint_scene
