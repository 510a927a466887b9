// The draft's cost on the frame: the real Paint scene, headless at 540 x 960 on a fixed clock
// at the complex level, plays a painting session (twelve bucket fills in turn with brush and
// eraser strokes, each followed by a pause long enough for the draft to be written) with the
// draft keeper on, against the same session with it off. Each frame's wall time is measured
// around App::Step; the counters are the longest frame, the 99th percentile and the mean, and
// how many drafts were written.
//
// BM_DraftWrite_OnTheFrame is the reference: what one draft costs when it is encoded and
// written within the frame (as the browser build, which has no threads, does): PictureDraft's
// encode and the atomic, durable write of the same layer on the calling thread.
//
//   ./build/bench/bench_draft_frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <vector>

#include "app/app.h"
#include "painting/tools_control.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "store/draft_keeper.h"
#include "store/picture_draft.h"

namespace vel {
namespace {

using WallClock = std::chrono::steady_clock;

struct Session {
  std::vector<double> frameMs;
  uint64_t drafts = 0;
};

Session PaintSession(bool drafts) {
  Session result;
  const std::string dir = (std::filesystem::temp_directory_path() / "velurim-bench-draft").string();
  std::filesystem::remove_all(dir);
  AppOptions options;
  options.headless = true;
  options.windowWidth = 540;
  options.windowHeight = 960;
  options.dataDir = dir;
  options.scene = "Paint";
  options.mobile = false;
  {
    App app;
    app.context().settings.currentInterfaceType = interfaceType::complex;
    app.context().settings.hasSeenZoomTutorial = true;
    app.context().paint = PaintRequest::NewPicture("trelvo00");
    if (!app.Start(options)) return result;
    Engine& engine = app.engine();
    Input& input = engine.input();
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        const WallClock::time_point t0 = WallClock::now();
        app.Step();
        result.frameMs.push_back(
            std::chrono::duration<double, std::milli>(WallClock::now() - t0).count());
      }
    };
    frames(3);
    result.frameMs.clear();  // the scene's start is not painting
    DraftKeeper* keeper = engine.FirstActive<DraftKeeper>();
    if (keeper) keeper->enabledForTesting = drafts;
    auto* tools = engine.Find("Control")->GetComponent<ToolsControl>();
    for (int round = 0; round < 12; ++round) {
      tools->OnSelectTool(1);
      const Vec2 tap(150.0f + 20.0f * float(round % 6), 300.0f + 40.0f * float(round % 7));
      input.PushPointerMove(tap);
      frames(1);
      input.PushPointerButton(true, tap);
      frames(1);
      input.PushPointerButton(false, tap);
      frames(1);
      tools->SelectColor(round * 7 % 40, false);
      tools->OnSelectTool(round % 3 == 2 ? 0 : 4);
      const Vec2 from(120.0f + 10.0f * float(round), 300.0f),
          to(420.0f, 650.0f - 10.0f * float(round));
      input.PushPointerMove(from);
      frames(1);
      input.PushPointerButton(true, from);
      for (int i = 1; i <= 20; ++i) {
        input.PushPointerMove(from + (to - from) * (float(i) / 20.0f));
        frames(1);
      }
      input.PushPointerButton(false, to);
      frames(45);  // the child looks: the draft is written meanwhile (0.5 s after the change)
    }
    if (keeper) result.drafts = keeper->draftsWritten;
    app.Finish();
  }
  std::filesystem::remove_all(dir);
  return result;
}

void Report(benchmark::State& state, bool drafts) {
  Session s;
  for (auto _ : state) s = PaintSession(drafts);
  if (s.frameMs.empty()) {
    state.SkipWithError("the app did not start");
    return;
  }
  std::vector<double> sorted = s.frameMs;
  std::sort(sorted.begin(), sorted.end());
  state.counters["frames"] = double(sorted.size());
  state.counters["longest_frame_ms"] = sorted.back();
  state.counters["p99_frame_ms"] = sorted[sorted.size() * 99 / 100];
  state.counters["mean_frame_ms"] =
      std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(sorted.size());
  state.counters["drafts"] = double(s.drafts);
}

void BM_PaintSession_WithDrafts(benchmark::State& state) {
  Report(state, true);
}

void BM_PaintSession_WithoutDrafts(benchmark::State& state) {
  Report(state, false);
}

void BM_DraftWrite_OnTheFrame(benchmark::State& state) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / "velurim-bench-draft-write").string();
  std::filesystem::create_directories(dir);
  DataFolder folder(dir);
  // A coloured page: flat regions with a few strokes' worth of noise.
  const int w = 1024, h = 1285;
  std::vector<Rgba32> layer(size_t(w) * h, Rgba32{255, 255, 255, 0});
  for (size_t i = 0; i < layer.size(); ++i) {
    const size_t region = (i % size_t(w)) / 128 + (i / size_t(w)) / 160 * 8;
    if (region % 3 != 0) layer[i] = Rgba32{uint8_t(region * 37), uint8_t(region * 91), 140, 255};
  }
  for (auto _ : state) {
    std::vector<uint8_t> png = PictureDraft::Encode(layer, w, h, "trelvo00", 0);
    benchmark::DoNotOptimize(PictureDraft(folder).Write(png));
  }
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_PaintSession_WithoutDrafts)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintSession_WithDrafts)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DraftWrite_OnTheFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vel

BENCHMARK_MAIN();
