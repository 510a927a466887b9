// The tinted blit gives SDL's own pixels: SDL_BlitSurface of an RGBA32 surface with a colour
// (and alpha) modulation, blended or not, onto ARGB8888 and RGB888 surfaces, against BlitTinted
// on copies of the same pixels; every alpha from 0 to 255 and random colours.
#include "platform/sdl/sdl_tinted_blit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace vel {
namespace {

TEST(SdlTintedBlit, DividesBy255AsADivisionDoes) {
  for (uint32_t x = 0; x <= 255u * 255u; ++x) ASSERT_EQ(DivideBy255(x), x / 255) << x;
}

TEST(SdlTintedBlit, GivesSdlsPixelsForEveryTintBlendAndDestination) {
  const int w = 256, h = 24;
  std::mt19937 rng(7);
  std::vector<uint32_t> src(size_t(w) * h), dst0(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Every alpha in each row (x), random colours; a few rows of 0 and 255 alphas.
      const uint32_t a = y < 2 ? 0u : y < 4 ? 255u : uint32_t(x);
      src[size_t(y) * w + x] = a << 24 | (rng() & 0xffffff);
      dst0[size_t(y) * w + x] = rng();
    }
  struct Case {
    BlitTint tint;
    bool blend;
  };
  const Case cases[] = {{{59, 46, 89, 255}, true},    {{214, 199, 250, 255}, false},
                        {{255, 255, 254, 255}, true}, {{10, 200, 30, 128}, true},
                        {{10, 200, 30, 128}, false},  {{0, 0, 0, 1}, true}};
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + " tint " +
                   std::to_string(c.tint.r) + "," + std::to_string(c.tint.g) + "," +
                   std::to_string(c.tint.b) + "," + std::to_string(c.tint.a) +
                   (c.blend ? " blended" : " copied"));
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
      SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
      ASSERT_TRUE(s && d);
      for (int y = 0; y < h; ++y) {
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &src[size_t(y) * w], w * 4);
        std::memcpy(static_cast<uint8_t*>(d->pixels) + y * d->pitch, &dst0[size_t(y) * w], w * 4);
      }
      SDL_SetSurfaceColorMod(s, c.tint.r, c.tint.g, c.tint.b);
      SDL_SetSurfaceAlphaMod(s, c.tint.a);
      SDL_SetSurfaceBlendMode(s, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      ASSERT_EQ(SDL_BlitSurface(s, nullptr, d, nullptr), 0);
      std::vector<uint32_t> mine = dst0;
      BlitTinted(src.data(), w, mine.data(), w, w, h, c.tint, c.blend,
                 format == SDL_PIXELFORMAT_ARGB8888);
      size_t differ = 0;
      for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(d->pixels) + y * d->pitch);
        for (int x = 0; x < w; ++x) differ += row[x] != mine[size_t(y) * w + x];
      }
      EXPECT_EQ(differ, 0u);
      SDL_FreeSurface(s);
      SDL_FreeSurface(d);
    }
  }
}

}  // namespace
}  // namespace vel
