// My Studio at scale: the gallery scene's first frame, flicking through My Studio, and a save,
// each with 1000 saved pictures beside the same with none (or one, or ten) in the same run.
//
// The pictures are real saved files: a 1024 x 1285 colour layer (flat cells, like a bucket-
// filled page; about 60 kB as PNG) written under 1000 numbers with the store's keys, dated over
// 40 months (25 a month), their line art spread over the catalogue's pictures. "with
// thumbnails" has a thumbnail file and a stored date for each picture, as every save writes
// them; "old pictures" has neither, as after an update from a version without them, so each
// date is taken from its file once and each thumbnail is made from its picture the first
// time it comes near the screen.
//
//   gallery first frame   the app runs on the small UI test scene (standing for the painting
//                         screen); then the gallery scene is loaded, as after a save, and
//                         timed from the request up to the end of its first drawn frame (so
//                         one frame of the small scene is included, alike in every case); on
//                         the arts tab (the app's usual way in) and on My Studio (after a save)
//   flick                 the gallery opened on My Studio, then 20 upward flicks through the
//                         months, each followed by a sideways flick of the row in the middle
//                         of the screen, then 20 back down; every frame timed (the software
//                         renderer draws each one); the process's peak resident memory over
//                         the flick (the kernel's high-water mark, reset at its start)
//   eager reference       the plain way: per picture, the file read, decoded at full size
//                         and put in a texture, as a list that reads every picture when it is
//                         built does (times 1000 for the whole list)
//   save                  SavedPictures::Save of the colour layer as a new picture (PNG, the
//                         file, its keys, its thumbnail), as the painting screen's Yes runs it
//
// The folders are made once per run under the temp dir and removed at the end.
//
//   ./build/bench/bench_my_studio
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/render/texture.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/png_codec.h"
#include "platform/storage/prefs_store.h"
#include "platform/ui/rect_transform.h"
#include "session/pref_keys.h"
#include "store/saved_pictures.h"
#include "store/thumbnail_cache.h"
#include "studio/my_studio.h"

