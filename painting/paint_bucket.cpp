#include "painting/paint_bucket.h"

#include <chrono>
#include <cstdio>

#include "painting/flood_fill.h"
#include "painting/picture.h"
#include "painting/tools_control.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/event_system.h"

namespace vel {

void PaintBucket::RemapReferences(const CloneMap& map) {
  map.Remap(tools);
  map.Remap(fillAudio);
}

void PaintBucket::ActivatePaintBucket() {
  // The working array is the texture's own pixels: nothing to copy.
  if (tools) paintColor = ToRgba(tools->ActiveColor());
}

void PaintBucket::Update() {
  const Input& input = engine().input();
  // Two active fingers are a gesture where there is zoom (move mode takes them); where there is
  // none a two-finger tap fills once, at the pointer's (the first finger's) place. Resting
  // fingers never count.
  if (!tools || !picture || (input.activeTouchCount() > 1 && tools->CanZoom()) ||
      tools->CanMove() || !picture->isMouseOverImage || !canPaint)
    return;
  picture->ConvertMousePos(engine());
  if (!input.GetMouseButtonUp(0)) return;
  if (hasPickedColor) {
    hasPickedColor = false;
    return;
  }
  // A release over a UI element belongs to that element (a button, a bar, a dialog), never
  // to the picture beneath it, whatever the camera did in this frame.
  const EventSystem* ui = engine().services().events;
  if (ui && ui->IsPointerOverUi()) return;
  if (tools->SelectedTools() == Tools::PaintBucket) Paint();
}

void PaintBucket::Paint() {
  if (!tools || !picture || !picture->has()) return;
  // The tap's own time (snapshot, fill, marking the upload) goes to the debug log, so that the
  // same tap can be timed in every build, the browser's included.
  const auto started = std::chrono::steady_clock::now();
  tools->SaveImageBytesBeforeAlteration();
  tools->HideSliders();
  FillMap& mask = picture->mask();
  if (mask.empty() || mask.width() != picture->width() || mask.height() != picture->height()) {
    Log::Warning("PaintBucket: the line art does not match the colour layer; nothing filled");
    return;
  }
  BucketTapResult r = BucketTap(mask, picture->pixels(), picture->mousePosInImage, paintColor);
  if (!r.seeded) return;
  clickedColor = r.clickedColor;
  if (r.fill.dirty.empty()) return;
  picture->Written(r.fill.dirty);
  picture->Upload();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  char line[120];
  std::snprintf(line, sizeof line, "bucket tap: %.3f ms, %d pixels from (%d, %d)", ms,
                r.fill.pixelsWritten, r.seed.x, r.seed.y);
  Log::Debug(line);
  if (fillAudio) fillAudio->Play();
}

}  // namespace vel
