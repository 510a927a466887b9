// The TextRasterizer over SDL2_ttf: anti-aliased white glyphs on transparent pixels, one font
// face opened per pixel size and weight. Wrapped lines line up as TextStyle::lineAlign says
// (SDL2_ttf 2.20 or later; an older SDL2_ttf leaves them left-aligned).
#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/render/text_rasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace vel {

class SdlTextRasterizer : public TextRasterizer {
 public:
  SdlTextRasterizer() = default;
  ~SdlTextRasterizer() override;
  SdlTextRasterizer(const SdlTextRasterizer&) = delete;
  SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

  // Starts SDL2_ttf and finds the regular and bold font files: "<assets>/fonts/<file>", else
  // the system's copy of the same font. False (one log line) when no font is found.
  bool Open(const std::string& assets_dir);
  void Close();

  std::shared_ptr<Texture> Render(std::string_view utf8, const TextStyle& style) override;

  const std::string& regularPath() const { return regular_path_; }

 private:
  TTF_Font* Font(int pixel_size, bool bold);
  bool open_ = false;
  std::string regular_path_, bold_path_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace vel
