/*
 * Fits the zoom-out limit to the screen, then in move mode turns wheel steps or two-finger
 * gestures into changes of the main camera's size and this object's position. Finger distances are
 * kept from frame to frame, with 0 standing for no measurement yet. Both inputs zoom through
 * ZoomOrthoCamera, which changes position and size together.
 */
#include "painting/camera_zoom.h"

#include <algorithm>
#include <cstdio>

#include "painting/tools_control.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"

namespace vel {

void CameraZoom::RemapReferences(const CloneMap& map) {
  map.Remap(refTools);
  map.Remap(debugText);
}

// On 1080 x 1920 the aspect is 0.5625 and 2.953125 / 0.5625 gives 5.25; on 1080 x 2400 it is 0.45,
// which gives 6.5625.
float CameraZoom::HomeSizeFor(int width, int height) {
  if (width <= 0 || height <= 0) return kHomeSize;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  return std::max(kHomeSize, kHomeHalfWidth / aspect);
}

void CameraZoom::FollowScreen() {
  const Input& input = Engine::Current().input();
  const float home = HomeSizeFor(input.screenWidth(), input.screenHeight());
  if (home == maxZoom) return;
  if (Camera* camera = Camera::main()) {
    // Needs the old maxZoom to recognise a camera resting at the old home, so maxZoom is
    // overwritten last.
    if (camera->orthographicSize() >= maxZoom) {
      camera->SetOrthographicSize(home);
      gameObject()->SetPosition(kHome);
    } else if (camera->orthographicSize() > home) {
      camera->SetOrthographicSize(home);
    }
  }
  maxZoom = home;
}

void CameraZoom::Update() {
  // Comes before the move-mode test so that a screen change is followed in the other modes too.
  FollowScreen();
  if (!refTools || !refTools->CanMove()) return;
  Engine& engine = Engine::Current();
  if (engine.isMobile()) {
    CheckPinch();
    return;
  }
  Camera* camera = Camera::main();
  if (!camera) return;
  float axis = engine.input().GetAxis("Mouse ScrollWheel");
  if (axis > 0 && camera->orthographicSize() > static_cast<float>(minZoom)) {
    Vec2 mouse = engine.input().mousePosition();
    ZoomOrthoCamera(camera->ScreenToWorldPoint(Vec3(mouse.x, mouse.y, 0)), 1);
  }
  if (axis < 0 && camera->orthographicSize() < maxZoom) ZoomOrthoCamera(kHome, -1);
}

void CameraZoom::CheckPinch() {
  Engine& engine = Engine::Current();
  const Input& input = engine.input();
  Camera* camera = Camera::main();
  if (!camera) return;
  float h = static_cast<float>(input.screenHeight());
  if (input.touchCount() == 0) ResetTouch();
  if (input.touchCount() < 2) return;
  Touch t0 = input.GetTouch(0);
  Touch t1 = input.GetTouch(1);
  lastTouchDistance = currentTouchDistance;
  if (!hasDefinedZoomPoint) {
    inicialZoomPoint = GetInitialZoomPoint(t0.position, t1.position);
    hasDefinedZoomPoint = true;
  }
  float dt = engine.deltaTime();
  timeStationary = t0.phase == TouchPhase::kStationary ? timeStationary + dt : 0;
  timeStationary2 = t1.phase == TouchPhase::kStationary ? timeStationary2 + dt : 0;
  // Two fingers resting for half a second end the gesture: the next two-finger frame takes a new
  // midpoint.
  if (timeStationary >= maxTimeStationary && timeStationary2 >= maxTimeStationary) ResetTouch();
  bool moved = t0.phase == TouchPhase::kMoved || t1.phase == TouchPhase::kMoved;
  if (!moved) return;
  float d = Vec2::Distance(t0.position, t1.position);
  currentTouchDistance = d;
  if (debugText) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", d);
    debugText->text = buf;
  }
  if (lastTouchDistance == 0) return;  // the gesture's first measured frame only records
  float delta = d - lastTouchDistance;
  // At a screen height of 2000 this is 30 pixels per frame: a change of 10 pans, one of 40 zooms.
  float a = 0.015f * h;
  if (-a < delta && delta < a) MoveImage();
  if (delta > a && camera->orthographicSize() > static_cast<float>(minZoom)) {
    ZoomOrthoCamera(camera->ScreenToWorldPoint(Vec3(inicialZoomPoint.x, inicialZoomPoint.y, 0)),
                    0.25f);
  }
  if (delta < -a) {
    if (camera->orthographicSize() < maxZoom) {
      ZoomOrthoCamera(kHome, -0.25f);
    } else {
      camera->gameObject()->SetPosition(kHome);
    }
  }
}

void CameraZoom::ResetTouch() {
  lastTouchDistance = 0;
  currentTouchDistance = 0;
  hasDefinedZoomPoint = false;
}

// At size 4 a step of 1 moves the camera a quarter of the way to the target while the size drops
// to 3, so the target keeps its place on the screen. A negative amount also moves it towards the
// target, since the sign turns p - target round.
void CameraZoom::ZoomOrthoCamera(Vec3 target, float amount) {
  Camera* camera = Camera::main();
  if (!camera) return;
  float s = camera->orthographicSize();
  Vec3 p = gameObject()->position();
  if (amount > 0) {
    p = p + (target - p) * (amount / s);
  } else {
    p = p + (p - target) * (amount / s);
  }
  gameObject()->SetPosition(p);
  camera->SetOrthographicSize(std::clamp(s - amount, static_cast<float>(minZoom), maxZoom));
}

void CameraZoom::MoveImage() {
  Camera* camera = Camera::main();
  if (!camera || camera->orthographicSize() >= maxZoom) return;
  Vec2 delta = Engine::Current().input().GetTouch(0).deltaPosition;
  Vec3 p = gameObject()->position();
  // The camera moves against the finger so that the picture follows it; 100 pixels give 0.15 world
  // units at whatever zoom.
  gameObject()->SetPosition(Vec3(p.x - delta.x * 0.0015f, p.y - delta.y * 0.0015f, p.z));
}

}  // namespace vel
