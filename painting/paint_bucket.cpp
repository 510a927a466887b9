#include "painting/paint_bucket.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "painting/tools_control.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/event_system.h"

namespace vel {

void PaintBucket::RemapReferences(const CloneMap& map) {
  for (auto& p : imagePointZero) map.Remap(p);
  map.Remap(imageToPaint);
  map.Remap(lineArtRenderer);
  map.Remap(tools);
  map.Remap(fillAudio);
}

void PaintBucket::Start() {
  ConvertMousePos();  // refreshes the coordinate fields
  auto* renderer = imageToPaint ? imageToPaint->GetComponent<SpriteRenderer>() : nullptr;
  if (!renderer || !renderer->sprite() || !renderer->sprite()->texture) {
    Log::Error("PaintBucket: no colour layer");
    return;
  }
  imageSprite = renderer->sprite();
  const Texture& colour = *imageSprite->texture;
  imageSizeInPixelsWidth = colour.width();
  imageSizeInPixelsHeight = colour.height();
  if (!lineArtRenderer || !lineArtRenderer->sprite()) {
    Log::Error("PaintBucket: no line art");
    return;
  }
  const Texture& lines = *lineArtRenderer->sprite()->texture;
  if (lines.width() != colour.width() || lines.height() != colour.height()) return;  // logged
  mask_ = FillMap(std::span<const Rgba32>(lines.data(), lines.pixelCount()), lines.width(),
                  lines.height());
}

void PaintBucket::ActivatePaintBucket() {
  // The working array is the texture's own pixels: nothing to copy.
  if (tools) paintColor = ToRgba(tools->ActiveColor());
}

Vec2 PaintBucket::ConvertMousePos() {
  Camera* camera = Camera::main(engine());
  if (!camera || !imagePointZero[0] || !imagePointZero[1] || !imagePointZero[2]) {
    return mousePosInImage;
  }
  Vec3 p0 = camera->WorldToScreenPoint(imagePointZero[0]->position());
  Vec3 p1 = camera->WorldToScreenPoint(imagePointZero[1]->position());
  Vec3 p2 = camera->WorldToScreenPoint(imagePointZero[2]->position());
  pointZero = p0;
  imageWidth = p0.x - p1.x;
  imageHeight = p0.y - p2.y;
  Vec2 pointer = engine().input().mousePosition();
  Vec2 d(pointer.x - p0.x, pointer.y - p0.y);
  float x = std::ceil(-(d.x / imageWidth) * static_cast<float>(imageSizeInPixelsWidth));
  float y = std::ceil(-(d.y / imageHeight) * static_cast<float>(imageSizeInPixelsHeight));
  mousePosInImage = Vec2(x, y);
  return mousePosInImage;
}

void PaintBucket::Update() {
  const Input& input = engine().input();
  // Two active fingers are a gesture where there is zoom (move mode takes them); where there is
  // none a two-finger tap fills once, at the pointer's (the first finger's) place. Resting
  // fingers never count.
  if (!tools || (input.activeTouchCount() > 1 && tools->CanZoom()) || tools->CanMove() ||
      !isMouseOverImage || !canPaint)
    return;
  mousePosInImage = ConvertMousePos();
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
  if (!tools || !imageSprite) return;
  // The tap's own time (snapshot, fill, marking the upload) goes to the debug log, so that the
  // same tap can be timed in every build, the browser's included.
  const auto started = std::chrono::steady_clock::now();
  tools->SaveImageBytesBeforeAlteration();
  tools->HideSliders();
  Texture& texture = *imageSprite->texture;
  if (mask_.empty() || mask_.width() != texture.width() || mask_.height() != texture.height()) {
    Log::Warning("PaintBucket: the line art does not match the colour layer; nothing filled");
    return;
  }
  BucketTapResult r = BucketTap(mask_, std::span<Rgba32>(texture.data(), texture.pixelCount()),
                                mousePosInImage, paintColor);
  if (!r.seeded) return;
  clickedColor = r.clickedColor;
  if (r.fill.dirty.empty()) return;
  texture.Apply(r.fill.dirty);
  tools->NoteLayerChanged(r.fill.dirty);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  char line[120];
  std::snprintf(line, sizeof line, "bucket tap: %.3f ms, %d pixels from (%d, %d)", ms,
                r.fill.pixelsWritten, r.seed.x, r.seed.y);
  Log::Debug(line);
  if (fillAudio) fillAudio->Play();
}

}  // namespace vel
