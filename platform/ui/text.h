// Text: a UTF-8 string drawn inside the element's rect.
//
//   text       the string (an empty one draws nothing)
//   fontSize   in canvas units; rasterized at fontSize x the canvas scale in pixels, so text
//              stays sharp on every screen
//   alignment  where the text block sits in the rect (left/centre/right x top/middle/bottom)
//   bold
//   wrap       break lines at the rect's width (otherwise one line that may overflow); the
//              lines of a wrapped block line up as the alignment says (left, centre, right)
//
// Drawing goes through the engine's text rasterizer (PlatformServices::text). The rendered texture
// is kept until the text, the pixel size, bold, the wrap width or the line alignment change.
// Without a rasterizer the text draws nothing and one log line says so (once per element). A scaled
// element (localScale, animations) draws the same texture scaled rather than rasterizing again.
#pragma once

#include <memory>
#include <string>

#include "platform/render/text_rasterizer.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_types.h"

namespace vel {

class Text : public ComponentOf<Text, Graphic> {
 public:
  Text() = default;
  explicit Text(std::string s) : text(std::move(s)) {}

  std::string text;
  float fontSize = 14;
  UiAlignment alignment = UiAlignment::kUpperLeft;
  bool bold = false;
  bool wrap = true;

  void AddQuads(const UiDrawContext& ctx, RenderQueue& out) override;

  // The texture of the last draw, for tests and measuring (null before the first draw).
  const std::shared_ptr<Texture>& renderedTexture() const { return cache_.texture; }

 private:
  struct Cache {
    std::string text;
    TextStyle style;
    bool valid = false;
    std::shared_ptr<Texture> texture;
  };
  Cache cache_;
  bool logged_missing_rasterizer_ = false;
};

}  // namespace vel
