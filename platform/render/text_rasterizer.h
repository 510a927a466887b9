// Turns UTF-8 text into a texture of white glyphs on transparent pixels (tinted when drawn).
// The platform makes the SDL2_ttf implementation and the App lends it to the engine's
// components (PlatformServices::text); tests can lend a fake. Without one, text draws nothing
// (and logs once per element).
#pragma once

#include <memory>
#include <string_view>

#include "platform/render/texture.h"

namespace vel {

struct TextStyle {
  int pixelSize = 32;
  bool bold = false;
  int wrapWidth = 0;  // pixels; 0 = one line
  // Where each wrapped line sits within the block: 0 left, 0.5 centred, 1 right. A box that
  // centres its text centres every line of it, not only the block.
  float lineAlign = 0;
};

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  // Null when the text is empty or cannot be rendered.
  virtual std::shared_ptr<Texture> Render(std::string_view utf8, const TextStyle& style) = 0;
};

}  // namespace vel
