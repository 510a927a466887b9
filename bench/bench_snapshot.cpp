// The undo snapshot taken at each bucket tap and each brush press, and the undo that restores
// it. Fast (painting/pixel_snapshot.h): one preallocated Rgba32 copy, in full or only the
// rectangle changed since the previous snapshot. Reference (reference/reference_snapshot.h):
// two full reads of the layer into new arrays, one Rgba and one Rgba32, and an undo that copies
// them into the texture and every tool's array. Picture 1024 x 1285.
#include <benchmark/benchmark.h>

#include <vector>

#include "painting/pixel_snapshot.h"
#include "reference/reference_snapshot.h"

namespace vel {
namespace {

constexpr int kW = 1024, kH = 1285;

std::vector<Rgba32> Layer() {
  std::vector<Rgba32> c(size_t(kW) * kH);
  for (size_t i = 0; i < c.size(); ++i) c[i] = Rgba32(uint8_t(i), uint8_t(i >> 8), 90, 255);
  return c;
}

void BM_Snapshot_FastFull(benchmark::State& state) {
  std::vector<Rgba32> layer = Layer();
  PixelSnapshot snap;
  for (auto _ : state) {
    snap.TakeFull(layer, kW, kH);
    benchmark::DoNotOptimize(snap.pixels32().data());
  }
}

// After a change of one 71 x 71 cell (a small fill) or one frame of brush (~72 x 72).
void BM_Snapshot_FastAfterSmallChange(benchmark::State& state) {
  std::vector<Rgba32> layer = Layer();
  PixelSnapshot snap;
  snap.TakeFull(layer, kW, kH);
  int n = 0;
  for (auto _ : state) {
    RectInt changed{(n * 97) % (kW - 72), (n * 61) % (kH - 72), 72, 72};
    ++n;
    snap.NoteChanged(changed);
    snap.Take(layer, kW, kH);
    benchmark::DoNotOptimize(snap.pixels32().data());
  }
}

void BM_Snapshot_Reference(benchmark::State& state) {
  std::vector<Rgba32> layer = Layer();
  reference::ReferenceSnapshot snap;
  for (auto _ : state) {
    snap.Save(layer);
    benchmark::DoNotOptimize(snap.prevImageColors.data());
  }
}

// Undo after an unmeasured change (full copy back) and after a small one.
void BM_Undo_FastFull(benchmark::State& state) {
  std::vector<Rgba32> layer = Layer();
  PixelSnapshot snap;
  snap.TakeFull(layer, kW, kH);
  for (auto _ : state) {
    snap.NoteAllChanged();
    RectInt r = snap.Restore(layer);
    benchmark::DoNotOptimize(r);
  }
}

void BM_Undo_FastAfterSmallChange(benchmark::State& state) {
  std::vector<Rgba32> layer = Layer();
  PixelSnapshot snap;
  snap.TakeFull(layer, kW, kH);
  for (auto _ : state) {
    snap.NoteChanged({300, 400, 72, 72});
    RectInt r = snap.Restore(layer);
    benchmark::DoNotOptimize(r);
  }
}

void BM_Undo_Reference(benchmark::State& state) {
  std::vector<Rgba32> texture = Layer();
  reference::ReferenceSnapshot snap;
  snap.Save(texture);
  std::vector<Rgba32> working = texture, committed = texture;
  std::vector<Rgba> bucket(texture.size());
  for (auto _ : state) {
    snap.Restore(texture, working, committed, bucket);
    benchmark::DoNotOptimize(bucket.data());
  }
}

// Deriving the float form on demand, for a caller that still wants it.
void BM_Snapshot_FastToRgba(benchmark::State& state) {
  std::vector<Rgba32> layer = Layer();
  PixelSnapshot snap;
  snap.TakeFull(layer, kW, kH);
  std::vector<Rgba> floats;
  for (auto _ : state) {
    snap.ToRgba(floats);
    benchmark::DoNotOptimize(floats.data());
  }
}

BENCHMARK(BM_Snapshot_FastFull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Snapshot_FastAfterSmallChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Snapshot_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Undo_FastFull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Undo_FastAfterSmallChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Undo_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Snapshot_FastToRgba)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vel

BENCHMARK_MAIN();
