// One brush frame: the stamps of the frame's segment plus the upload. The fast path
// (painting/stamp_blend.h: clipped tight loops, a dirty rectangle per frame, the upload copies
// only that rectangle, an idle frame copies nothing) against the plain reference
// (reference/reference_brush.h: per-pixel bounds tests, the whole working array uploaded every
// frame). A fast drag moves ~40 px a frame with a 32 x 32 stamp on a 1024 x 1285 picture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "painting/pixel_snapshot.h"
#include "painting/stamp_blend.h"
#include "reference/reference_brush.h"

namespace vel {
namespace {

constexpr int kW = 1024, kH = 1285, kStamp = 32;

// A round soft stamp: alpha falls from 255 in the middle to 0 at the rim.
std::vector<Rgba32> RoundStamp(int size) {
  std::vector<Rgba32> s(size_t(size) * size);
  float c = size * 0.5f;
  for (int k = 0; k < size; ++k) {
    for (int j = 0; j < size; ++j) {
      float d = std::hypot(j + 0.5f - c, k + 0.5f - c) / c;
      float a = d >= 1.0f ? 0.0f : 255.0f * (1.0f - d * d);
      s[size_t(k) * size + j] = Rgba32(0, 0, 0, uint8_t(a));
    }
  }
  return s;
}

// The pointer's picture point in frame n of a drag: 40 px a frame around a circle.
Vec2 DragPoint(int n) {
  float t = n * 0.1f;
  return Vec2(512.0f + 400.0f * std::cos(t), 640.0f + 400.0f * std::sin(t));
}

void BM_BrushFrame_Fast(benchmark::State& state) {
  std::vector<Rgba32> layer(size_t(kW) * kH, Rgba32(255, 255, 255, 255));
  std::vector<Rgba32> texture = layer;
  std::vector<Rgba32> stamp = TintedStamp(RoundStamp(kStamp), Rgba32(200, 30, 90, 255), 255);
  int n = 0;
  double uploaded = 0;
  for (auto _ : state) {
    RectInt dirty =
        StampSegment({layer, kW, kH}, {stamp, kStamp, kStamp}, DragPoint(n), DragPoint(n + 1));
    CopyPixelRect(layer, texture, kW, kH, dirty);  // the frame's upload
    uploaded += double(dirty.w) * dirty.h;
    ++n;
    benchmark::DoNotOptimize(texture.data());
  }
  state.counters["segment_px"] = Vec2::Distance(DragPoint(0), DragPoint(1));
  state.counters["uploaded_px"] = uploaded / double(state.iterations());
}

void BM_BrushFrame_Reference(benchmark::State& state) {
  std::vector<Rgba32> texture(size_t(kW) * kH, Rgba32(255, 255, 255, 255));
  reference::ReferenceBrush brush;
  brush.Activate(texture, kW, kH);
  brush.SetStamp(RoundStamp(kStamp), kStamp, kStamp);
  brush.SetBrushColor(Rgba32(200, 30, 90, 255), 255);
  int n = 0;
  for (auto _ : state) {
    brush.ColourBetween(DragPoint(n), DragPoint(n + 1));
    brush.ApplyBrush(texture);
    ++n;
    benchmark::DoNotOptimize(texture.data());
  }
  state.counters["uploaded_px"] = double(kW) * kH;
}

// A frame with the brush tool selected and nothing drawn.
void BM_BrushIdleFrame_Fast(benchmark::State& state) {
  std::vector<Rgba32> layer(size_t(kW) * kH, Rgba32(255, 255, 255, 255));
  std::vector<Rgba32> texture = layer;
  RectInt frameDirty;  // nothing stamped this frame
  for (auto _ : state) {
    benchmark::DoNotOptimize(frameDirty);
    if (!frameDirty.empty()) CopyPixelRect(layer, texture, kW, kH, frameDirty);
    benchmark::DoNotOptimize(texture.data());
  }
}

void BM_BrushIdleFrame_Reference(benchmark::State& state) {
  std::vector<Rgba32> texture(size_t(kW) * kH, Rgba32(255, 255, 255, 255));
  reference::ReferenceBrush brush;
  brush.Activate(texture, kW, kH);
  for (auto _ : state) {
    brush.ApplyBrush(texture);
    benchmark::DoNotOptimize(texture.data());
  }
}

// The stamps alone (no upload), to show the blend itself.
void BM_BrushStampsOnly_Fast(benchmark::State& state) {
  std::vector<Rgba32> layer(size_t(kW) * kH, Rgba32(255, 255, 255, 255));
  std::vector<Rgba32> stamp = TintedStamp(RoundStamp(kStamp), Rgba32(200, 30, 90, 255), 255);
  int n = 0;
  for (auto _ : state) {
    RectInt dirty =
        StampSegment({layer, kW, kH}, {stamp, kStamp, kStamp}, DragPoint(n), DragPoint(n + 1));
    ++n;
    benchmark::DoNotOptimize(dirty);
  }
}

void BM_BrushStampsOnly_Reference(benchmark::State& state) {
  std::vector<Rgba32> texture(size_t(kW) * kH, Rgba32(255, 255, 255, 255));
  reference::ReferenceBrush brush;
  brush.Activate(texture, kW, kH);
  brush.SetStamp(RoundStamp(kStamp), kStamp, kStamp);
  brush.SetBrushColor(Rgba32(200, 30, 90, 255), 255);
  int n = 0;
  for (auto _ : state) {
    brush.ColourBetween(DragPoint(n), DragPoint(n + 1));
    ++n;
    benchmark::DoNotOptimize(brush.allImageColors.data());
  }
}

BENCHMARK(BM_BrushFrame_Fast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrushFrame_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrushIdleFrame_Fast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrushIdleFrame_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrushStampsOnly_Fast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrushStampsOnly_Reference)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vel

BENCHMARK_MAIN();
