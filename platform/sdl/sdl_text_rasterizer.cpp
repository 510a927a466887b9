/*
 * Turns UTF-8 text into textures with SDL_ttf: white pixels whose alpha holds the glyph coverage,
 * so the colour can come from a tint at draw time. Open finds the font files and starts the
 * library, Font opens each size and weight once and keeps it, and Render makes a new texture per
 * call. Close releases the fonts and the library, after which Render returns null until Open
 * succeeds again.
 */
#include "platform/sdl/sdl_text_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/engine/log.h"

namespace vel {
namespace {

// Andika: a sans-serif drawn for beginning readers (a single-storey a, distinct I, l and 1).
constexpr const char* kRegular = "Andika-Regular.ttf";
constexpr const char* kBold = "Andika-Bold.ttf";
constexpr const char* kSystemDir = "/usr/share/fonts/truetype/andika";

// The assets folder is tried before the system one. Passing ec keeps a missing or unreadable
// folder from throwing; it counts as not found.
std::string FindFont(const std::string& assets_dir, const char* file) {
  std::error_code ec;
  for (const std::filesystem::path& p : {std::filesystem::path(assets_dir) / "fonts" / file,
                                         std::filesystem::path(kSystemDir) / file}) {
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return "";
}

}  // namespace

SdlTextRasterizer::~SdlTextRasterizer() {
  Close();
}

// When already open it returns true and ignores the folder given; Close has to come first to
// change fonts.
bool SdlTextRasterizer::Open(const std::string& assets_dir) {
  if (open_) return true;
  regular_path_ = FindFont(assets_dir, kRegular);
  bold_path_ = FindFont(assets_dir, kBold);
  // Bold falls back to the regular file, but not the other way round: without the regular one Open
  // fails.
  if (bold_path_.empty()) bold_path_ = regular_path_;
  if (regular_path_.empty()) {
    Log::Error(std::string("text: font ") + kRegular + " not found in " + assets_dir +
               "/fonts or " + kSystemDir + "; text stays invisible");
    return false;
  }
  if (TTF_Init() != 0) {
    Log::Error(std::string("text: ") + TTF_GetError());
    return false;
  }
  open_ = true;
  Log::Info("text: " + regular_path_);
  return true;
}

void SdlTextRasterizer::Close() {
  if (!open_) return;
  // Fonts must be closed before TTF_Quit. Null entries are sizes that failed to open.
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  fonts_.clear();
  TTF_Quit();
  open_ = false;
}

TTF_Font* SdlTextRasterizer::Font(int pixel_size, bool bold) {
  // The clamped size is the key, so 600 and 700 share the font of size 512.
  const int size = std::clamp(pixel_size, 4, 512);
  auto key = std::make_pair(size, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont((bold ? bold_path_ : regular_path_).c_str(), size);
  if (!font) Log::Error(std::string("text: cannot open font: ") + TTF_GetError());
  // A failure is stored as null as well, so it is logged once and not retried for each text.
  fonts_.emplace(key, font);
  return font;
}

std::shared_ptr<Texture> SdlTextRasterizer::Render(std::string_view utf8, const TextStyle& style) {
  if (!open_ || utf8.empty()) return nullptr;
  TTF_Font* font = Font(style.pixelSize, style.bold);
  if (!font) return nullptr;
  // SDL_ttf needs a terminated string, which a string_view does not promise.
  const std::string text(utf8);
  const SDL_Color white{255, 255, 255, 255};
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
  // The font is shared by every text of its size: set the line alignment for each render.
  TTF_SetFontWrappedAlign(font, style.lineAlign < 0.25f   ? TTF_WRAPPED_ALIGN_LEFT
                                : style.lineAlign > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
#endif
  // Without a wrap width the text is rendered as a single line.
  SDL_Surface* surface = style.wrapWidth > 0
                             ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                              static_cast<Uint32>(style.wrapWidth))
                             : TTF_RenderUTF8_Blended(font, text.c_str(), white);
  if (!surface) {
    Log::Error(std::string("text: ") + TTF_GetError());
    return nullptr;
  }
  // Fixes the pixel layout, so that alpha is the top byte, read below with a shift by 24.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return nullptr;
  auto texture = Texture::Create(argb->w, argb->h);
  // The array is laid out for the surface's size, so it is written only to a texture of exactly
  // that size.
  if (texture->width() == argb->w && texture->height() == argb->h) {
    std::vector<Rgba32> pixels(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
      // Surface rows run top-first, texture rows bottom-first.
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        static_cast<size_t>(y) * argb->pitch);
      // In a surface 20 rows high, row 0 goes to texture row 19.
      Rgba32* dst = pixels.data() + static_cast<size_t>(argb->h - 1 - y) * argb->w;
      for (int x = 0; x < argb->w; ++x)
        dst[x] = {255, 255, 255, static_cast<uint8_t>(row[x] >> 24)};
    }
    SDL_UnlockSurface(argb);
    texture->SetPixels32(pixels);
    texture->Apply();
  }
  SDL_FreeSurface(argb);
  return texture;
}

}  // namespace vel
