// The renderer's side of a drawn-only texture, on SDL's software renderer over a surface (no
// window): uploaded once (a streaming SDL texture on this renderer, a static one on a GPU's) and
// its CPU copy given back; when the SDL
// texture is gone (a scene unload clears the cache) the next draw makes the pixels again from
// the texture's reloader and shows the same picture. A texture that keeps its pixels (the
// colour layer) keeps them through every upload, rectangles included.
#include "platform/sdl/sdl_texture_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/engine/log.h"
#include "platform/sdl/sdl_scaled_copies.h"

namespace vel {
namespace {

constexpr int kW = 5, kH = 3;

// Row 0 the bottom row: each pixel's red is its column, green its row.
std::vector<Rgba32> Gradient() {
  std::vector<Rgba32> px;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) px.push_back(Rgba32(uint8_t(40 * x), uint8_t(80 * y), 7, 255));
  return px;
}

class SdlTextureCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface_);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_TRUE(renderer_);
    cache_.emplace(renderer_);
  }
  void TearDown() override {
    cache_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  // Draws the texture over the whole target and reads it back, rows bottom-first.
  std::vector<Rgba32> Draw(const std::shared_ptr<Texture>& t) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Texture* sdl = cache_->Get(t);
    EXPECT_TRUE(sdl);
    if (sdl) SDL_RenderCopy(renderer_, sdl, nullptr, nullptr);
    std::vector<Rgba32> top(kW * kH);
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, top.data(), kW * 4),
              0);
    std::vector<Rgba32> out;
    for (int y = kH - 1; y >= 0; --y) out.insert(out.end(), &top[y * kW], &top[y * kW] + kW);
    return out;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::optional<SdlTextureCache> cache_;
};

TEST_F(SdlTextureCacheTest, ADrawnOnlyTextureIsUploadedOnceAndMadeAgainAfterTheCacheIsCleared) {
  int reloads = 0;
  auto t = Texture::CreateDeferred(kW, kH, [&reloads]() -> std::optional<std::vector<Rgba32>> {
    ++reloads;
    return Gradient();
  });
  LogCapture log;
  EXPECT_EQ(Draw(t), Gradient());
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(t->hasPixels()) << "given back once uploaded";
  EXPECT_EQ(Draw(t), Gradient()) << "drawn again from the SDL texture";
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(cache_->bytes(), size_t(kW * kH * 4));

  cache_->Clear();  // a scene unload
  EXPECT_EQ(Draw(t), Gradient());
  EXPECT_EQ(reloads, 2);
  EXPECT_FALSE(t->hasPixels());
  EXPECT_TRUE(log.lines().empty()) << "a fresh upload is no read";
}

TEST_F(SdlTextureCacheTest, ATextureThatIsReadBackKeepsItsPixelsThroughRectangleUploads) {
  auto t = Texture::Create(kW, kH);
  t->SetPixels32(Gradient());
  EXPECT_EQ(Draw(t), Gradient());
  EXPECT_TRUE(t->hasPixels());
  t->data()[1 * kW + 2] = Rgba32(255, 255, 255, 255);
  t->Apply(RectInt{2, 1, 1, 1});
  std::vector<Rgba32> want = Gradient();
  want[1 * kW + 2] = Rgba32(255, 255, 255, 255);
  EXPECT_EQ(Draw(t), want);
  EXPECT_TRUE(t->hasPixels());
}

// What the frame's plan and the software renderer's stretched copies need of a drawn-only
// texture comes without its CPU copy: its opacity is read at the upload, before the copy is
// given back, and the stretched copy is made from the SDL texture. Nothing reads the given-back
// copy (no second decode, no warning), and a retired texture (a scene unload) is made afresh.
TEST_F(SdlTextureCacheTest, ADrawnOnlyTexturesOpacityAndStretchedCopyNeedNoCpuCopy) {
  int reloads = 0;
  auto t = Texture::CreateDeferred(kW, kH, [&reloads]() -> std::optional<std::vector<Rgba32>> {
    ++reloads;
    std::vector<Rgba32> px = Gradient();
    for (int x = 0; x < kW; ++x) px[x].a = 0;  // the bottom row see-through
    return px;
  });
  LogCapture log;
  SdlTextureCache::Info info;
  SDL_Texture* sdl = cache_->Get(t, &info);
  ASSERT_TRUE(sdl);
  EXPECT_FALSE(t->hasPixels());
  EXPECT_FALSE(info.opaque);
  EXPECT_EQ(info.opaque_top, 0);
  EXPECT_EQ(info.opaque_bottom, kH - 1) << "SDL's rows: the bottom one is the see-through one";
  SdlTextureCache::Info again;
  EXPECT_EQ(cache_->Get(t, &again), sdl);
  EXPECT_EQ(again.version, info.version);
  EXPECT_EQ(again.opaque_bottom, kH - 1);

  SdlScaledCopies copies(renderer_);
  ASSERT_TRUE(copies.enabled());
  SDL_Texture* copy = copies.Get(sdl, info.version, 0, 0, kW, kH - 1, kW, kH);
  ASSERT_TRUE(copy);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, copy, nullptr, nullptr);
  std::vector<Rgba32> top(kW * kH);
  ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, top.data(), kW * 4),
            0);
  // The copy stretches SDL's top two rows (the texture's rows 2 and 1) over three: its top row is
  // the texture's top row.
  for (int x = 0; x < kW; ++x) EXPECT_EQ(top[x], Gradient()[(kH - 1) * kW + x]) << x;
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(t->hasPixels());

  cache_->Retire();  // a scene unload: the SDL texture lives until the next frame starts
  copies.Clear();
  cache_->FreeRetired();
  EXPECT_EQ(cache_->size(), 0u);
  EXPECT_EQ(copies.size(), 0u);
  ASSERT_TRUE(cache_->Get(t, &info));
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(info.opaque_bottom, kH - 1);
  EXPECT_FALSE(t->hasPixels());
  EXPECT_TRUE(log.lines().empty()) << "nothing read the given-back copy";
}

// The staging of a static upload works in chunks of whole rows: a rectangle taller than one
// chunk lands row for row.
TEST_F(SdlTextureCacheTest, AStaticUploadOfManyRowsLandsRowForRow) {
  constexpr int w = 300, h = 700;  // 210,000 pixels: four chunks
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  ASSERT_TRUE(target);
  Texture source(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      source.data()[y * w + x] = Rgba32(uint8_t(x), uint8_t(y), uint8_t(y >> 8), 255);
  ASSERT_TRUE(SdlTextureCache::UploadStatic(target, source, {0, 0, w, h}));
  SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(big);
  SDL_Texture* again = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  ASSERT_TRUE(SdlTextureCache::UploadStatic(again, source, {0, 0, w, h}));
  SDL_SetTextureBlendMode(again, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r, again, nullptr, nullptr);
  std::vector<Rgba32> top(size_t(w) * h);
  ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, top.data(), w * 4), 0);
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      wrong += !(top[size_t(h - 1 - y) * w + x] == source.GetPixel32(x, y));
  EXPECT_EQ(wrong, 0);
  SDL_DestroyTexture(again);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(big);
  SDL_DestroyTexture(target);
}

}  // namespace
}  // namespace vel
