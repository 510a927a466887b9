#include "scenes/paint_scene.h"

#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "dialogs/alert_modal.h"
#include "dialogs/parental_control.h"
#include "painting/brush.h"
#include "painting/camera_zoom.h"
#include "painting/color_picker.h"
#include "painting/image_controller.h"
#include "painting/mouse_inputs.h"
#include "painting/off_screen.h"
#include "painting/paint_bucket.h"
#include "painting/picture.h"
#include "painting/save_page_screen_shoot.h"
#include "painting/share_comic.h"
#include "painting/tool_levels.h"
#include "painting/tools_control.h"
#include "painting/ui_control.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/render/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "scenes/paint_scene_parts.h"
#include "scenes/scene_kit.h"
#include "session/app_context.h"
#include "store/draft_keeper.h"
#include "store/saved_pictures.h"

namespace vel {
namespace paint_scene {

void BuildWorld(Scene& scene, PaintParts& p) {
  GameObject* eye = scene.CreateRoot("Main Camera");
  eye->SetPosition(CameraZoom::kHome);
  Camera* camera = eye->AddComponent<Camera>();
  const Input& input = scene.engine()->input();
  camera->SetOrthographicSize(CameraZoom::HomeSizeFor(input.screenWidth(), input.screenHeight()));
  camera->SetBackgroundColor({0.80f, 0.91f, 0.98f, 1});
  p.zoom = eye->AddComponent<CameraZoom>();
  p.zoom->maxZoom = camera->orthographicSize();

  GameObject* picture = scene.CreateRoot("Picture");
  picture->SetPosition({0, kPictureY, 0});
  picture->SetLocalScale({kPictureScale, kPictureScale, 1});
  auto* controller = picture->AddComponent<ImageController>();
  controller->SetContext(*p.ctx);
  picture->AddComponent<BoxCollider>(Vec2(kPictureW, kPictureH));
  GameObject* colour = picture->AddChild("ColourLayer");
  auto* colourRenderer = colour->AddComponent<SpriteRenderer>();
  colourRenderer->SetSortingOrder(0);
  GameObject* lines = picture->AddChild("LineArt");
  auto* lineRenderer = lines->AddComponent<SpriteRenderer>();
  lineRenderer->SetSortingOrder(1);
  controller->imageToPaint = colourRenderer;
  controller->lineArt = lineRenderer;
  // Reference points: top-left corner, right edge (top-right corner), bottom edge
  // (bottom-left corner), in the picture's local units.
  auto& points = p.points;
  points[0] = picture->AddChild("PointTopLeft");
  points[0]->SetLocalPosition({-kPictureW / 2, kPictureH / 2, 0});
  points[1] = picture->AddChild("PointRight");
  points[1]->SetLocalPosition({kPictureW / 2, kPictureH / 2, 0});
  points[2] = picture->AddChild("PointBottom");
  points[2]->SetLocalPosition({-kPictureW / 2, -kPictureH / 2, 0});
  p.picture = picture;
  p.colourRenderer = colourRenderer;
  p.lineRenderer = lineRenderer;

  // The picture model the painting components share: the layers (set by the image controller
  // once loaded), the pointer mapping through the corner points, the undo snapshot.
  p.model = std::make_shared<Picture>();
  p.model->SetImagePointZero({points[0], points[1], points[2]});
  controller->picture = p.model;
}

void BuildSounds(Scene& scene, PaintParts& p) {
  SoundLibrary& clips = SoundsOf(*scene.engine());
  GameObject* sounds = scene.CreateRoot("Sounds");
  p.press = sounds->AddChild("Press")->AddComponent<AudioSource>(clips.Load("press"));
  p.fill = sounds->AddChild("Fill")->AddComponent<AudioSource>(clips.Load("fill"));
  p.pick = sounds->AddChild("Pick")->AddComponent<AudioSource>(clips.Load("pick"));
  // The soft "no": a wrong answer at the gate, a tap on a button that cannot act just now.
  p.error = sounds->AddChild("Error")->AddComponent<AudioSource>(clips.Load("error"));
  // A picture saved: heard over the gallery the save returns to.
  p.saved = sounds->AddChild("Saved")->AddComponent<AudioSource>(clips.Load("save"));
}

void BuildPaintingComponents(Scene& scene, PaintParts& p) {
  // Creation order is update order: the brush runs before the colour picker (so the release
  // that ends a long-press pick paints nothing) and the camera before the tool controller (so
  // the first frame without fingers still resets the gesture).
  GameObject* control = scene.CreateRoot("Control");
  p.brush = control->AddComponent<Brush>();
  p.bucket = control->AddComponent<PaintBucket>();
  GameObject* pickerObject = scene.CreateRoot("ColorPicker");
  pickerObject->AddComponent<MouseInputs>();
  p.picker = pickerObject->AddComponent<ColorPicker>();
  p.tools = control->AddComponent<ToolsControl>();
  p.tools->SetContext(*p.ctx);

  for (int i = 0; i < 25; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "stamp%02d", i);
    // The brush reads each stamp's pixels (its alpha is the stamp's shape): they are kept.
    p.brush->allBrushsStamps.push_back(p.sprites->LoadReadable(name));
  }
  p.brush->picture = p.model;
  p.brush->tools = p.tools;
  p.brush->colorPicker = p.picker;

  p.bucket->picture = p.model;
  p.bucket->tools = p.tools;
  p.bucket->fillAudio = p.fill;

  p.picker->picture = p.model;
  p.picker->tools = p.tools;
  p.picker->paintBucket = p.bucket;
  p.picker->pickAudio = p.pick;

  p.zoom->refTools = p.tools;