namespace vel {
namespace {

constexpr int kWidth = 1024, kHeight = 1285;
constexpr int kPerMonth = 25;
constexpr int kScreenW = 540, kScreenH = 960;
const char* const kLineArts[] = {"farm01cow",     "sea02octopus", "vehicle03train", "dino04tricera",
                                 "food05cupcake", "space06rover", "tale01castle",   "toys02teddy",
                                 "shapes02star",  "farm04sheep",  "sea05crab",      "dino01trex"};

// A coloured page: white, 60 cells of flat colour with white gaps between them.
const std::vector<Rgba32>& ColourLayer() {
  static const std::vector<Rgba32> pixels = [] {
    std::vector<Rgba32> px(size_t(kWidth) * kHeight, Rgba32{255, 255, 255, 255});
    std::mt19937 rng(20261224);
    const Rgba32 palette[] = {{231, 76, 60, 255},  {241, 196, 15, 255}, {46, 204, 113, 255},
                              {52, 152, 219, 255}, {155, 89, 182, 255}, {230, 126, 34, 255}};
    for (int cell = 0; cell < 60; ++cell) {
      const int x0 = int(rng() % (kWidth - 200)), y0 = int(rng() % (kHeight - 200));
      const int w = 40 + int(rng() % 160), h = 40 + int(rng() % 160);
      const Rgba32 c = palette[rng() % 6];
      for (int y = y0 + 3; y < y0 + h - 3; ++y)
        for (int x = x0 + 3; x < x0 + w - 3; ++x) px[size_t(y) * kWidth + x] = c;
    }
    return px;
  }();
  return pixels;
}

std::string BenchRoot() {
  return (std::filesystem::temp_directory_path() / "velurim-bench-studio").string();
}

// A data folder with `count` saved pictures (and their thumbnails when `thumbnails`), made
// once per run.
std::string PreparedFolder(int count, bool thumbnails, const std::string& tag = "") {
  static std::map<std::string, std::string> made;
  const std::string key =
      std::to_string(count) + (thumbnails ? "-thumbs" : "-old") + (tag.empty() ? "" : "-" + tag);
  if (auto it = made.find(key); it != made.end()) return it->second;
  const std::string dir = BenchRoot() + "/" + key;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  DataFolder folder(dir);
  // 25 pictures a month from January 2023 on, each at noon.
  auto dateOf = [](int n) {
    const int month = (n - 1) / kPerMonth;
    std::tm tm{};
    tm.tm_year = 2023 + month / 12 - 1900;
    tm.tm_mon = month % 12;
    tm.tm_mday = 1 + (n - 1) % kPerMonth;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
  };
  const std::vector<uint8_t> png = EncodePngRgba(ColourLayer(), kWidth, kHeight);
  const DecodedImage reduced = ThumbnailCache::Reduce(ColourLayer(), kWidth, kHeight);
  for (int n = 1; n <= count; ++n) {
    const std::string name = SavedPictures::FileName(n);
    std::ofstream(dir + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    const std::time_t t = dateOf(n);
    utimbuf times{t, t};
    utime((dir + "/" + name).c_str(), &times);
    if (thumbnails) {
      const std::vector<uint8_t> thumb = ThumbnailCache::EncodeFile(*folder.Stamp(name), reduced);
      std::filesystem::create_directories(dir + "/" + SavedPictures::kThumbnailFolder);
      std::ofstream(dir + "/" + SavedPictures::kThumbnailFolder + "/" + ThumbnailCache::FileName(n),
                    std::ios::binary)
          .write(reinterpret_cast<const char*>(thumb.data()), std::streamsize(thumb.size()));
    }
  }
  // The store, once the files are there: the records carry the files' stamps.
  {
    PrefsStore prefs(folder);
    prefs.SetInt("initializedApp", 1);
    prefs.SetInt("ageSelected", 1);
    if (count > 0) prefs.SetInt(prefkeys::kSavedImages, count);
    for (int n = 1; n <= count; ++n) {
      prefs.SetString(prefkeys::OriginalImageKey(n), kLineArts[n % std::size(kLineArts)]);
      // Old pictures were saved before the store kept their dates: the first listing takes
      // them from the files. New ones have the date with the file's stamp, as a save records.
      if (thumbnails) {
        const FileStamp stamp = *folder.Stamp(SavedPictures::FileName(n));
        prefs.SetString(prefkeys::SavedDateKey(n), std::to_string(dateOf(n)) + " " +
                                                       std::to_string(stamp.size) + " " +
                                                       std::to_string(stamp.modifiedNs));
      }
    }
    prefs.Save();
  }
  made[key] = dir;
  return dir;
}

// The app on the UI test scene over `dir`, headless, 540 x 960, a touch device.
bool StartApp(App& app, const std::string& dir) {
  app.context().settings.hasSettedAge = true;
  AppOptions options;
  options.headless = true;
  options.windowWidth = kScreenW;
  options.windowHeight = kScreenH;
  options.dataDir = dir;
  options.scene = "UiTest";
  options.mobile = false;
  return app.Start(options);
}

// Loads the gallery scene and steps until its first frame is drawn: the engine replaces the
// scene at the end of a frame (the old scene goes, the new one is built), and the next frame
// is the new scene's first.
bool OpenGallery(App& app) {
  Engine& engine = app.engine();
  engine.LoadScene("ChooseImage");
  for (int i = 0; i < 120 && engine.isLoadingScene(); ++i) app.Step();
  if (engine.isLoadingScene() || !engine.scene() || engine.scene()->name() != "ChooseImage")
    return false;
  app.Step();
  return true;
}

// Loads the small UI test scene and lets it run a few frames: the scene the gallery is then
// loaded from, standing for the painting screen that a save returns from.
bool LeaveGallery(App& app) {
  Engine& engine = app.engine();
  engine.LoadScene("UiTest");
  for (int i = 0; i < 120 && engine.isLoadingScene(); ++i) app.Step();
  for (int i = 0; i < 5; ++i) app.Step();
  return engine.scene() && engine.scene()->name() == "UiTest";
}

void GalleryFirstFrame(benchmark::State& state, int count, bool thumbnails, bool onStudio) {
  const std::string dir = PreparedFolder(count, thumbnails);
  App app;
  if (!StartApp(app, dir)) {
    state.SkipWithError("the app did not start");
    return;
  }
  // Once untimed: the sprites that every gallery shows are then in the sprite cache.
  app.context().settings.isReloadingGallery = onStudio;
  OpenGallery(app);
  for (int i = 0; i < 120; ++i) app.Step();
  for (auto _ : state) {
    // Untimed: the gallery that came to rest is left for the small scene.
    state.PauseTiming();
    if (!LeaveGallery(app)) {
      state.SkipWithError("the test scene did not open");
      break;
    }
    state.ResumeTiming();
    app.context().settings.isReloadingGallery = onStudio;
    if (!OpenGallery(app)) {
      state.SkipWithError("the gallery did not open");
      break;
    }
    // Untimed: the gallery comes to rest (its thumbnails loaded) before the next round.
    state.PauseTiming();
    for (int i = 0; i < 120; ++i) app.Step();
    state.ResumeTiming();
  }
  app.Finish();
}

// The peak resident memory of the process since ResetPeakMemory, in MB (VmHWM).
void ResetPeakMemory() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}
double PeakMemoryMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void Flick(benchmark::State& state, int count, bool thumbnails) {
  const std::string dir = PreparedFolder(count, thumbnails, "flick");
  double maxMs = 0, p99 = 0, peakMB = 0;
  int over50 = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Old pictures get their thumbnails during the flick: start each round without them.
    if (!thumbnails)
      for (int n = 1; n <= count; ++n)
        std::filesystem::remove(dir + "/" + SavedPictures::kThumbnailFolder + "/" +
                                ThumbnailCache::FileName(n));
    App app;
    if (!StartApp(app, dir)) {
      state.SkipWithError("the app did not start");
      return;
    }
    state.ResumeTiming();
    ResetPeakMemory();
    app.context().settings.isReloadingGallery = true;
    if (!OpenGallery(app)) {
      state.SkipWithError("the gallery did not open");
      return;
    }
    std::vector<double> times;
    Input& input = app.engine().input();
    auto step = [&](int n) {
      for (int i = 0; i < n; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        app.Step();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
      }
    };
    // Input coordinates: origin bottom-left. The list's view spans about y 200..800.
    auto drag = [&](Vec2 from, Vec2 to) {
      input.PushPointerMove(from);
      step(1);
      input.PushPointerButton(true, from);
      step(1);
      for (int i = 1; i <= 6; ++i) {
        input.PushPointerMove(from + (to - from) * (i / 6.0f));
        step(1);
      }
      input.PushPointerButton(false, to);
      step(1);
    };
    step(2);
    for (int round = 0; round < 20; ++round) {
      drag({270, 300}, {270, 760});  // up: towards older months
      step(12);
      drag({450, 500}, {90, 505});  // the middle row sideways
      step(12);
    }
    for (int round = 0; round < 20; ++round) {
      drag({270, 700}, {270, 240});
      step(12);
    }
    step(60);
    peakMB = PeakMemoryMB();
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    maxMs = sorted.back();
    p99 = sorted[sorted.size() * 99 / 100];
    over50 = int(std::count_if(times.begin(), times.end(), [](double t) { return t > 50; }));
    frames = int(times.size());
    state.PauseTiming();
    app.Finish();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["max_frame_ms"] = maxMs;
  state.counters["p99_frame_ms"] = p99;
  state.counters["frames_over_50ms"] = over50;
  state.counters["peak_rss_MB"] = peakMB;
}

void Save(benchmark::State& state, int count) {
  const std::string dir = PreparedFolder(count, true, "save");
  DataFolder folder(dir);
  PrefsStore prefs(folder);
  SavedPictures store(prefs, folder);
  store.Enumerate();  // as the gallery does before the painting screen opens
  Texture layer(kWidth, kHeight);
  layer.SetPixels32(ColourLayer());
  for (auto _ : state) {
    if (!store.Save(layer, "farm01cow", SaveTarget::NewPicture())) {
      state.SkipWithError("the save failed");
      break;
    }
  }
}

void Cleanup() {
  std::filesystem::remove_all(BenchRoot());
}

// The plain reference: what a list that reads every picture at set-up pays per picture
// (the file read, the full decode, a full-size texture), on the same files.
void EagerReference(benchmark::State& state) {
  const std::string dir = PreparedFolder(1000, true);
  DataFolder folder(dir);
  int n = 0;
  for (auto _ : state) {
    n = n % 1000 + 1;
    std::optional<std::vector<uint8_t>> bytes = folder.Read(SavedPictures::FileName(n));
    std::optional<DecodedImage> image = bytes ? DecodePng(*bytes) : std::nullopt;
    if (!image) {
      state.SkipWithError("a picture did not decode");
      break;
    }
    Texture texture(image->width, image->height);
    texture.SetPixels32(image->pixels);
    benchmark::DoNotOptimize(texture.data());
  }
}

#define VEL_FIRST_FRAME(name, count, thumbnails, onStudio)                \
  BENCHMARK_CAPTURE(GalleryFirstFrame, name, count, thumbnails, onStudio) \
      ->Unit(benchmark::kMillisecond)                                     \
      ->Iterations(20)                                                    \
      ->Repetitions(3)                                                    \
      ->ReportAggregatesOnly(true)                                        \
      ->ComputeStatistics("min", [](const std::vector<double>& v) {       \
        return *std::min_element(v.begin(), v.end());                     \
      })
VEL_FIRST_FRAME(Arts_0, 0, true, false);
VEL_FIRST_FRAME(Arts_1000, 1000, true, false);
VEL_FIRST_FRAME(Arts_1000_OldPictures, 1000, false, false);
VEL_FIRST_FRAME(Studio_0, 0, true, true);
// Three full months: the same screen as with 1000, drawn from 75 pictures.
VEL_FIRST_FRAME(Studio_75, 75, true, true);
VEL_FIRST_FRAME(Studio_1000, 1000, true, true);
VEL_FIRST_FRAME(Studio_1000_OldPictures, 1000, false, true);
BENCHMARK(EagerReference)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(Flick, 10, 10, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Flick, 1000, 1000, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Flick, 1000_OldPictures, 1000, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Save, 1, 1)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(Save, 1000, 1000)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
}  // namespace vel

int main(int argc, char** argv) {
  // Only warnings and errors: the app's info lines would bury the table.
  vel::Log::SetMinLevel(vel::LogLevel::kWarning);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vel::Cleanup();
  return 0;
}
