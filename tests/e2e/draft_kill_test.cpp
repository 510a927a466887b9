// The real velurim binary painting (fills and strokes, at each tool level) while it is killed
// (SIGKILL) at pseudo-random moments and started again over the same data folder: every start
// must come back, after the intro, to the painting screen on the picture as the draft holds it,
// the draft must hold every change that ended at least 2 s before the kill, and the saved
// pictures must never change.
//
// What a draft holds is told by the app's trace (VELURIM_TRACE_DRAFT): each change that ended
// is logged with the CRC-32 of the layer's pixels, and so is the layer the screen opened on.
// The test stamps each trace line with the moment it first saw it (never earlier than the
// change), decodes the draft on the disk with the app's own reader, and finds its pixels among
// the traced layers: the one it holds must be no older than the last change seen 2 s or more
// before the kill.
//
// Four folders (one per tool level) are painted and killed side by side, so that the whole
// test stays within a minute. The replay is written from the live layout at 360 x 640.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/velurim_binary.h"
#include "platform/render/texture.h"
#include "platform/storage/crc32.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/png_codec.h"
#include "platform/storage/prefs_store.h"
#include "session/pref_keys.h"
#include "session/tool_level.h"
#include "store/picture_draft.h"
#include "store/saved_pictures.h"
#include "tests/support/app_driver.h"
#include "tests/support/child_process.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback, int lo, int hi) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  const int n = std::atoi(v);
  return n >= lo && n <= hi ? n : fallback;
}

// 13 kills per level (52 in all) in the release build, 4 per level under the sanitizers (each
// frame there is several times slower); VELURIM_DRAFT_KILLS sets the kills per level for a
// longer sweep.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultKillsPerLevel = 4;
#else
constexpr int kDefaultKillsPerLevel = 13;
#endif
constexpr uint32_t kSeed = 20270102;
constexpr int kWidth = 360, kHeight = 640;
constexpr const char* kPicture = "trelvo00";
constexpr const char* kTools = "Canvas/BottomBar/ToolsMenu/Scroll View/Viewport/Content/";
constexpr const char* kColours = "Canvas/BottomBar/ColorMenu/Scroll View/Viewport/Content/";
// The kill falls this long after the painting screen's load, in milliseconds.
constexpr int kKillFromMs = 800, kKillToMs = 4500;
// The promise: a change that ended this long before the kill is in the draft.
constexpr auto kPromise = std::chrono::seconds(2);

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where the replay taps, for one level.
struct Points {
  Vec2 topLeft, right, bottom;  // the picture's corners
  Vec2 tutorialOk;              // levels with zoom
  Vec2 chooser, bucket, brush, eraser;
  std::vector<Vec2> colours;  // the always-open colour row of the simplest level
};

Points FindPoints(interfaceType level) {
  Points p;
  AppDriver::Options o;
  o.paint.currentSelectedImage = kPicture;
  o.settings.currentInterfaceType = level;
  o.scene = "Paint";
  o.width = kWidth;
  o.height = kHeight;
  AppDriver app(o);
  EXPECT_TRUE(app.ok());
  app.Frames(2);
  p.topLeft = app.ScreenPointOf("Picture/PointTopLeft");
  p.right = app.ScreenPointOf("Picture/PointRight");
  p.bottom = app.ScreenPointOf("Picture/PointBottom");
  if (level >= interfaceType::medium) {
    p.tutorialOk = app.ScreenPointOf("Canvas/ZoomTutorial/OkButton");
    app.ClickObject("Canvas/ZoomTutorial/OkButton");
    app.Seconds(0.6);
  }
  if (level == interfaceType::simplest) {
    for (int n = 0; n < 6; ++n)
      p.colours.push_back(app.ScreenPointOf(kColours + std::to_string(n)));
  } else {
    p.chooser = app.ScreenPointOf("Canvas/BottomBar/ChooseToolsButton");
    app.ClickObject("Canvas/BottomBar/ChooseToolsButton");
    app.Seconds(0.5);
    p.bucket = app.ScreenPointOf(kTools + std::to_string(static_cast<int>(Tools::PaintBucket)));
    p.brush = app.ScreenPointOf(kTools + std::to_string(static_cast<int>(Tools::Brush)));
    p.eraser = app.ScreenPointOf(kTools + std::to_string(static_cast<int>(Tools::Eraser)));
  }
  return p;
}