  p.tools->painting.paintBucketScript = p.bucket;
  p.tools->painting.brushScript = p.brush;
  p.tools->painting.picture = p.model;
  p.tools->painting.onPressAudio = p.press;
}

void BuildFlow(Scene& scene, PaintParts& p) {
  GameObject* flow = scene.CreateRoot("uiControl");
  p.exitControl = flow->AddComponent<uiControl>();
  p.exitControl->SetContext(*p.ctx);
  p.screenShoot = flow->AddComponent<SavePageScreenShoot>();
  if (p.ctx->services.pictures) p.screenShoot->folder = &p.ctx->services.pictures->folder();
  p.shareComic = flow->AddComponent<ShareComic>();
  // After the brush, the bucket and the tools: it sees each frame's changes once they are made.
  p.draftKeeper = flow->AddComponent<DraftKeeper>();
  p.draftKeeper->SetContext(*p.ctx);
}

void WireFlow(PaintParts& p) {
  Brush* brush = p.brush;
  PaintBucket* bucket = p.bucket;
  uiControl* exitControl = p.exitControl;
  exitControl->alert = p.alert;
  exitControl->alertObject = p.alert->gameObject();
  exitControl->brushCanPaint = {brush, [](Brush& b, bool v) { b.SetCanPaint(v); }};
  exitControl->bucketCanPaint = {bucket, [](PaintBucket& b, bool v) { b.SetCanPaint(v); }};
  exitControl->paintOffCount = {bucket, [](PaintBucket& b) { return b.paintOffCount(); }};
  exitControl->imageToPaint = p.colourRenderer;
  exitControl->saveScreenShoot = p.screenShoot;
  exitControl->loading = p.loading;
  exitControl->parentalGate = p.gate;
  exitControl->errorAudio = p.error;
  exitControl->savedAudio = p.saved;
  exitControl->draftKeeper = p.draftKeeper;
  DraftKeeper* draftKeeper = p.draftKeeper;
  draftKeeper->imageToPaint = p.colourRenderer;
  // The picture's changes and snapshot, through the tool controller that holds it (a call on
  // a component, which a copy re-points).
  draftKeeper->layerChanges = {p.tools, [](ToolsControl& t) {
                                 return t.painting.picture ? t.painting.picture->changeCount()
                                                           : uint64_t{0};
                               }};
  draftKeeper->strokeUnderWay = {brush, [](Brush& b) { return b.IsStroking(); }};
  draftKeeper->layerBeforeStroke = {p.tools, [](ToolsControl& t) {
                                      const Picture* picture = t.painting.picture.get();
                                      return picture && picture->snapshot().has()
                                                 ? picture->snapshot().pixels32()
                                                 : std::span<const Rgba32>();
                                    }};
  SavePageScreenShoot* screenShoot = p.screenShoot;
  CameraZoom* zoom = p.zoom;
  screenShoot->share = p.shareComic;
  screenShoot->homeSize = {zoom, [](CameraZoom& z) { return z.maxZoom; }};
  screenShoot->loading = p.loading;
  screenShoot->signature = p.signature;
  // Frame the picture between its edges: its height, and the render's 4:5 width covers it.
  screenShoot->capturePosition = {0, kPictureY, -10};
  screenShoot->captureSize = kPictureH * kPictureScale / 2 + 0.08f;
}

void BuildOffPictureAreas(Scene& scene, PaintParts& p) {
  auto offScreen = [&](const std::string& name, GameObject* cover) {
    GameObject* o = scene.CreateRoot(name);
    o->AddComponent<BoxCollider>(Vec2(0, 0));
    auto* area = o->AddComponent<OffScreen>();
    area->brushScript = p.brush;
    area->bucketScript = p.bucket;
    area->cover = cover->GetComponent<RectTransform>();
    return area;
  };
  // Over the bars and pop-ups.
  offScreen("OffScreenTop", p.topBar);
  offScreen("OffScreenBottom", p.bottomBar);
  offScreen("OffScreenAlpha", p.alphaMenu);
  offScreen("OffScreenSize", p.sizeMenu);
  // The gate covers the picture while it is open: the presses that type its digits must not
  // paint (opening it switches painting off, but leaving the top bar's area switches it on).
  // These three only block: the gate, the tutorial and the dialog bring painting back 0.5 s
  // after they close, by their own timed call, not when the pointer leaves them.
  offScreen("OffScreenGate", p.gate->gameObject())->allowPaintOnExit = false;
  // Likewise the zoom tutorial: its guard in the tool controller runs after the tools in a
  // frame, so a press that comes onto the picture from a bar must not paint under it.
  offScreen("OffScreenTutorial", p.tutorial)->allowPaintOnExit = false;
  // And the dialog: a press on its buttons must not paint the picture behind it (leaving the
  // exit button's bar would otherwise switch painting on under the question).
  offScreen("OffScreenDialog", p.alert->gameObject())->allowPaintOnExit = false;
}

}  // namespace paint_scene

void BuildPaintScene(Scene& scene, AppContext& ctx) {
  using namespace paint_scene;
  PaintParts parts;
  parts.ctx = &ctx;
  parts.sprites = &SpritesOf(*scene.engine());
  parts.level = &ToolLevelOptionsFor(ctx.settings.currentInterfaceType);
  BuildWorld(scene, parts);
  BuildSounds(scene, parts);
  BuildPaintingComponents(scene, parts);
  BuildFlow(scene, parts);
  BuildCanvas(scene, parts);
  BuildTopBar(parts);
  BuildBottomBar(scene, parts);
  BuildSliderPopups(parts);
  BuildColourRing(parts);
  BuildZoomTutorial(parts);
  BuildDialogs(scene, parts);
  BuildSignature(scene, parts);
  WireFlow(parts);
  BuildOffPictureAreas(scene, parts);
}

}  // namespace vel
