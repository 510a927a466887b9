// Peak memory of a ten-picture session in the whole app, against what the screens show.
//
// The app runs headless as the tests run it (SDL's offscreen video, the software renderer, a
// fixed 60 Hz clock) at a phone's size (1081 x 2401 by default), complex level. Starting on the
// gallery, it opens ten different pictures in turn through the gallery's own handler, fills
// three regions, draws one brush stroke, undoes it, and goes back through the Back question
// without saving. Reported:
//   - peak RSS (the kernel's high-water mark, reset at the session's start) and the peak of the
//     C heap in use (malloc's own count, sampled every frame), for the whole session;
//   - the RSS and the heap in use back on the gallery after each picture: flat when nothing of
//     a closed painting screen stays held;
//   - the floor: the sum of the images shown (every texture the renderer holds for the screen,
//     4 bytes a pixel, plus the window's own pixels), at its largest; beside it the software
//     renderer's kept stretched copies (on the painting screen, and left on the gallery after
//     each picture: they go with the scene that drew them);
//   - a plain reference in the same run, after the session: for each picture in turn, what a
//     program that shows and paints it must hold, in plain arrays (the line art and the colour
//     layer decoded, the brush's and the undo's copies, a fill map, a window-sized frame), given
//     back before the next: no engine, no interface, no cache.
//
//   ./build/bench/bench_session_memory [--pictures N] [--width W --height H]
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "gallery/choose_image.h"
#include "painting/tools_control.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/render/sprite_library.h"
#include "platform/render/texture.h"
#include "platform/storage/png_codec.h"
#include "session/settings.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

constexpr double kMB = 1e6;

// The kernel's resident set now and its high-water mark, in bytes (0 where unknown).
size_t StatusBytes(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(key);
  while (std::getline(in, line)) {
    if (line.compare(0, n, key) == 0)
      return std::strtoull(line.c_str() + n + 1, nullptr, 10) * 1024;
  }
  return 0;
}
size_t Rss() {
  return StatusBytes("VmRSS");
}
size_t PeakRss() {
  return StatusBytes("VmHWM");
}
// Resets the high-water mark to the current resident set (Linux: "5" into clear_refs).
void ResetPeakRss() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}
size_t HeapInUse() {
  const struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
}

struct Meter {
  size_t peakHeap = 0;
  void Sample() { peakHeap = std::max(peakHeap, HeapInUse()); }
};

std::string SceneName(AppDriver& app) {
  return app.engine().scene() ? app.engine().scene()->name() : "";
}

// The gallery's picture entries in order: children of a row's "Content" that carry a thumbnail.
std::vector<GameObject*> PictureEntries(Scene& scene) {
  std::vector<GameObject*> out;
  scene.ForEachObject([&](GameObject* o) {
    GameObject* parent = o->parent();
    if (!parent || parent->name() != "Content" || !o->Find("Frame/Thumb")) return;
    out.push_back(o);
  });
  return out;
}

// Steps frames, sampling the heap after each.
void Frames(AppDriver& app, Meter& m, int n) {
  for (int i = 0; i < n; ++i) {
    app.Frames(1);
    m.Sample();
  }
}

size_t ShownBytes(AppDriver& app);

bool OpenAndPaint(AppDriver& app, Meter& m, GameObject* entry, size_t* floor, size_t* scaled) {
  ChooseImage* chooser = nullptr;
  app.scene().ForEachObject([&](GameObject* o) {
    if (!chooser) chooser = o->GetComponent<ChooseImage>();
  });
  if (!chooser) return false;
  chooser->OnPressImage(entry);
  for (int i = 0; i < 300 && SceneName(app) != "Paint"; ++i) Frames(app, m, 1);
  if (SceneName(app) != "Paint") return false;
  Frames(app, m, 40);
  const Vec2 a = app.ScreenPointOf("Picture/PointTopLeft");
  const Vec2 b = app.ScreenPointOf("Picture/PointRight");
  const Vec2 c = app.ScreenPointOf("Picture/PointBottom");
  auto at = [&](float u, float v) { return Vec2{a.x + (b.x - a.x) * u, a.y + (c.y - a.y) * v}; };
  for (Vec2 p : {at(0.1f, 0.08f), at(0.5f, 0.5f), at(0.3f, 0.8f)}) {
    app.Click(p);
    Frames(app, m, 3);
  }
  if (auto* tools = app.Get<ToolsControl>("Control")) tools->OnSelectTool(4);  // the brush
  Frames(app, m, 2);
  app.Drag(at(0.2f, 0.3f), at(0.7f, 0.6f), 20);
  Frames(app, m, 3);
  if (auto* tools = app.Get<ToolsControl>("Control")) tools->OnPressUndo();
  Frames(app, m, 3);
  *floor = std::max(*floor, ShownBytes(app));
  *scaled = std::max(*scaled, app.app().platform().ScaledCopyBytes());
  app.PressKey(Key::kBack);
  Frames(app, m, 30);
  app.ClickObject("DialogCanvas/AlertModal/Panel/NoButton");
  for (int i = 0; i < 300 && SceneName(app) != "ChooseImage"; ++i) Frames(app, m, 1);
  Frames(app, m, 30);
  return SceneName(app) == "ChooseImage";
}