// The intro, the zoom tutorial's OK where there is one, then fills, strokes, erasing and colour
// changes, with pauses of 0.05 to 1.5 s between them, far longer than any run lasts.
std::string PaintingReplay(const Points& p, interfaceType level, std::mt19937& random) {
  std::ostringstream s;
  auto tap = [&s](Vec2 at) {
    s << "move " << at.x << " " << at.y << "\npress " << at.x << " " << at.y << "\nwait 1\nrelease "
      << at.x << " " << at.y << "\nwait 1\n";
  };
  std::uniform_real_distribution<float> unit(0.08f, 0.92f);
  auto onPicture = [&] {
    const float u = unit(random), v = unit(random);
    return Vec2{p.topLeft.x + (p.right.x - p.topLeft.x) * u,
                p.topLeft.y + (p.bottom.y - p.topLeft.y) * v};
  };
  auto tool = [&](Vec2 at) {
    tap(p.chooser);
    s << "wait 0.4s\n";
    tap(at);
    s << "wait 0.7s\n";
  };
  s << "wait 11s\n";  // the intro (10.5 s) and the painting screen's load
  if (level >= interfaceType::medium) {
    tap(p.tutorialOk);
    s << "wait 0.7s\n";
  }
  std::uniform_int_distribution<int> action(0, 9), pauseMs(50, 1500), moves(3, 14);
  for (int i = 0; i < 400; ++i) {
    const int a = action(random);
    if (level == interfaceType::simplest || a < 5) {
      if (level == interfaceType::simplest && a < 3)
        tap(p.colours[size_t(a) * 2 % p.colours.size()]);
      if (level != interfaceType::simplest) tool(p.bucket);
      tap(onPicture());
    } else {
      tool(a < 8 ? p.brush : p.eraser);
      Vec2 at = onPicture();
      s << "move " << at.x << " " << at.y << "\npress " << at.x << " " << at.y << "\nwait 1\n";
      for (int m = moves(random); m > 0; --m) {
        at = onPicture();
        s << "move " << at.x << " " << at.y << "\nwait 1\n";
      }
      s << "release " << at.x << " " << at.y << "\nwait 1\n";
    }
    s << "wait " << pauseMs(random) / 1000.0 << "s\n";
  }
  return s.str();
}

uint32_t PixelsCrc(const std::vector<Rgba32>& pixels) {
  return Crc32(reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * sizeof(Rgba32));
}

// One traced layer: what it was ("opened" or "change") and its CRC, with when the test saw it.
struct TraceLine {
  bool opened = false;
  uint32_t crc = 0;
  Clock::time_point seen;
};

// Reads the trace lines of `text` past the first `known` ones, stamping new ones with `now`.
void ReadTrace(const std::string& text, std::vector<TraceLine>& lines, Clock::time_point now) {
  static const std::regex line(R"(draft trace: (opened|change) \d+ crc ([0-9a-f]{8}))");
  size_t n = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it, ++n) {
    if (n < lines.size()) continue;
    lines.push_back(
        {(*it)[1] == "opened", static_cast<uint32_t>(std::stoul((*it)[2], nullptr, 16)), now});
  }
}

struct LaneResult {
  int kills = 0, runs = 0, changesTraced = 0, changesPromised = 0, draftsNewerThanPromised = 0;
  std::string failure;
};

struct Lane {
  interfaceType level;
  int32_t number;  // the saved picture the draft reopens; 0 for a new picture
  fs::path root;
  Points points;
  std::vector<std::vector<uint8_t>> pictures;  // the saved pictures' bytes, as prepared
};

