// The real velurim binary saving picture after picture while it is killed (SIGKILL) at
// pseudo-random moments and started again over the same data folder: after every kill the
// app's own store, opened afresh, must list every picture the app reported saved, each must
// decode, and no number may be reported twice.
//
// The replay is written from the live layout (the Yes button and the first gallery card as the
// app places them at 360 x 640, a small phone, where a frame is cheap), so the test follows the
// screens wherever they put them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/velurim_binary.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/prefs_store.h"
#include "session/pref_keys.h"
#include "store/saved_pictures.h"
#include "tests/support/app_driver.h"
#include "tests/support/child_process.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// 30 kills within 1.5 s of the painting screen's start by default; a longer sweep for a
// measurement: VELURIM_SAVE_KILLS=250 VELURIM_SAVE_KILL_MAX_MS=9000.
int EnvInt(const char* name, int fallback, int lo, int hi) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  const int n = std::atoi(v);
  return n >= lo && n <= hi ? n : fallback;
}
constexpr uint32_t kSeed = 20261225;
constexpr int kWidth = 360, kHeight = 640;
constexpr const char* kPicture = "first01ball";  // the first card of the free row
constexpr const char* kCard =
    "Canvas/ArtsMenu/Packages/Free/Scroll View/Viewport/Content/first01ball";
constexpr const char* kYes = "DialogCanvas/AlertModal/Panel/YesButton";

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The screen points of the Back question's Yes and of the first card of the gallery.
struct Points {
  Vec2 yes, card;
};

Points FindPoints() {
  Points points;
  {
    AppDriver::Options o;
    o.paint.currentSelectedImage = kPicture;
    o.scene = "Paint";
    o.width = kWidth;
    o.height = kHeight;
    AppDriver app(o);
    EXPECT_TRUE(app.ok());
    app.PressKey(Key::kBack);
    app.Frames(30);
    points.yes = app.ScreenPointOf(kYes);
  }
  {
    AppDriver::Options o;
    o.settings.hasSettedAge = true;
    o.scene = "ChooseImage";
    o.width = kWidth;
    o.height = kHeight;
    AppDriver app(o);
    EXPECT_TRUE(app.ok());
    app.Frames(2);
    points.card = app.ScreenPointOf(std::string(kCard) + "/Frame");
  }
  return points;
}

// Back, Yes, the gallery, Back to the pictures, the first card: a new picture saved each round.
// Yes and the card are tapped once their screen's first 0.3 s are over (presses before reach
// nothing).
std::string SaveLoopReplay(const Points& p, int rounds) {
  auto tap = [](Vec2 at) {
    std::ostringstream s;
    s << "move " << at.x << " " << at.y << "\npress " << at.x << " " << at.y << "\nwait 1\nrelease "
      << at.x << " " << at.y << "\n";
    return s.str();
  };
  std::string one = "wait 0.35s\nkey down back\nwait 1\nkey up back\nwait 8\n" + tap(p.yes) +
                    "wait 0.4s\nkey down back\nwait 1\nkey up back\nwait 0.35s\n" + tap(p.card) +
                    "wait 4\n";
  std::string all;
  for (int i = 0; i < rounds; ++i) all += one;
  return all;
}

// Opens the folder as the next start would and checks that every picture in `reported` (number
// -> the run that reported it) is listed, and that those reported in run `decodeRun` (all of
// them for -1) load and decode as pictures of the line art saved.
void CheckPictures(const fs::path& data, const std::map<int32_t, int>& reported, int decodeRun) {
  DataFolder folder(data.string());
  PrefsStore prefs(folder);
  SavedPictures store(prefs, folder);
  std::set<int32_t> listed;
  for (const SavedPictureEntry& e : store.Enumerate()) listed.insert(e.number);
  for (const auto& [n, when] : reported) {
    EXPECT_TRUE(listed.count(n)) << "picture " << n << " (saved in run " << when << ") is lost";
    if (decodeRun != -1 && when != decodeRun) continue;
    std::optional<LoadedPicture> picture = store.Load(n);
    ASSERT_TRUE(picture) << "picture " << n << " does not decode";
    EXPECT_EQ(picture->lineArtName, kPicture);
  }
}

TEST(SaveKillE2E, KilledAtRandomMomentsItNeverLosesOrRenumbersAReportedPicture) {
  const Points points = FindPoints();
  ASSERT_FALSE(::testing::Test::HasFailure());

  std::string templ = (fs::temp_directory_path() / "velurim-kill-XXXXXX").string();
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  const fs::path root = templ;
  const fs::path data = root / "data";
  fs::create_directories(data);
  {
    // An age is known, so the gallery opens without its age menu.
    DataFolder folder(data.string());
    PrefsStore prefs(folder);
    prefs.SetInt(prefkeys::kAgeSelected, 12);
    ASSERT_TRUE(prefs.Save());
  }
  std::ofstream(root / "save.replay") << SaveLoopReplay(points, 400);

  const std::vector<std::string> args = {
      VELURIM_APP_BINARY, "--headless", "--window", "360x640",  "--data-dir",
      data.string(),      "--paint",    kPicture,   "--replay", (root / "save.replay").string()};
  std::mt19937 random(kSeed);
  const int kills = EnvInt("VELURIM_SAVE_KILLS", 30, 1, 100000);
  std::uniform_int_distribution<int> delayMs(0,
                                             EnvInt("VELURIM_SAVE_KILL_MAX_MS", 1500, 1, 600000));
  const std::regex savedLine(R"(saved pictures: saved new picture (\d+) )");

  std::map<int32_t, int> reportedIn;  // number -> the run that reported it
  int repeats = 0, killedRunning = 0;
  const Clock::time_point began = Clock::now();
  for (int run = 0; run < kills; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const fs::path log = root / ("run" + std::to_string(run) + ".log");
    const pid_t pid = StartLogged(args, log);
    ASSERT_GT(pid, 0);
    // The moment is counted from the painting screen's first load, so that the kills fall on
    // the saving rounds rather than on the start-up.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    while (ReadText(log).find("scene 'Paint' loaded") == std::string::npos &&
           Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == 0) {
      ::kill(pid, SIGKILL);
      ++killedRunning;
    }
    ::waitpid(pid, &status, 0);

    const std::string text = ReadText(log);
    for (std::sregex_iterator it(text.begin(), text.end(), savedLine), end; it != end; ++it) {
      const int32_t n = std::stoi((*it)[1]);
      if (!reportedIn.emplace(n, run).second) {
        ++repeats;
        ADD_FAILURE() << "picture " << n << " reported in run " << reportedIn[n]
                      << " was issued again in run " << run;
      }
    }

    // The app's own reader, as the next start would open the folder: every picture reported
    // so far is listed; those of this run (and at the end all of them) decode.
    CheckPictures(data, reportedIn, run == kills - 1 ? -1 : run);
    if (::testing::Test::HasFailure()) {
      std::cerr << "log of the failed run:\n"
                << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
      break;
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  std::printf(
      "save kill test: %d runs (%d killed while running), %zu pictures reported saved, "
      "all listed and decoding; %d numbers issued twice; %.1f s\n",
      kills, killedRunning, reportedIn.size(), repeats, seconds);
  RecordProperty("reported", static_cast<int>(reportedIn.size()));
  EXPECT_GT(reportedIn.size(), 0u) << "no save was reported: the replay no longer saves";
  std::error_code ec;
  if (!::testing::Test::HasFailure()) fs::remove_all(root, ec);
}

}  // namespace
}  // namespace vel
