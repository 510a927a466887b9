// Bucket tap, from the release to pixels ready for upload: undo snapshot, seed, colour test,
// fill, and the upload copy. The fast path (painting/flood_fill.h, painting/pixel_snapshot.h)
// against the plain reference (reference/reference_fill.h, reference/reference_snapshot.h),
// which copies the whole float array into the texture after every fill.
//
// Pictures (Args: picture, scale; scale 1 = 1024 x 1285, 2 = 2048 x 2570):
//   0 large: a colouring page; the tap fills its background, most of the picture.
//   1 small: a grid of 71 x 71 cells with 6-px lines; the tap fills one cell (5,041 pixels).
//   2 maze: one-pixel corridors; the tap fills the whole maze (the span fill's worst case).
// Memory: BM_Memory reports the bytes each side keeps for a 1024 x 1285 picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "painting/flood_fill.h"
#include "painting/pixel_snapshot.h"
#include "reference/line_art_fixtures.h"
#include "reference/reference_fill.h"
#include "reference/reference_snapshot.h"

namespace vel {
namespace {

using reference::Picture;

struct Setup {
  int width = 0, height = 0;
  Picture art;
  Vec2 tap;  // picture position of the release (x from the left, y from the top)
};

Setup MakeSetup(int kind, int scale) {
  Setup s;
  s.width = 1024 * scale;
  s.height = 1285 * scale;
  int seedX = 0, seedY = 0;
  switch (kind) {
    case 0:
      s.art = reference::ColouringPage(s.width, s.height, 6);
      seedX = 30;
      seedY = 30;
      break;
    case 1:
      s.art = reference::CellGrid(s.width, s.height, 77, 6);
      seedX = 77 * 5 + 40;
      seedY = 77 * 7 + 40;
      break;
    default:
      s.art = reference::Maze(s.width, s.height, 1);
      seedX = 1;
      seedY = 1;
      break;
  }
  // The release whose seed (four rows below the pointer) is (seedX, seedY).
  s.tap = Vec2(float(seedX), float(s.height - seedY - 4));
  return s;
}

const Rgba kPaints[2] = {ToRgba(Rgba32(230, 40, 40, 255)), ToRgba(Rgba32(40, 90, 230, 255))};

// Fast: incremental snapshot, fill in the Rgba32 layer, copy of the dirty rectangle into a
// texture-sized buffer.
void BM_BucketTap_Fast(benchmark::State& state) {
  Setup s = MakeSetup(int(state.range(0)), int(state.range(1)));
  const int W = s.width, H = s.height;
  FillMap mask(s.art.pixels, W, H);
  PixelSnapshot snapshot;
  std::vector<Rgba32> layer(size_t(W) * H, Rgba32(255, 255, 255, 255));
  std::vector<Rgba32> texture = layer;
  snapshot.Take(layer, W, H);
  int i = 0, pixels = 0;
  for (auto _ : state) {
    snapshot.Take(layer, W, H);
    BucketTapResult r = BucketTap(mask, layer, s.tap, kPaints[i++ & 1]);
    snapshot.NoteChanged(r.fill.dirty);
    CopyPixelRect(layer, texture, W, H, r.fill.dirty);
    pixels = r.fill.pixelsWritten;
    benchmark::DoNotOptimize(texture.data());
  }
  state.counters["pixels"] = pixels;
  state.counters["share"] = double(pixels) / (double(W) * H);
}

// Fast with a full snapshot copy on every tap (as after a tool activation).
void BM_BucketTap_FastFullSnapshot(benchmark::State& state) {
  Setup s = MakeSetup(int(state.range(0)), int(state.range(1)));
  const int W = s.width, H = s.height;
  FillMap mask(s.art.pixels, W, H);
  PixelSnapshot snapshot;
  std::vector<Rgba32> layer(size_t(W) * H, Rgba32(255, 255, 255, 255));
  std::vector<Rgba32> texture = layer;
  int i = 0;
  for (auto _ : state) {
    snapshot.TakeFull(layer, W, H);
    BucketTapResult r = BucketTap(mask, layer, s.tap, kPaints[i++ & 1]);
    CopyPixelRect(layer, texture, W, H, r.fill.dirty);
    benchmark::DoNotOptimize(texture.data());
  }
}

// Reference: two full snapshot reads, float fill with a fresh marking copy and queue, whole
// float array converted into the texture.
void BM_BucketTap_Reference(benchmark::State& state) {
  Setup s = MakeSetup(int(state.range(0)), int(state.range(1)));
  const int W = s.width, H = s.height;
  std::vector<Rgba32> texture(size_t(W) * H, Rgba32(255, 255, 255, 255));
  reference::ReferenceBucket bucket;
  bucket.Start(s.art.pixels, W, H);
  bucket.Activate(texture);
  reference::ReferenceSnapshot snapshot;
  int i = 0;
  for (auto _ : state) {
    snapshot.Save(texture);
    bucket.SetBucketColor(kPaints[i++ & 1]);
    bucket.Paint(s.tap, texture);
    benchmark::DoNotOptimize(texture.data());
  }
  state.counters["pixels"] = bucket.lastFill.pixelsWritten;
}

// The fill alone, without snapshot and upload.
void BM_FillOnly_Fast(benchmark::State& state) {
  Setup s = MakeSetup(int(state.range(0)), int(state.range(1)));
  const int W = s.width, H = s.height;
  FillMap mask(s.art.pixels, W, H);
  std::vector<Rgba32> layer(size_t(W) * H, Rgba32(255, 255, 255, 255));
  int i = 0;
  for (auto _ : state) {
    BucketTapResult r = BucketTap(mask, layer, s.tap, kPaints[i++ & 1]);
    benchmark::DoNotOptimize(r);
  }
}

void BM_FillOnly_Reference(benchmark::State& state) {
  Setup s = MakeSetup(int(state.range(0)), int(state.range(1)));
  const int W = s.width, H = s.height;
  std::vector<Rgba> line(size_t(W) * H), pixels(size_t(W) * H, Rgba(1, 1, 1, 1));
  for (size_t k = 0; k < line.size(); ++k) line[k] = ToRgba(s.art.pixels[k]);
  auto seed = BucketSeed(s.tap, W, H);
  int i = 0;
  for (auto _ : state) {
    auto stats = reference::ColorPixels(pixels, line, W, H, seed->x, seed->y, kPaints[i++ & 1]);
    benchmark::DoNotOptimize(stats);
  }
}

// Bytes held for a 1024 x 1285 picture after a large fill, a maze fill and a snapshot.
void BM_Memory(benchmark::State& state) {
  const int W = 1024, H = 1285;
  Setup page = MakeSetup(0, 1), maze = MakeSetup(2, 1);
  double fastLayer = 0, fastMap = 0, fastMapMaze = 0, fastSnapshot = 0;
  double refLineArt = 0, refBucket = 0, refMarking = 0, refQueue = 0, refSnapshot = 0, refBrush = 0;
  for (auto _ : state) {
    std::vector<Rgba32> layer(size_t(W) * H, Rgba32(255, 255, 255, 255));
    FillMap mask(page.art.pixels, W, H);
    PixelSnapshot snapshot;
    snapshot.Take(layer, W, H);
    BucketTap(mask, layer, page.tap, kPaints[0]);
    // The maze leaves the deepest span stack a map keeps (its worst case).
    FillMap mazeMask(maze.art.pixels, W, H);
    BucketTap(mazeMask, layer, maze.tap, kPaints[1]);
    fastLayer = double(layer.capacity() * sizeof(Rgba32));
    fastMap = double(mask.MemoryBytes());
    fastMapMaze = double(mazeMask.MemoryBytes());
    fastSnapshot = double(snapshot.MemoryBytes());

    std::vector<Rgba32> texture(size_t(W) * H, Rgba32(255, 255, 255, 255));
    reference::ReferenceBucket bucket;
    bucket.Start(page.art.pixels, W, H);
    bucket.Activate(texture);
    reference::ReferenceSnapshot refSnap;
    refSnap.Save(texture);
    bucket.Paint(page.tap, texture);
    refLineArt = double(bucket.allLineArtPixels.capacity() * sizeof(Rgba));
    refBucket = double(bucket.allImagesPixels.capacity() * sizeof(Rgba));
    refMarking = double(bucket.lastFill.markingCopyBytes);
    refQueue = double(bucket.lastFill.queueBytes);
    refSnapshot = double(refSnap.prevImageColors.capacity() * sizeof(Rgba) +
                         refSnap.prevImageColors32.capacity() * sizeof(Rgba32));
    refBrush = 2.0 * double(texture.size() * sizeof(Rgba32));  // working + committed arrays
  }
  auto mb = [](double b) { return b / 1e6; };
  state.counters["fast_layer_MB"] = mb(fastLayer);
  state.counters["fast_fillmap_MB"] = mb(fastMap);
  state.counters["fast_fillmap_maze_MB"] = mb(fastMapMaze);
  state.counters["fast_snapshot_MB"] = mb(fastSnapshot);
  state.counters["fast_total_MB"] = mb(fastLayer + std::max(fastMap, fastMapMaze) + fastSnapshot);
  state.counters["ref_lineart_MB"] = mb(refLineArt);
  state.counters["ref_bucket_MB"] = mb(refBucket);
  state.counters["ref_marking_MB"] = mb(refMarking);
  state.counters["ref_queue_MB"] = mb(refQueue);
  state.counters["ref_snapshot_MB"] = mb(refSnapshot);
  state.counters["ref_brush_MB"] = mb(refBrush);
  state.counters["ref_total_MB"] =
      mb(refLineArt + refBucket + refMarking + refQueue + refSnapshot + refBrush);
}

#define TAP_ARGS                 \
  ArgNames({"picture", "scale"}) \
      ->Args({0, 1})             \
      ->Args({1, 1})             \
      ->Args({1, 2})             \
      ->Args({2, 1})             \
      ->Unit(benchmark::kMicrosecond)

BENCHMARK(BM_BucketTap_Fast)->TAP_ARGS->Args({0, 2});
BENCHMARK(BM_BucketTap_FastFullSnapshot)->TAP_ARGS;
BENCHMARK(BM_BucketTap_Reference)->TAP_ARGS;
BENCHMARK(BM_FillOnly_Fast)->TAP_ARGS;
BENCHMARK(BM_FillOnly_Reference)->TAP_ARGS;
BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vel

BENCHMARK_MAIN();
