/*
 * Sets the match weight of the scaler on its own object once, from the main camera's aspect;
 * without either it warns and changes nothing.
 */
#include "platform/ui/resize_canvas.h"

#include "platform/engine/log.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_scaler.h"

namespace vel {

void ResizeCanvas::Awake() {
  auto* scaler = GetComponent<CanvasScaler>();
  Camera* camera = Camera::main(engine());
  if (!scaler || !camera) {
    Log::Warning("ResizeCanvas: needs a canvas scaler and a main camera");
    return;
  }
  scaler->matchWidthOrHeight = MatchFor(camera->aspect());
}

}  // namespace vel
