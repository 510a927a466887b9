/*
 * Pins down how a Texture keeps its CPU pixels, its pending upload and its size generation in
 * step. SetPixels32 changes only the CPU copy; Apply marks a rectangle or the whole texture, and
 * TakePendingUpload hands that mark over and clears it. A new texture starts with a full mark, so
 * several tests drain it before checking what a later call adds. Resize and a successful LoadImage
 * raise the generation and ask for a full upload. Drawn-only textures add a cycle:
 * ReleaseAfterUpload drops the pixels, and a reloader makes them again for RestorePixels,
 * KeepPixels or a read.
 */
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/storage/png_codec.h"

namespace vel {
namespace {

// 3 x 2 with distinct pixels; index = y * 3 + x.
std::vector<Rgba32> SixPixels() {
  // The last pixel has full colour under zero alpha and two others are partly transparent, so an
  // exact round trip also shows that colour is neither dropped nor scaled by alpha.
  return {{1, 2, 3, 4},     {10, 20, 30, 40}, {100, 0, 0, 255},
          {0, 100, 0, 255}, {0, 0, 100, 255}, {255, 255, 255, 0}};
}

TEST(Texture, NewTextureIsTransparentAndPendingOneFullUpload) {
  Texture t(4, 3);
  EXPECT_EQ(t.width(), 4);
  EXPECT_EQ(t.height(), 3);
  EXPECT_EQ(t.pixelCount(), 12u);
  for (const Rgba32& p : t.GetPixels32()) EXPECT_EQ(p, Rgba32(0, 0, 0, 0));
  auto up = t.TakePendingUpload();
  ASSERT_TRUE(up);
  EXPECT_TRUE(up->full);
  EXPECT_EQ(up->rect, (RectInt{0, 0, 4, 3}));
  EXPECT_FALSE(t.hasPendingUpload());
  EXPECT_FALSE(t.TakePendingUpload());
}

TEST(Texture, SizesAreClampedWithALogLine) {
  LogCapture log;
  Texture t(0, Texture::kMaxSide + 1);
  EXPECT_EQ(t.width(), 1);
  EXPECT_EQ(t.height(), Texture::kMaxSide);
  // One line for each clamped side: width 0 becomes 1 and height drops to kMaxSide. The Resize
  // below clamps only its width, which makes the third line.
  EXPECT_EQ(log.lines().size(), 2u);
  t.Resize(-5, 2);
  EXPECT_EQ(t.width(), 1);
  EXPECT_EQ(t.height(), 2);
  EXPECT_EQ(log.lines().size(), 3u);
}

TEST(Texture, PixelReadsAndWrites) {
  Texture t(3, 2);
  ASSERT_TRUE(t.SetPixels32(SixPixels()));
  EXPECT_EQ(t.GetPixels32(), SixPixels());
  std::vector<Rgba> f = t.GetPixels();
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(f[1], Rgba(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f));
  // Coordinates outside clamp to the nearest edge pixel.
  struct Case {
    // x and y clamp separately, and index is where the pair lands: (7, 0) becomes (2, 0), index 2,
    // and (-1, 99) becomes (0, 1), index 3.
    int x, y, index;
  } cases[] = {{0, 0, 0}, {2, 1, 5},  {1, 1, 4},  {-3, 0, 0},
               {7, 0, 2}, {1, -9, 1}, {1, 50, 4}, {-1, 99, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(t.GetPixel32(c.x, c.y), SixPixels()[c.index]);
    EXPECT_EQ(t.GetPixel(c.x, c.y), ToRgba(SixPixels()[c.index]));
  }
  // Float writes round up to the byte, so bytes read as floats come back exactly.
  std::vector<Rgba> back = t.GetPixels();
  back[0] = Rgba(0.5f, 0.0f, 1.0f, 0.001f);
  ASSERT_TRUE(t.SetPixels(back));
  // 0.5 * 255 = 127.5 becomes 128, and 0.001 * 255 = 0.255 becomes 1, so a tiny alpha does not
  // vanish.
  EXPECT_EQ(t.GetPixel32(0, 0), Rgba32(128, 0, 255, 1));
  EXPECT_EQ(t.GetPixel32(1, 0), SixPixels()[1]);
  // Writes alone upload nothing.
  t.TakePendingUpload();
  t.SetPixels32(SixPixels());
  EXPECT_FALSE(t.hasPendingUpload());
}

TEST(Texture, WrongLengthWritesChangeNothing) {
  Texture t(3, 2);
  t.SetPixels32(SixPixels());
  LogCapture log;
  // One pixel too few, then one too many, for the six of a 3 x 2 texture; each refusal logs one
  // error.
  EXPECT_FALSE(t.SetPixels32(std::vector<Rgba32>(5, Rgba32(9, 9, 9, 9))));
  EXPECT_FALSE(t.SetPixels(std::vector<Rgba>(7)));
  EXPECT_EQ(t.GetPixels32(), SixPixels());
  EXPECT_EQ(log.Count(LogLevel::kError), 2);
}

TEST(Texture, ApplyRectsAccumulateTheirClippedUnion) {
  Texture t(100, 50);
  t.TakePendingUpload();
  t.Apply(RectInt{10, 10, 5, 5});
  t.Apply(RectInt{30, 2, 10, 3});
  t.Apply(RectInt{90, 40, 50, 50});  // clipped to 90..99 x 40..49
  t.Apply(RectInt{200, 0, 5, 5});    // wholly outside: nothing
  t.Apply(RectInt{});
  auto up = t.TakePendingUpload();
  ASSERT_TRUE(up);
  EXPECT_FALSE(up->full);
  // The union runs from x 10 to 100 and y 2 to 50, hence 90 x 48; the low y edge comes from the
  // second rectangle and the far corner from the clipped third.
  EXPECT_EQ(up->rect, (RectInt{10, 2, 90, 48}));
  EXPECT_FALSE(t.TakePendingUpload());

  // A negative origin loses the part outside: -5 + 8 = 3, so 3 x 3 pixels remain at the corner.
  t.Apply(RectInt{-5, -5, 8, 8});
  EXPECT_EQ(t.TakePendingUpload()->rect, (RectInt{0, 0, 3, 3}));

  t.Apply(RectInt{200, 0, 5, 5});
  EXPECT_FALSE(t.hasPendingUpload());

  // A full mark swallows rectangles before and after it.
  t.Apply(RectInt{1, 1, 1, 1});
  t.Apply();
  t.Apply(RectInt{2, 2, 1, 1});
  up = t.TakePendingUpload();
  ASSERT_TRUE(up);
  EXPECT_TRUE(up->full);
  EXPECT_EQ(up->rect, (RectInt{0, 0, 100, 50}));
}

TEST(Texture, ResizeClearsUploadsInFullAndBumpsTheGeneration) {
  Texture t(3, 2);
  t.SetPixels32(SixPixels());
  t.TakePendingUpload();
  // A small mark is pending when the size changes; it must give way to a full one, since its
  // rectangle was measured against the old size.
  t.Apply(RectInt{0, 0, 1, 1});
  uint64_t gen = t.sizeGeneration();
  t.Resize(5, 4);
  EXPECT_EQ(t.width(), 5);
  EXPECT_EQ(t.height(), 4);
  EXPECT_GT(t.sizeGeneration(), gen);
  for (const Rgba32& p : t.GetPixels32()) EXPECT_EQ(p, Rgba32());
  auto up = t.TakePendingUpload();
  ASSERT_TRUE(up);
  EXPECT_TRUE(up->full);
  EXPECT_EQ(up->rect, (RectInt{0, 0, 5, 4}));
}

TEST(Texture, LoadImageAndEncodeToPng) {
  Texture src(3, 2);
  src.SetPixels32(SixPixels());
  std::vector<uint8_t> png = src.EncodeToPNG();
  ASSERT_FALSE(png.empty());

  Texture t(8, 8);
  // Drained here so that the full upload seen after LoadImage can only come from LoadImage.
  t.TakePendingUpload();
  uint64_t gen = t.sizeGeneration();
  ASSERT_TRUE(t.LoadImage(png));
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.height(), 2);
  EXPECT_EQ(t.GetPixels32(), SixPixels());
  EXPECT_GT(t.sizeGeneration(), gen);
  EXPECT_TRUE(t.TakePendingUpload()->full);

  // A bad file: one line, texture as it was.
  gen = t.sizeGeneration();
  LogCapture log;
  // Half a file must leave everything alone: size, pixels, generation and pending mark are
  // compared with the state after the good load.
  png.resize(png.size() / 2);
  EXPECT_FALSE(t.LoadImage(png));
  EXPECT_EQ(log.Count(LogLevel::kError), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.GetPixels32(), SixPixels());
  EXPECT_EQ(t.sizeGeneration(), gen);
  EXPECT_FALSE(t.hasPendingUpload());
}

TEST(Texture, IdsAreUniqueAndDuplicatesAreIndependent) {
  auto a = Texture::Create(3, 2);
  a->SetPixels32(SixPixels());
  // Taking this mark first shows that the pending upload on each copy is its own: a copy has a
  // different id, and its pixels were not yet uploaded under it.
  a->TakePendingUpload();
  auto b = a->Duplicate();
  Texture c = *a;
  Texture d(1, 1);
  d = *a;
  EXPECT_NE(a->id(), b->id());
  EXPECT_NE(a->id(), c.id());
  EXPECT_NE(b->id(), c.id());
  EXPECT_NE(d.id(), a->id());
  for (const Texture* t : {b.get(), &c, &d}) {
    EXPECT_EQ(t->GetPixels32(), SixPixels());
    EXPECT_TRUE(t->hasPendingUpload());
  }
  EXPECT_GT(d.sizeGeneration(), Texture(1, 1).sizeGeneration());
  b->data()[0] = Rgba32(7, 7, 7, 7);
  EXPECT_EQ(a->GetPixel32(0, 0), SixPixels()[0]);
  EXPECT_FALSE(a->hasPendingUpload());
}

// The CPU copy of a drawn-only texture: given back after the upload, made again by its reloader
// for a fresh upload (quietly) or a read (with a warning), and kept again once written whole.
TEST(Texture, ADrawnOnlyTextureGivesItsPixelsBackAfterItsUploadAndMakesThemAgain) {
  // Declared before the texture because the reloader holds a reference to it and may run as long
  // as the texture lives.
  int reloads = 0;
  auto reload = [&reloads]() -> std::optional<std::vector<Rgba32>> {
    ++reloads;
    return SixPixels();
  };
  LogCapture log;
  auto t = Texture::Create(3, 2);
  t->SetPixels32(SixPixels());
  t->ReleaseAfterUpload();
  EXPECT_TRUE(t->hasPixels()) << "a texture keeps its pixels unless told otherwise";

  t->SetDrawnOnly(reload);
  ASSERT_TRUE(t->TakePendingUpload());
  t->ReleaseAfterUpload();
  EXPECT_FALSE(t->hasPixels());
  EXPECT_EQ(t->pixelCount(), 6u) << "the size stays";
  EXPECT_FALSE(t->hasPendingUpload()) << "giving the copy back uploads nothing";
  t->RestorePixels();  // the renderer, before a fresh upload
  EXPECT_TRUE(t->hasPixels());
  EXPECT_EQ(reloads, 1);
  EXPECT_TRUE(log.lines().empty());
  t->ReleaseAfterUpload();
  EXPECT_EQ(t->GetPixel32(2, 1), SixPixels()[5]) << "a read makes them again";
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(log.Count(LogLevel::kWarning), 1) << "the reader should have kept them";

  // KeepPixels: from now on they stay.
  t->ReleaseAfterUpload();
  t->KeepPixels();
  EXPECT_TRUE(t->hasPixels());
  t->ReleaseAfterUpload();
  EXPECT_TRUE(t->hasPixels());
  EXPECT_FALSE(t->drawnOnly());
  EXPECT_EQ(t->GetPixels32(), SixPixels());
  // One reload each for RestorePixels, the pixel read and KeepPixels; the last GetPixels32 finds
  // the pixels in place.
  EXPECT_EQ(reloads, 3);
}

TEST(Texture, ATextureWrittenWholeOrCopiedKeepsItsPixels) {
  auto reload = []() -> std::optional<std::vector<Rgba32>> { return SixPixels(); };
  // Differs from what the reloader gives, so a stale reload would show in the comparison.
  const std::vector<Rgba32> other(6, Rgba32(9, 9, 9, 9));
  using Write = void (*)(Texture&, const std::vector<Rgba32>&);
  const std::pair<const char*, Write> writes[] = {
      {"SetPixels32", [](Texture& t, const std::vector<Rgba32>& px) { t.SetPixels32(px); }},
      {"SetPixels",
       [](Texture& t, const std::vector<Rgba32>& px) {
         std::vector<Rgba> f;
         for (Rgba32 c : px) f.push_back(ToRgba(c));
         t.SetPixels(f);
       }},
      {"LoadImage",
       [](Texture& t, const std::vector<Rgba32>& px) { t.LoadImage(EncodePngRgba(px, 3, 2)); }},
      {"assignment",
       [](Texture& t, const std::vector<Rgba32>& px) {
         Texture src(3, 2);
         src.SetPixels32(px);
         t = src;
       }},
  };
  for (const auto& [what, write] : writes) {
    SCOPED_TRACE(what);
    auto t = Texture::Create(3, 2);
    t->SetDrawnOnly(reload);
    // The write starts from a texture whose pixels are gone; the release after it must then do
    // nothing, because the reloader no longer matches the content.
    t->ReleaseAfterUpload();
    write(*t, other);
    t->ReleaseAfterUpload();
    EXPECT_TRUE(t->hasPixels());
    EXPECT_FALSE(t->drawnOnly()) << "its reloader would give the old pixels";
    EXPECT_EQ(t->GetPixels32(), other);
  }
  // A copy of a released texture has the pixels and keeps them.
  auto t = Texture::Create(3, 2);
  t->SetDrawnOnly(reload);
  t->ReleaseAfterUpload();
  LogCapture log;
  auto copy = t->Duplicate();
  EXPECT_FALSE(copy->drawnOnly());
  copy->ReleaseAfterUpload();
  EXPECT_EQ(copy->GetPixels32(), SixPixels());
}

// A deferred texture has its size at once and its pixels only when first needed; a reloader
// that fails leaves it transparent with one error line.
TEST(Texture, ADeferredTextureMakesItsPixelsWhenFirstNeeded) {
  int reloads = 0;
  auto t = Texture::CreateDeferred(3, 2, [&reloads]() -> std::optional<std::vector<Rgba32>> {
    ++reloads;
    return SixPixels();
  });
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  EXPECT_FALSE(t->hasPixels());
  // The upload is pending although no pixels exist yet, so RestorePixels has to run before they
  // can be uploaded.
  EXPECT_TRUE(t->hasPendingUpload());
  EXPECT_EQ(reloads, 0);
  t->RestorePixels();
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(t->GetPixels32(), SixPixels());

  LogCapture log;
  auto broken =
      Texture::CreateDeferred(2, 2, []() -> std::optional<std::vector<Rgba32>> { return {}; });
  // The reloader returns an empty optional; the 2 x 2 texture then holds four transparent pixels,
  // and the later read adds no second error.
  broken->RestorePixels();
  EXPECT_EQ(broken->GetPixels32(), std::vector<Rgba32>(4, Rgba32{}));
  EXPECT_EQ(log.Count(LogLevel::kError), 1);
}

}  // namespace
}  // namespace vel
