// Memory of a scripted painting session: the real Paint scene against the plain reference's
// arrays, both measured as the peak of the C++ heap in use (every operator new and delete of
// this binary is counted, transient arrays included) above what was in use when the session
// began.
//
// The app session runs headless on a fixed clock at the complex level on a 1024 x 1285 picture:
// six bucket fills in different regions, three brush strokes with the brush and the eraser,
// an undo, and a colour change. The reference session does the same work with the reference
// bucket, brush and snapshot (float line art and colour arrays, a fresh marking copy and queue
// per fill, two full snapshot arrays per press, the brush's two byte arrays).
//
//   ./build/bench/bench_paint_session
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/app.h"
#include "painting/brush.h"
#include "painting/paint_bucket.h"
#include "painting/picture.h"
#include "painting/tools_control.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "reference/line_art_fixtures.h"
#include "reference/reference_brush.h"
#include "reference/reference_fill.h"
#include "reference/reference_snapshot.h"

namespace {
std::atomic<size_t> g_in_use{0};
std::atomic<size_t> g_peak{0};

void* Counted(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  size_t now = g_in_use += malloc_usable_size(p);
  size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void Uncounted(void* p) {
  if (!p) return;
  g_in_use -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

void* operator new(size_t n) {
  return Counted(n);
}
void* operator new[](size_t n) {
  return Counted(n);
}
void operator delete(void* p) noexcept {
  Uncounted(p);
}
void operator delete[](void* p) noexcept {
  Uncounted(p);
}
void operator delete(void* p, size_t) noexcept {
  Uncounted(p);
}
void operator delete[](void* p, size_t) noexcept {
  Uncounted(p);
}

namespace vel {
namespace {

// The peak of the counted heap since construction, above what was in use then.
struct PeakMeter {
  size_t base = g_in_use.load();
  PeakMeter() { g_peak = base; }
  double PeakMB() const { return g_peak > base ? double(g_peak - base) / 1e6 : 0.0; }
};

// Screen points of the session on a 540 x 960 window (origin bottom-left).
constexpr Vec2 kTaps[] = {{270, 480}, {200, 600}, {340, 360}, {150, 420}, {390, 560}, {270, 700}};

void BM_PaintSession_App(benchmark::State& state) {
  double peak = 0, held = 0;
  for (auto _ : state) {
    std::string dir = (std::filesystem::temp_directory_path() / "velurim-bench-session").string();
    AppOptions options;
    options.headless = true;
    options.windowWidth = 540;
    options.windowHeight = 960;
    options.dataDir = dir;
    options.scene = "Paint";
    options.mobile = false;
    App app;
    app.context().settings.currentInterfaceType = interfaceType::complex;
    app.context().settings.hasSeenZoomTutorial = true;
    app.context().paint = PaintRequest::NewPicture("trelvo00");
    PeakMeter meter;
    if (!app.Start(options)) {
      state.SkipWithError("the app did not start");
      return;
    }
    Engine& engine = app.engine();
    Input& input = engine.input();
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        app.Step();
      }
    };
    frames(3);
    auto* tools = engine.Find("Control")->GetComponent<ToolsControl>();
    tools->OnSelectTool(1);
    for (Vec2 p : kTaps) {
      input.PushPointerMove(p);
      frames(1);
      input.PushPointerButton(true, p);
      frames(1);
      input.PushPointerButton(false, p);
      frames(2);
      tools->SelectColor(static_cast<int>(p.x) % 100, false);
    }
    for (int tool : {4, 0, 4}) {
      tools->OnSelectTool(tool);
      Vec2 from(120, 300), to(420, 650);
      input.PushPointerMove(from);
      frames(1);
      input.PushPointerButton(true, from);
      for (int i = 1; i <= 20; ++i) {
        input.PushPointerMove(from + (to - from) * (i / 20.0f));
        frames(1);
      }
      input.PushPointerButton(false, to);
      frames(2);
    }
    tools->OnPressUndo();
    frames(3);
    peak = meter.PeakMB();
    // What the painting state itself holds.
    auto* brush = engine.Find("Control")->GetComponent<Brush>();
    const Texture& colour = *tools->painting.picture->colour();
    held = double(colour.pixelCount() * sizeof(Rgba32) +
                  brush->lastImageColors.capacity() * sizeof(Rgba32) +
                  tools->painting.picture->snapshot().MemoryBytes() +
                  size_t(colour.width()) * colour.height() * 2 /* fill map cells */) /
           1e6;
    app.Finish();
    std::filesystem::remove_all(dir);
  }
  state.counters["peak_heap_MB"] = peak;
  state.counters["painting_state_MB"] = held;
}

void BM_PaintSession_Reference(benchmark::State& state) {
  const int W = 1024, H = 1285;
  double peak = 0;
  for (auto _ : state) {
    reference::Picture art = reference::ColouringPage(W, H);
    std::vector<Rgba32> stamp(32 * 32, Rgba32(255, 255, 255, 255));
    PeakMeter meter;
    std::vector<Rgba32> texture(size_t(W) * H, Rgba32(255, 255, 255, 255));
    reference::ReferenceBucket bucket;
    bucket.Start(art.pixels, W, H);
    bucket.Activate(texture);
    reference::ReferenceSnapshot snapshot;
    reference::ReferenceBrush brush;
    for (Vec2 p : kTaps) {
      snapshot.Save(texture);
      bucket.SetBucketColor(Rgba(p.x / 540, p.y / 960, 0.5f, 1));
      bucket.Paint(Vec2(p.x * W / 540, (960 - p.y) * H / 960), texture);
    }
    brush.Activate(texture, W, H);
    brush.SetStamp(stamp, 32, 32);
    brush.SetBrushColor(Rgba32(20, 120, 200, 255), 255);
    for (int s = 0; s < 3; ++s) {
      snapshot.Save(texture);
      for (int i = 0; i < 20; ++i) {
        brush.ColourBetween(Vec2(200.0f + i * 30, 300.0f + i * 40),
                            Vec2(230.0f + i * 30, 340.0f + i * 40));
        brush.ApplyBrush(texture);
      }
      brush.Commit();
    }
    snapshot.Restore(texture, brush.allImageColors, brush.lastImageColors, bucket.allImagesPixels);
    peak = meter.PeakMB();
  }
  state.counters["peak_heap_MB"] = peak;
}

BENCHMARK(BM_PaintSession_App)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintSession_Reference)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vel

BENCHMARK_MAIN();
