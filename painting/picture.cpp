/*
 * Keeps the colour layer, the fill mask, the pending rectangle and the undo snapshot in step. A
 * tool writes through pixels() and reports its rectangle with Written; Upload then sends that
 * rectangle to the texture and to the snapshot's change record. An incremental TakeSnapshot copies
 * only what is in that record, so writes not yet uploaded would be left out of it.
 */
#include "painting/picture.h"

#include <cassert>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/render/camera.h"

namespace vel {

Vec2 ScreenToPicture(Vec2 pointer, Vec3 p0, Vec3 p1, Vec3 p2, int width, int height) {
  const float imageWidth = p0.x - p1.x;
  const float imageHeight = p0.y - p2.y;
  Vec2 d(pointer.x - p0.x, pointer.y - p0.y);
  // The difference p0.x - p1.x is negative, hence the minus sign: corners at x 100 and 500,
  // pointer at 300 and width 800 give -(200 / -400) * 800 = 400.
  float x = std::ceil(-(d.x / imageWidth) * static_cast<float>(width));
  float y = std::ceil(-(d.y / imageHeight) * static_cast<float>(height));
  return Vec2(x, y);
}

void Picture::SetLayers(std::shared_ptr<Texture> colour, const Texture* lineArt) {
  colour_ = std::move(colour);
  // Cleared before the checks, so each early return leaves an empty mask instead of the previous
  // picture's.
  mask_ = FillMap();
  if (!colour_) {
    Log::Error("Picture: no colour layer");
    return;
  }
  // The first snapshot copies the whole layer.
  snapshot_.NoteAllChanged();
  if (!lineArt) {
    Log::Error("Picture: no line art");
    return;
  }
  // A size that differs is logged where the layers are loaded.
  if (lineArt->width() != colour_->width() || lineArt->height() != colour_->height()) return;
  mask_ = FillMap(std::span<const Rgba32>(lineArt->data(), lineArt->pixelCount()), lineArt->width(),
                  lineArt->height());
}

std::span<Rgba32> Picture::pixels() {
  if (!colour_) return {};
  return std::span<Rgba32>(colour_->data(), colour_->pixelCount());
}

std::span<const Rgba32> Picture::pixels() const {
  if (!colour_) return {};
  return std::span<const Rgba32>(colour_->data(), colour_->pixelCount());
}

void Picture::SetImagePointZero(const std::array<const GameObject*, 3>& points) {
  assert(points[0] && points[1] && points[2] && "Picture: the three corner objects");
  for (size_t i = 0; i < points.size(); ++i) imagePointZero_[i] = points[i]->position();
  hasImagePointZero_ = true;
}

Vec2 Picture::ConvertMousePos(const Engine& engine) {
  Camera* camera = Camera::main(engine);
  if (!camera || !hasImagePointZero_) return mousePosInImage;
  const auto& p = imagePointZero_;
  mousePosInImage = ScreenToPicture(
      engine.input().mousePosition(), camera->WorldToScreenPoint(p[0]),
      camera->WorldToScreenPoint(p[1]), camera->WorldToScreenPoint(p[2]), width(), height());
  return mousePosInImage;
}

RectInt Picture::Upload() {
  if (!colour_ || pending_.empty()) return {};
  const RectInt rect = pending_;
  // Cleared so that the next Upload covers later writes only.
  pending_ = {};
  colour_->Apply(rect);
  snapshot_.NoteChanged(rect);
  ++changeCount_;
  return rect;
}

void Picture::TakeSnapshot() {
  if (!colour_) return;
  snapshot_.Take(pixels(), colour_->width(), colour_->height());
}

RectInt Picture::RestoreSnapshot() {
  if (!colour_ || !snapshot_.has()) return {};
  // Bypasses Written and Upload: Restore clears its own change record, and noting the rectangle
  // again would make the next undo rewrite identical pixels.
  const RectInt written = snapshot_.Restore(pixels());
  if (!written.empty()) {
    colour_->Apply(written);
    ++changeCount_;
  }
  return written;
}

}  // namespace vel