// Two saved pictures and a first draft (of picture `number`, or of a new one), with the age
// of `level`: every start of the lane goes to the painting screen.
void PrepareFolder(const Lane& lane, std::vector<std::vector<uint8_t>>& pictures) {
  const fs::path data = lane.root / "data";
  fs::create_directories(data);
  DataFolder folder(data.string());
  PrefsStore prefs(folder);
  prefs.SetInt(prefkeys::kAgeSelected, RepresentativeAge(lane.level));
  ASSERT_TRUE(prefs.Save());
  SavedPictures store(prefs, folder);
  std::vector<Rgba32> layer(1024 * 1285, Rgba32{255, 255, 255, 0});
  for (int n = 1; n <= 2; ++n) {
    for (size_t i = 0; i < layer.size(); i += 97) layer[i] = Rgba32{uint8_t(40 * n), 90, 200, 255};
    std::vector<uint8_t> png = EncodePngRgba(layer, 1024, 1285);
    ASSERT_EQ(store.Save(png, kPicture, SaveTarget::NewPicture()), n);
    pictures.push_back(*folder.Read(SavedPictures::FileName(n)));
  }
  ASSERT_TRUE(
      PictureDraft(folder).Write(PictureDraft::Encode(layer, 1024, 1285, kPicture, lane.number)));
}

