/*
 * Holds the installed rasterizer; Get() returns null while none is set, so callers must check.
 */
#include "platform/render/text_rasterizer.h"

namespace vel {
namespace {
TextRasterizer* g_rasterizer = nullptr;
}  // namespace

TextRasterizer* TextRasterizer::Get() {
  return g_rasterizer;
}

void TextRasterizer::Set(TextRasterizer* rasterizer) {
  g_rasterizer = rasterizer;
}

}  // namespace vel
