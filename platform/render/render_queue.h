// What the scene asks the renderer to draw in one frame: textured or solid quads in screen
// pixels, in order (later quads are drawn over earlier ones).
//
// Screen coordinates: pixels, origin at the bottom-left corner of the window, y up.
// Texture source rectangles: texels, origin at the bottom-left corner of the texture, y up
// (the texture's own row convention).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/rect.h"
#include "platform/render/texture.h"

namespace vel {

struct DrawQuad {
  std::shared_ptr<Texture> texture;  // null: a solid rectangle of `tint`
  RectF source;                      // texels; ignored without a texture; w = 0 means whole
  RectF dest;                        // screen pixels
  Rgba tint{1, 1, 1, 1};             // multiplies the texels (alpha included)
  std::optional<RectF> clip;         // screen-pixel clip rectangle (scroll view viewports)
};

class RenderQueue {
 public:
  void Push(DrawQuad q) { quads_.push_back(std::move(q)); }
  const std::vector<DrawQuad>& quads() const { return quads_; }
  void Clear() { quads_.clear(); }

 private:
  std::vector<DrawQuad> quads_;
};

}  // namespace vel