// The sum of the images the renderer holds for the screen now, and the window's pixels.
size_t ShownBytes(AppDriver& app) {
  int w = 0, h = 0;
  app.app().platform().ScreenSize(&w, &h);
  return app.app().platform().TextureBytes() + static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

struct Session {
  size_t peakRss = 0, peakHeap = 0, floor = 0, scaledOnPaint = 0;
  std::vector<size_t> rssAfter, heapAfter, cachedAfter, texturesAfter, scaledAfter;
  std::vector<std::string> pictures;
  std::string assetsRoot;  // the app's sprites' folder, for the reference to read the same files
};

Session RunApp(int pictures, int width, int height) {
  Session s;
  ResetPeakRss();
  Meter m;
  m.Sample();
  {
    AppDriver::Options o;
    o.scene = "ChooseImage";
    o.width = width;
    o.height = height;
    o.mobile = true;
    // A new process whose child has chosen an age and seen the zoom tutorial, complex level.
    o.settings.hasSettedAge = true;
    o.settings.hasSeenZoomTutorial = true;
    o.settings.currentInterfaceType = interfaceType::complex;
    AppDriver app(o);
    if (!app.ok()) return s;
    Frames(app, m, 30);
    s.floor = ShownBytes(app);
    std::vector<std::string> names;
    for (GameObject* e : PictureEntries(app.scene())) names.push_back(e->name());
    for (int i = 0; i < pictures && i < static_cast<int>(names.size()); ++i) {
      // Entries are made again with each gallery: find the picture afresh.
      GameObject* entry = nullptr;
      for (GameObject* e : PictureEntries(app.scene()))
        if (e->name() == names[static_cast<size_t>(i)]) entry = e;
      if (!entry) break;
      const bool ok = OpenAndPaint(app, m, entry, &s.floor, &s.scaledOnPaint);
      if (!ok) {
        std::fprintf(stderr, "picture %s: did not open and come back\n", names[size_t(i)].c_str());
        break;
      }
      s.pictures.push_back(names[static_cast<size_t>(i)]);
      s.rssAfter.push_back(Rss());
      s.heapAfter.push_back(HeapInUse());
      s.cachedAfter.push_back(SpritesOf(app.engine()).CachedPixelBytes());
      s.texturesAfter.push_back(app.app().platform().TextureBytes());
      s.scaledAfter.push_back(app.app().platform().ScaledCopyBytes());
    }
    s.peakRss = PeakRss();
    s.peakHeap = m.peakHeap;
    s.assetsRoot = SpritesOf(app.engine()).assetsRoot();
  }
  return s;
}

// The plain reference: for each picture in turn, what a program that shows it and paints on it
// must hold, in plain arrays: the line art and the colour layer decoded, the brush's and the
// undo's copies of the layer, a fill map (a byte a pixel) and a frame of the window's size;
// given back before the next picture.
Session RunReference(const std::vector<std::string>& pictures, const std::string& assetsRoot,
                     int width, int height) {
  Session s;
  malloc_trim(0);
  ResetPeakRss();
  Meter m;
  m.Sample();
  const SpriteLibrary lib(assetsRoot);
  for (const std::string& name : pictures) {
    std::optional<DecodedImage> lines = lib.DecodeUncached(name + "lineArt");
    std::optional<DecodedImage> colour = lib.DecodeUncached("Trelvo00");
    if (!lines || !colour) break;
    std::vector<Rgba32> brush(colour->pixels), snapshot(colour->pixels);
    std::vector<uint8_t> fill(lines->pixels.size());
    for (size_t i = 0; i < fill.size(); ++i) fill[i] = lines->pixels[i].a > 0;
    std::vector<Rgba32> frame(static_cast<size_t>(width) * static_cast<size_t>(height));
    m.Sample();
    benchmark::DoNotOptimize(frame.data());
    benchmark::DoNotOptimize(fill.data());
    s.pictures.push_back(name);
  }
  s.peakRss = PeakRss();
  s.peakHeap = m.peakHeap;
  return s;
}

}  // namespace
}  // namespace vel

int main(int argc, char** argv) {
  int pictures = 10, width = 1081, height = 2401;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i];
    const int v = std::atoi(argv[i + 1]);
    if (k == "--pictures") pictures = v;
    if (k == "--width") width = v;
    if (k == "--height") height = v;
  }
  using namespace vel;
  const Session s = RunApp(pictures, width, height);
  if (s.pictures.empty()) {
    std::fprintf(stderr, "the session did not run\n");
    return 1;
  }
  std::printf("app session, %zu pictures at %d x %d\n", s.pictures.size(), width, height);
  std::printf("  %-4s %-16s %10s %10s %14s %14s %12s\n", "#", "picture", "RSS after", "heap after",
              "sprite pixels", "renderer's", "stretched");
  for (size_t i = 0; i < s.pictures.size(); ++i)
    std::printf("  %-4zu %-16s %7.1f MB %7.1f MB %11.1f MB %11.1f MB %9.1f MB\n", i + 1,
                s.pictures[i].c_str(), s.rssAfter[i] / kMB, s.heapAfter[i] / kMB,
                s.cachedAfter[i] / kMB, s.texturesAfter[i] / kMB, s.scaledAfter[i] / kMB);
  std::printf(
      "  peak RSS %.1f MB, peak heap %.1f MB, floor (images shown) %.1f MB, stretched "
      "copies on the painting screen up to %.1f MB\n",
      s.peakRss / kMB, s.peakHeap / kMB, s.floor / kMB, s.scaledOnPaint / kMB);
  const Session r = RunReference(s.pictures, s.assetsRoot, width, height);
  std::printf(
      "reference, plain arrays, same process after the session: peak RSS %.1f MB, peak "
      "heap %.1f MB\n",
      r.peakRss / kMB, r.peakHeap / kMB);
  return 0;
}