void RunLane(const Lane& lane, int kills, uint32_t seed, LaneResult& result) {
  auto fail = [&result](const std::string& why) {
    if (result.failure.empty()) result.failure = why;
  };
  const std::vector<std::vector<uint8_t>>& pictures = lane.pictures;
  if (pictures.size() != 2) return fail("the folder could not be prepared");
  const fs::path data = lane.root / "data";
  std::mt19937 random(seed);
  std::ofstream(lane.root / "paint.replay") << PaintingReplay(lane.points, lane.level, random);
  const std::vector<std::string> args = {VELURIM_APP_BINARY, "--headless",
                                         "--window",         "360x640",
                                         "--fixed-dt",       "0.05",
                                         "--data-dir",       data.string(),
                                         "--replay",         (lane.root / "paint.replay").string()};
  std::uniform_int_distribution<int> delayMs(kKillFromMs, kKillToMs);

  // The layer the next start must open on: the first draft's.
  std::optional<uint32_t> expectOpen;
  {
    DataFolder folder(data.string());
    std::string why;
    std::optional<DraftContents> draft = PictureDraft(folder).Read(&why);
    if (!draft) return fail("the first draft does not read: " + why);
    expectOpen = PixelsCrc(draft->image.pixels);
  }
  for (int run = 0; run < kills; ++run) {
    const std::string where = "level " + std::to_string(static_cast<int>(lane.level)) + ", run " +
                              std::to_string(run) + ": ";
    const fs::path log = lane.root / ("run" + std::to_string(run) + ".log");
    const pid_t pid = StartLogged(args, log, {"VELURIM_TRACE_DRAFT=1"});
    if (pid <= 0) return fail(where + "cannot start the app");
    ++result.runs;
    std::vector<TraceLine> trace;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    while (ReadText(log).find("scene 'Paint' loaded") == std::string::npos &&
           Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const Clock::time_point killAt = Clock::now() + std::chrono::milliseconds(delayMs(random));
    while (Clock::now() < killAt) {
      ReadTrace(ReadText(log), trace, Clock::now());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int status = 0;
    const Clock::time_point killed = Clock::now();
    if (::waitpid(pid, &status, WNOHANG) == 0) {
      ::kill(pid, SIGKILL);
      ++result.kills;
    }
    ::waitpid(pid, &status, 0);
    const std::string text = ReadText(log);
    ReadTrace(text, trace, killed);
    auto failWithLog = [&](const std::string& why) {
      fail(where + why + "\nlog of the run:\n" +
           text.substr(text.size() > 3000 ? text.size() - 3000 : 0));
    };

    // The start came back to the painting screen on the draft, after the intro.
    if (text.find("scene 'Intro' loaded") == std::string::npos ||
        text.find("draft return: opening the picture in progress") == std::string::npos)
      return failWithLog("the start did not return to the picture in progress");
    if (trace.empty() || !trace[0].opened || trace[0].crc != *expectOpen)
      return failWithLog("the painting screen did not open on the draft as it was");

    // The draft on the disk, read as the next start reads it.
    DataFolder folder(data.string());
    std::string why;
    std::optional<DraftContents> draft = PictureDraft(folder).Read(&why);
    if (!draft) return failWithLog("no usable draft after the kill: " + why);
    if (draft->lineArtName != kPicture || draft->number != lane.number)
      return failWithLog("the draft names another picture");
    const uint32_t crc = PixelsCrc(draft->image.pixels);
    int holds = -1, promised = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
      if (trace[i].crc == crc) holds = static_cast<int>(i);
      if (trace[i].seen + kPromise <= killed) promised = static_cast<int>(i);
    }
    result.changesTraced += static_cast<int>(trace.size()) - 1;
    result.changesPromised += promised;
    if (holds < 0) return failWithLog("the draft holds a layer the screen never showed");
    if (holds < promised)
      return failWithLog("the draft lost changes: it holds change " + std::to_string(holds) +
                         " of those seen 2 s before the kill, up to " + std::to_string(promised));
    if (holds > promised) ++result.draftsNewerThanPromised;
    expectOpen = crc;

    // The saved pictures are as they were.
    for (int n = 1; n <= 2; ++n) {
      std::optional<std::vector<uint8_t>> bytes = folder.Read(SavedPictures::FileName(n));
      if (!bytes || *bytes != pictures[size_t(n - 1)])
        return failWithLog("saved picture " + std::to_string(n) + " changed");
    }
  }
}

TEST(DraftKillE2E, KilledWhilePaintingItComesBackWithEveryChangeOlderThanTwoSeconds) {
  const int killsPerLevel = EnvInt("VELURIM_DRAFT_KILLS", kDefaultKillsPerLevel, 1, 10000);
  std::string templ = (fs::temp_directory_path() / "velurim-draft-kill-XXXXXX").string();
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  const fs::path root = templ;

  std::vector<Lane> lanes;
  for (int level = 0; level < 4; ++level) {
    const auto l = static_cast<interfaceType>(level);
    lanes.push_back(
        {l, level % 2 == 0 ? 1 : 0, root / ("level" + std::to_string(level)), FindPoints(l), {}});
    ASSERT_FALSE(::testing::Test::HasFailure());
  }
  // One after another: the store numbers pictures through its own counter.
  for (Lane& lane : lanes) {
    fs::create_directories(lane.root);
    PrepareFolder(lane, lane.pictures);
    ASSERT_FALSE(::testing::Test::HasFailure());
  }

  std::vector<LaneResult> results(lanes.size());
  const Clock::time_point began = Clock::now();
  {
    std::vector<std::thread> threads;
    for (size_t i = 0; i < lanes.size(); ++i)
      threads.emplace_back(RunLane, std::cref(lanes[i]), killsPerLevel,
                           kSeed + static_cast<uint32_t>(i), std::ref(results[i]));
    for (std::thread& t : threads) t.join();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  int kills = 0, runs = 0, traced = 0, promised = 0, newer = 0;
  for (const LaneResult& r : results) {
    EXPECT_TRUE(r.failure.empty()) << r.failure;
    kills += r.kills;
    runs += r.runs;
    traced += r.changesTraced;
    promised += r.changesPromised;
    newer += r.draftsNewerThanPromised;
  }
  std::printf(
      "draft kill test: %d runs at 4 levels (%d killed while painting); %d changes traced, %d "
      "of them 2 s or more before a kill, each checked against the draft (%d drafts held "
      "newer changes too); the saved pictures unchanged; %.1f s\n",
      runs, kills, traced, promised, newer, seconds);
  EXPECT_GE(kills, killsPerLevel * 4 * 3 / 4) << "most runs should be killed while painting";
  EXPECT_GT(promised, 0) << "no change was old enough at a kill: the replay no longer paints";
  std::error_code ec;
  if (!::testing::Test::HasFailure()) fs::remove_all(root, ec);
}

}  // namespace
}  // namespace vel
