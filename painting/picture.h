// The picture being painted: the model that the painting screen's components share by
// reference (the scene builder makes one and hands it to the image controller, the bucket, the
// brush, the colour picker and the tool controller). It is no component and draws nothing.
//
// It holds:
// - the colour layer: the texture whose own pixels are the one working array (the bucket fills
//   into them, the brush stamps into them), row 0 the bottom row;
// - the line-art mask: the line art read once, when the layers are set, into the fill's
//   open/line map (empty when the line art is missing or its size differs from the layer's);
// - the pointer-to-picture mapping: three world points on the picture's corners (top-left,
//   right edge, bottom edge), taken from the scene's corner objects when it is built (the
//   picture never moves; the camera does), seen through the main camera of the engine its
//   owner hands it (the model reaches no engine of its own). The model keeps no
//   pointer into the scene, so a copy of the scene that shares it points into nothing of the
//   original's. The pointer's picture position is
//   x from the left edge, y from the TOP edge, whole numbers, not clamped (0 on the top-left
//   corner, W on the right edge, H on the bottom edge). Whether the pointer is over the
//   picture is set by the image controller from the picture's collider;
// - the changed rectangle: what the tools wrote since the last upload (Written); Upload hands
//   it to the texture (only that rectangle goes to the GPU) and to the undo snapshot;
// - the one-level undo snapshot (PixelSnapshot): taken before every fill and at every brush
//   press, copying only what changed since the previous one.
//
// The pixel work itself (fill, stamps, rectangle copies) stays in the plain-function files
// (flood_fill, stamp_blend, pixel_snapshot).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "painting/flood_fill.h"
#include "painting/pixel_snapshot.h"
#include "platform/engine/color.h"
#include "platform/engine/rect.h"
#include "platform/engine/vec.h"
#include "platform/render/texture.h"

namespace vel {

class Engine;
class GameObject;

// The picture position of screen point `pointer` for a picture whose top-left corner, right
// edge and bottom edge are at the screen points p0, p1 and p2, `width` x `height` pixels.
Vec2 ScreenToPicture(Vec2 pointer, Vec3 p0, Vec3 p1, Vec3 p2, int width, int height);

class Picture {
 public:
  // --- the layers (set once they are loaded) ---
  // `lineArt` is read into the mask at once; a size that differs from the colour layer's
  // leaves the mask empty (the bucket then fills nothing).
  void SetLayers(std::shared_ptr<Texture> colour, const Texture* lineArt);
  bool has() const { return colour_ != nullptr; }
  Texture* colour() const { return colour_.get(); }
  int width() const { return colour_ ? colour_->width() : 0; }
  int height() const { return colour_ ? colour_->height() : 0; }
  // The colour layer's pixels (empty without a layer).
  std::span<Rgba32> pixels();
  std::span<const Rgba32> pixels() const;
  // The fill works in the map (its marks), hence not const.
  FillMap& mask() { return mask_; }
  const FillMap& mask() const { return mask_; }

  // --- the pointer ---
  // Converts the pointer's present screen position (the owner's engine's input) through that
  // engine's main camera into mousePosInImage and returns it; without a camera or the corners,
  // the last one.
  Vec2 ConvertMousePos(const Engine& engine);
  // Takes the corners' world positions from the objects on the picture's top-left corner,
  // right edge and bottom edge (all three must be given).
  void SetImagePointZero(const std::array<const GameObject*, 3>& points);
  // The corners' world positions (top-left, right edge, bottom edge).
  const std::array<Vec3, 3>& imagePointZero() const { return imagePointZero_; }
  // The last position ConvertMousePos gave.
  Vec2 mousePosInImage;
  // The pointer is over the picture (its collider), as the image controller last saw it.
  bool isMouseOverImage = false;

  // --- the changed rectangle ---
  // The tools wrote the layer inside `rect`.
  void Written(const RectInt& rect) { pending_ = RectInt::Union(pending_, rect); }
  // Uploads what was written since the last upload and notes it for the snapshot; returns it
  // (empty, and nothing done, when nothing was written).
  RectInt Upload();

  // --- the undo snapshot ---
  void TakeSnapshot();
  // Writes the snapshot back into the layer and uploads what that changed; returns it (empty
  // when there is no snapshot or nothing changed since it).
  RectInt RestoreSnapshot();
  const PixelSnapshot& snapshot() const { return snapshot_; }
  // How many times the layer has changed on this screen (each non-empty upload, each undo
  // that wrote something): what the draft keeper watches.
  uint64_t changeCount() const { return changeCount_; }

 private:
  std::shared_ptr<Texture> colour_;
  FillMap mask_;
  std::array<Vec3, 3> imagePointZero_{};
  bool hasImagePointZero_ = false;
  RectInt pending_;
  PixelSnapshot snapshot_;
  uint64_t changeCount_ = 0;
};

}  // namespace vel
