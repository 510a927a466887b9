// Texture uploads of the colouring picture (1024 x 1285): the whole texture against only the
// rectangle a brush stamp or a fill changed. The renderer's path (rows written in reverse into
// the locked streaming texture) runs beside the plain reference (flip into a staging buffer,
// then SDL_UpdateTexture).
//
// Runs on the software renderer over SDL's offscreen driver; with VELURIM_BENCH_ACCELERATED=1
// (and a display, e.g. under Xvfb) on the accelerated renderer instead.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/texture.h"
#include "platform/sdl/sdl_upload_probe.h"

namespace {

constexpr int kW = 1024, kH = 1285;

std::unique_ptr<vel::SdlUploadProbe>& Probe() {
  static std::unique_ptr<vel::SdlUploadProbe> probe;
  return probe;
}

vel::Texture& Picture() {
  static vel::Texture t = [] {
    vel::Texture tex(kW, kH);
    for (size_t i = 0; i < tex.pixelCount(); ++i)
      tex.data()[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 200, 255};
    return tex;
  }();
  return t;
}

// range(0): the side of the square (0 = the whole texture); range(1): 1 = the renderer's
// path, 0 = the reference.
void BM_Upload(benchmark::State& state) {
  auto& probe = Probe();
  if (!probe) {
    state.SkipWithError("no renderer");
    return;
  }
  const int side = static_cast<int>(state.range(0));
  const bool locked = state.range(1) == 1;
  const vel::RectInt rect = side == 0
                                ? vel::RectInt{0, 0, kW, kH}
                                : vel::RectInt{kW / 2 - side / 2, kH / 2 - side / 2, side, side};
  for (auto _ : state) {
    const bool ok =
        locked ? probe->UploadLocked(Picture(), rect) : probe->UploadStaged(Picture(), rect);
    probe->Sync();
    benchmark::DoNotOptimize(ok);
  }
  const int64_t bytes = static_cast<int64_t>(rect.w) * rect.h * 4;
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetLabel(std::string(side == 0 ? "full 1024x1285"
                                       : std::to_string(side) + "x" + std::to_string(side)) +
                 (locked ? ", locked (renderer)" : ", staged (reference)"));
}
// The floor under every figure above: the Sync alone (a 1-pixel draw and read-back), which on
// a GPU renderer waits for the pipeline.
void BM_SyncOnly(benchmark::State& state) {
  auto& probe = Probe();
  if (!probe) {
    state.SkipWithError("no renderer");
    return;
  }
  for (auto _ : state) probe->Sync();
}
BENCHMARK(BM_SyncOnly)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_Upload)->ArgsProduct({{0, 200, 64}, {1, 0}})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const char* accel = std::getenv("VELURIM_BENCH_ACCELERATED");
  const bool accelerated = accel && std::string(accel) == "1";
  Probe() = vel::SdlUploadProbe::Open(accelerated, kW, kH);
  benchmark::AddCustomContext("renderer", Probe() ? Probe()->rendererName() : "none");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Probe().reset();
  return 0;
}
