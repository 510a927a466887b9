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
  const Input& input = engine().input();
  const float home = HomeSizeFor(input.screenWidth(), input.screenHeight());
  if (home == maxZoom) return;
  if (Camera* camera = Camera::main(engine())) {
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
  FollowScreen();
  if (!refTools || !refTools->CanMove()) return;
  Engine& eng = engine();
  if (eng.isMobile()) {
    CheckPinch();
    return;
  }
  Camera* camera = Camera::main(engine());
  if (!camera) return;
  float axis = eng.input().GetAxis("Mouse ScrollWheel");
  if (axis > 0 && camera->orthographicSize() > static_cast<float>(minZoom)) {
    Vec2 mouse = eng.input().mousePosition();
    ZoomOrthoCamera(camera->ScreenToWorldPoint(Vec3(mouse.x, mouse.y, 0)), 1);
  }
  if (axis < 0 && camera->orthographicSize() < maxZoom) ZoomOrthoCamera(kHome, -1);
}

void CameraZoom::CheckPinch() {
  Engine& eng = engine();
  const Input& input = eng.input();
  Camera* camera = Camera::main(engine());
  if (!camera) return;
  if (input.touchCount() == 0) ResetTouch();
  // Resting fingers (a palm, a thumb holding the tablet) take no part in the gesture.
  const std::vector<Touch> touches = input.activeTouches();
  if (touches.size() < 2) {
    // One finger left: the gesture starts afresh when a second one comes back.
    if (hasDefinedZoomPoint) ResetTouch();
    return;
  }
  const Touch& t0 = touches[0];
  const Touch& t1 = touches[1];
  const float d = Vec2::Distance(t0.position, t1.position);
  const Vec2 mid = GetInitialZoomPoint(t0.position, t1.position);
  const float dt = eng.deltaTime();
  timeStationary = t0.phase == TouchPhase::kStationary ? timeStationary + dt : 0;
  timeStationary2 = t1.phase == TouchPhase::kStationary ? timeStationary2 + dt : 0;
  if (timeStationary >= maxTimeStationary && timeStationary2 >= maxTimeStationary) ResetTouch();
  if (!hasDefinedZoomPoint || startTouchDistance <= 0) {
    // The gesture starts where the fingers were in the previous frame (move mode begins a
    // frame after the second finger lands, and the camera has not moved since): the fingers'
    // distance, the size and the picture point under their midpoint, which the rest of the
    // gesture keeps under the midpoint.
    const Vec2 p0 = t0.position - t0.deltaPosition, p1 = t1.position - t1.deltaPosition;
    const Vec2 mid0 = GetInitialZoomPoint(p0, p1);
    inicialZoomPoint = mid0;
    hasDefinedZoomPoint = true;
    startTouchDistance = std::max(Vec2::Distance(p0, p1), 1.0f);
    startSize = camera->orthographicSize();
    startWorldPoint = camera->ScreenToWorldPoint(Vec3(mid0.x, mid0.y, 0));
    currentTouchDistance = startTouchDistance;
  }
  lastTouchDistance = currentTouchDistance;
  currentTouchDistance = d;
  if (t0.phase != TouchPhase::kMoved && t1.phase != TouchPhase::kMoved) return;
  if (debugText) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", d);
    debugText->text = buf;
  }
  const float ratio = d > 1 ? startTouchDistance / d : 1;
  const float size = std::clamp(startSize * ratio, static_cast<float>(minZoom), maxZoom);
  camera->SetOrthographicSize(size);
  if (size >= maxZoom) {
    gameObject()->SetPosition(kHome);  // the whole picture: no panning at the home view
    return;
  }
  // Keep the gesture's picture point under the fingers' present midpoint.
  const Vec3 under = camera->ScreenToWorldPoint(Vec3(mid.x, mid.y, 0));
  const Vec3 p = gameObject()->position();
  gameObject()->SetPosition(
      Vec3(p.x + startWorldPoint.x - under.x, p.y + startWorldPoint.y - under.y, p.z));
}

void CameraZoom::ResetTouch() {
  startTouchDistance = 0;
  lastTouchDistance = 0;
  currentTouchDistance = 0;
  hasDefinedZoomPoint = false;
}

void CameraZoom::ZoomOrthoCamera(Vec3 target, float amount) {
  Camera* camera = Camera::main(engine());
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
  Camera* camera = Camera::main(engine());
  if (!camera || camera->orthographicSize() >= maxZoom) return;
  Vec2 delta = engine().input().GetTouch(0).deltaPosition;
  Vec3 p = gameObject()->position();
  gameObject()->SetPosition(Vec3(p.x - delta.x * 0.0015f, p.y - delta.y * 0.0015f, p.z));
}

}  // namespace vel
