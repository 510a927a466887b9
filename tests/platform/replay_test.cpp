/*
 * Checks the line-based input scripts from four sides: parsing text, loading a file, playing steps
 * into an engine, and recording events back to text. Parse and load tests read the returned script
 * together with what a LogCapture, alive during the call, has seen. The player is attached to the
 * engine as a system, and each engine.Step() runs its steps up to the next wait. The recorder test
 * closes the loop by parsing its own output. Scripts count y down from the top and the engine
 * counts it up, so on a screen 200 high both directions use 199 - y.
 */
#include "platform/engine/replay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace vel {
namespace {

TEST(ReplayTest, ParsesEveryStepAndReportsBadLinesWithTheirNumbers) {
  LogCapture log;
  const ReplayScript s = ParseReplay(
      "# a comment line\n"
      "press 10 20   # trailing comment\n"
      "move 11.5 21\n"
      "release 12 22\n"
      "touch down 0 1 2\n"
      "touch move 0 3 4\n"
      "touch up 0 5 6\n"
      "key down back\n"
      "key up k\n"
      "scroll -2\n"
      "wait 3\n"
      "wait 1.5s\n"
      "jump 1 2\n"              // 13: unknown
      "press 10\n"              // 14: missing Y
      "touch sideways 0 1 1\n"  // 15: bad phase
      "key down enter\n"        // 16: unknown key
      "wait -1\n"               // 17: negative
      "move nan 4\n"            // 18: not a number
      "\n"
      "screenshot out.png\n"
      "quit\n");
  ASSERT_EQ(s.errors.size(), 6u);
  EXPECT_EQ(s.errors[0].rfind("line 13:", 0), 0u) << s.errors[0];
  EXPECT_EQ(s.errors[1].rfind("line 14:", 0), 0u) << s.errors[1];
  EXPECT_EQ(s.errors[5].rfind("line 18:", 0), 0u) << s.errors[5];
  EXPECT_EQ(log.Count(LogLevel::kError), 6);

  using K = InputEvent::Kind;
  ASSERT_EQ(s.steps.size(), 13u);
  EXPECT_EQ(s.steps[0].event.kind, K::kPointerDown);
  EXPECT_EQ(s.steps[0].event.pos, Vec2(10, 20));
  EXPECT_EQ(s.steps[0].line, 2);
  EXPECT_EQ(s.steps[1].event.pos, Vec2(11.5f, 21));
  EXPECT_EQ(s.steps[5].event.kind, K::kTouchUp);
  EXPECT_EQ(s.steps[6].event.key, Key::kBack);
  EXPECT_EQ(s.steps[7].event.kind, K::kKeyUp);
  EXPECT_EQ(s.steps[7].event.key, Key::kK);
  EXPECT_FLOAT_EQ(s.steps[8].event.scroll, -2);
  EXPECT_EQ(s.steps[9].kind, ReplayStep::Kind::kWaitFrames);
  EXPECT_EQ(s.steps[9].frames, 3);
  EXPECT_EQ(s.steps[10].kind, ReplayStep::Kind::kWaitSeconds);
  EXPECT_DOUBLE_EQ(s.steps[10].seconds, 1.5);
  EXPECT_EQ(s.steps[11].file, "out.png");
  EXPECT_EQ(s.steps[12].kind, ReplayStep::Kind::kQuit);
}

TEST(ReplayTest, ErrorsShowTheScriptsBytesEscaped) {
  LogCapture log;
  // ESC [2J clears a terminal and \x07 rings its bell, so an error that echoed them raw would act
  // on the console that shows it. The message must spell them out as visible text instead.
  const ReplayScript s = ParseReplay("jump\x1b[2J\x07 1\n");
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_EQ(s.errors[0].find('\x1b'), std::string::npos) << s.errors[0];
  EXPECT_EQ(s.errors[0].find('\x07'), std::string::npos) << s.errors[0];
  EXPECT_NE(s.errors[0].find("\\x1b[2J\\x07"), std::string::npos) << s.errors[0];
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].second.find('\x1b'), std::string::npos);
}

TEST(ReplayTest, FilesOverTheCapAndEndlessDevicesAreRefusedUnread) {
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/velurim-replay-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  const std::string line = "wait 1\n";
  // Writes a file of exactly the given size: as many whole 7-byte "wait 1" lines as fit, then up
  // to six newlines. The padding lines are blank and add no steps, so the step count is the size
  // divided by 7, rounded down. The stream closes when the lambda returns, before the loader opens
  // the file.
  auto writeOfSize = [&](const std::string& name, size_t bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    std::string text;
    while (text.size() + line.size() <= bytes) text += line;
    text.append(bytes - text.size(), '\n');
    out << text;
    return (dir / name).string();
  };
  {
    LogCapture log;
    std::optional<ReplayScript> atCap = LoadReplayFile(writeOfSize("cap.replay", kMaxReplayBytes));
    ASSERT_TRUE(atCap);
    EXPECT_EQ(atCap->steps.size(), kMaxReplayBytes / line.size());
  }
  // One byte over the cap tests the exact boundary, while /dev/zero never reaches an end of file,
  // so a loader that read until the end would not return.
  for (const std::string& path :
       {writeOfSize("over.replay", kMaxReplayBytes + 1), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_FALSE(LoadReplayFile(path));
    EXPECT_EQ(log.CountContaining("refused"), 1);
  }
  // A FIFO that nobody writes to is refused at once (an open of it would otherwise wait
  // forever for a writer).
  const std::string fifo = (dir / "fifo.replay").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    LogCapture log;
    EXPECT_FALSE(LoadReplayFile(fifo));
    EXPECT_EQ(log.CountContaining("a pipe with no writer"), 1);
  }
  std::filesystem::remove_all(dir);
}

class ReplayPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The height of 200 is what the expected flipped positions are worked out from: script y 0
    // becomes 199 and script y 199 becomes 0.
    engine.input().SetScreenSize(100, 200);
    engine.RegisterScene("s", [](Scene& s) { s.CreateRoot("root"); });
    engine.LoadScene("s");
  }
  Engine engine;
};

// Waits count from the frame that reaches them: the press is in frame 1, wait 2 puts the move in
// frame 3, 0.05 s * 60 = 3 frames puts the release and the key in frame 6, and wait 1 puts the
// quit in frame 7.
TEST_F(ReplayPlayerTest, FeedsInputBetweenFramesAndFlipsY) {
  ReplayPlayer player(
      ParseReplay("press 10 0\nwait 2\nmove 20 199\nwait 0.05s\n"
                  "release 20 199\nkey down k\nwait 1\nquit\n"));
  engine.AddSystem(&player);
  engine.Step();  // frame 1: the press, at the top edge
  EXPECT_TRUE(engine.input().GetMouseButtonDown());
  EXPECT_EQ(engine.input().mousePosition(), Vec2(10, 199));
  engine.Step();  // frame 2: still waiting
  EXPECT_TRUE(engine.input().GetMouseButton());
  EXPECT_EQ(engine.input().mousePosition(), Vec2(10, 199));
  engine.Step();  // frame 3: the move, at the bottom edge
  EXPECT_EQ(engine.input().mousePosition(), Vec2(20, 0));
  EXPECT_FALSE(engine.input().GetMouseButtonUp());
  engine.Step();  // 0.05 s is three frames at 60 Hz
  engine.Step();
  EXPECT_FALSE(engine.input().GetMouseButtonUp());
  engine.Step();
  EXPECT_TRUE(engine.input().GetMouseButtonUp());
  EXPECT_TRUE(engine.input().GetKeyDown(Key::kK));
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_FALSE(player.finished());
  engine.Step();
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_TRUE(player.finished());
  // The player is a local and the engine belongs to the fixture, which outlives it, so it is
  // detached before it goes out of scope.
  engine.RemoveSystem(&player);
}

// The engine knows no renderer: a screenshot step goes through the writer the app gives, and one
// that fails (or has no writer) is logged with its line and not counted as written.
TEST_F(ReplayPlayerTest, ScreenshotStepsGoThroughTheGivenWriter) {
  std::vector<std::string> asked;
  ReplayPlayer player(ParseReplay("screenshot a.png\nscreenshot b.png\n"),
                      [&](const std::string& path) {
                        asked.push_back(path);
                        return path == "a.png";
                      });
  ReplayPlayer without_writer(ParseReplay("screenshot c.png\n"));
  engine.AddSystem(&player);
  engine.AddSystem(&without_writer);
  LogCapture log;
  // No wait separates the two screenshot steps, so a single frame runs both, and the failure of
  // b.png is seen in the same step.
  engine.Step();
  EXPECT_EQ(asked, (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_EQ(player.screenshots(), std::vector<std::string>{"a.png"});
  EXPECT_TRUE(without_writer.screenshots().empty());
  EXPECT_EQ(log.CountContaining("line 2: screenshot to 'b.png' failed"), 1);
  EXPECT_EQ(log.CountContaining("line 1: screenshot to 'c.png' failed"), 1);
  engine.RemoveSystem(&without_writer);
  engine.RemoveSystem(&player);
}

TEST_F(ReplayPlayerTest, RecorderWritesWhatThePlayerReads) {
  // The process id keeps test processes running at the same time from sharing one file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("velurim_record_" + std::to_string(::getpid())))
          .string();
  {
    ReplayRecorder rec(path);
    ASSERT_TRUE(rec.ok());
    using K = InputEvent::Kind;
    // The first frame number is only the starting point: no wait is written for it, and the move
    // to frame 4 gives 4 - 1 = 3 frames.
    rec.BeginFrame(1);
    rec.BeginFrame(4);
    // The second argument is the screen height used for the flip: y 199 is written as 0, the next
    // event's 150 as 49, and the touch's 2 as 197.
    rec.Record({K::kPointerDown, {10, 199}}, 200);
    rec.Record({K::kPointerMove, {12.5f, 150}}, 200);
    rec.BeginFrame(6);
    InputEvent touch{K::kTouchDown, {1, 2}, 3};
    rec.Record(touch, 200);
    InputEvent key;
    key.kind = K::kKeyUp;
    key.key = Key::kBack;
    rec.Record(key, 200);
    // No event follows this frame, yet its wait 3 is in the file, so the replay lasts as long as
    // the recording. The recorder is destroyed at the end of this block, before the file is read,
    // and the text ends with a quit that the test never asked for.
    rec.BeginFrame(9);
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(path);
  EXPECT_EQ(text.str(),
            "# velurim input recording: screen pixels from the top-left corner\n"
            "wait 3\n"
            "press 10 0\n"
            "move 12.50 49\n"
            "wait 2\n"
            "touch down 3 1 197\n"
            "key up back\n"
            "wait 3\n"
            "quit\n");
  const ReplayScript again = ParseReplay(text.str());
  EXPECT_TRUE(again.errors.empty());
  // Three waits, four input events and the quit make eight; the heading is a comment and adds
  // none.
  EXPECT_EQ(again.steps.size(), 8u);
}

}  // namespace
}  // namespace vel
