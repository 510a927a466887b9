// The frame's CPU work on the software renderer at a phone's size (1081 x 2401, headless, a
// fixed clock): the real gallery scrolled by drags up and down, and the real painting screen
// with brush strokes. Each frame's CPU time (this thread's, so other processes on the machine
// count less) is measured around App::Step: input, update, layout and drawing.
//
// Each case runs on two frame paths of the same renderer:
//   - Direct: what the app does (drawn straight to the window, draws that cannot show left
//     out, opaque draws with blending off; on this software renderer also only the rectangles
//     that changed since the last frame drawn again, tinted textures by the app's own blit);
//   - Plain (the reference): every frame into a frame target copied to the window, every draw
//     blended, nothing left out.
// The floor: the same app on a scene of only a camera, each frame drawn in full (a clear and a
// present of the whole window); and the same scene with partial frames, where nothing changes
// and so nothing is drawn (a present of the kept window).
//
// Counters: mean, median and 95th percentile of the frame's CPU milliseconds.
//
//   ./build/bench/bench_frame
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "app/app.h"
#include "painting/tools_control.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/render/camera.h"
#include "platform/render/render_service.h"
#include "platform/sdl/sdl_renderer.h"
#include "session/app_types.h"

namespace vel {
namespace {

constexpr int kWidth = 1081, kHeight = 2401;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

enum class Screen { kGallery, kPainting, kEmpty, kEmptyPartial };

std::vector<double> Session(Screen screen, bool plain) {
  std::vector<double> cpu_ms;
  const std::string dir = (std::filesystem::temp_directory_path() / "velurim-bench-frame").string();
  std::filesystem::remove_all(dir);
  AppOptions options;
  options.headless = true;
  options.windowWidth = kWidth;
  options.windowHeight = kHeight;
  options.dataDir = dir;
  options.mobile = false;
  options.scene = "ChooseImage";
  if (screen == Screen::kPainting) options.paint = "trelvo00";
  {
    App app;
    app.context().settings.hasSettedAge = true;
    app.context().settings.hasSeenZoomTutorial = true;
    app.context().settings.currentInterfaceType = interfaceType::complex;
    if (!app.Start(options)) return cpu_ms;
    Engine& engine = app.engine();
    const bool empty = screen == Screen::kEmpty || screen == Screen::kEmptyPartial;
    if (empty) {
      engine.RegisterScene("BenchEmpty", [](Scene& scene) {
        GameObject* o = scene.CreateRoot("Main Camera");
        o->AddComponent<Camera>()->SetBackgroundColor(Rgba{1.0f, 0.96f, 0.88f, 1});
      });
      engine.LoadScene("BenchEmpty");
    }
    auto* renderer = dynamic_cast<SdlRenderer*>(engine.services().render);
    if (!renderer) return cpu_ms;
    renderer->SetPlainFrames(plain);
    renderer->SetPartialFrames(screen != Screen::kEmpty);
    Input& input = engine.input();
    auto frames = [&](int n, bool measure = true) {
      for (int i = 0; i < n; ++i) {
        const double t0 = ThreadCpuMs();
        app.Step();
        if (measure) cpu_ms.push_back(ThreadCpuMs() - t0);
      }
    };
    // A finger put down at `from`, moved to `to` over 20 frames and lifted; `after` frames then.
    auto drag = [&](Vec2 from, Vec2 to, int after) {
      input.PushPointerMove(from);
      frames(1);
      input.PushPointerButton(true, from);
      for (int i = 1; i <= 20; ++i) {
        input.PushPointerMove(from + (to - from) * (float(i) / 20.0f));
        frames(1);
      }
      input.PushPointerButton(false, to);
      frames(after);
    };
    frames(30, false);  // the scene's start and first uploads are not the steady frame
    if (screen == Screen::kGallery) {
      // Drags over the picture rows, up then down, each followed by its fling.
      for (int round = 0; round < 6; ++round) {
        const bool up = round % 2 == 0;
        drag(Vec2(540.0f, up ? 700.0f : 1700.0f), Vec2(540.0f, up ? 1700.0f : 700.0f), 20);
      }
    } else if (screen == Screen::kPainting) {
      auto* tools = engine.Find("Control")->GetComponent<ToolsControl>();
      for (int round = 0; round < 8; ++round) {
        tools->SelectColor(round * 7 % 40, false);
        tools->OnSelectTool(4);
        drag(Vec2(200.0f + 40.0f * float(round), 800.0f),
             Vec2(900.0f - 30.0f * float(round), 1600.0f), 5);
      }
    } else {
      frames(120);
    }
    renderer->SetPlainFrames(false);
    app.Finish();
  }
  std::filesystem::remove_all(dir);
  return cpu_ms;
}

void Report(benchmark::State& state, Screen screen, bool plain) {
  std::vector<double> ms;
  for (auto _ : state) ms = Session(screen, plain);
  if (ms.empty()) {
    state.SkipWithError("the app did not start");
    return;
  }
  std::sort(ms.begin(), ms.end());
  state.counters["frames"] = double(ms.size());
  state.counters["mean_cpu_ms"] = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
  state.counters["median_cpu_ms"] = ms[ms.size() / 2];
  state.counters["p95_cpu_ms"] = ms[ms.size() * 95 / 100];
}

void BM_Frame_GalleryScroll_Direct(benchmark::State& s) {
  Report(s, Screen::kGallery, false);
}
void BM_Frame_GalleryScroll_Plain(benchmark::State& s) {
  Report(s, Screen::kGallery, true);
}
void BM_Frame_Painting_Direct(benchmark::State& s) {
  Report(s, Screen::kPainting, false);
}
void BM_Frame_Painting_Plain(benchmark::State& s) {
  Report(s, Screen::kPainting, true);
}
void BM_Frame_Floor_EmptyScene(benchmark::State& s) {
  Report(s, Screen::kEmpty, false);
}
void BM_Frame_Floor_NothingChanged(benchmark::State& s) {
  Report(s, Screen::kEmptyPartial, false);
}

#define VEL_FRAME_BENCH(fn) \
  BENCHMARK(fn)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)
VEL_FRAME_BENCH(BM_Frame_Floor_EmptyScene);
VEL_FRAME_BENCH(BM_Frame_Floor_NothingChanged);
VEL_FRAME_BENCH(BM_Frame_GalleryScroll_Plain);
VEL_FRAME_BENCH(BM_Frame_GalleryScroll_Direct);
VEL_FRAME_BENCH(BM_Frame_Painting_Plain);
VEL_FRAME_BENCH(BM_Frame_Painting_Direct);

}  // namespace
}  // namespace vel

BENCHMARK_MAIN();
