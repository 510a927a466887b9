// Scripted input: a small text format that a test, a bug report or `velurim --record` writes
// and `velurim --replay` plays back, one frame at a time.
//
// One step a line; '#' starts a comment; blank lines are ignored. Coordinates are screen pixels
// with the origin at the TOP-left corner and y down, as a person reads them off a screenshot
// (the player converts them to Input's bottom-left origin: y_input = height - 1 - y).
//
//   press X Y            pointer button down at (X, Y)
//   move X Y             pointer moves to (X, Y)
//   release X Y          pointer button up at (X, Y)
//   touch down ID X Y    finger ID (an integer) touches the screen
//   touch move ID X Y
//   touch up ID X Y
//   key down back|k      the Back key (Escape) or K
//   key up back|k
//   scroll N             wheel steps, up positive (fractions allowed)
//   wait N               let N frames pass before the next step
//   wait 1.5s            let 1.5 seconds of frame time pass
//   screenshot FILE      save what the window shows now as a PNG file
//   quit                 ask the app to quit
//
// Steps between two waits happen in the same frame, in order. A line that does not parse is
// reported with its line number and skipped; the rest of the script still plays.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/vec.h"

namespace vel {

// One input event as a source (the SDL event pump, a replay) reports it. Positions are in
// Input's convention (pixels, bottom-left origin).
struct InputEvent {
  enum class Kind {
    kPointerMove,
    kPointerDown,
    kPointerUp,
    kTouchDown,
    kTouchMove,
    kTouchUp,
    kKeyDown,
    kKeyUp,
    kScroll
  };
  Kind kind = Kind::kPointerMove;
  Vec2 pos;
  int finger = 0;
  Key key = Key::kBack;
  float scroll = 0;
};

// Pushes the event into `input`.
void ApplyInputEvent(Input& input, const InputEvent& e);

// Between the top-left convention of the replay format and Input's bottom-left one (the same
// formula both ways).
inline Vec2 FlipScreenY(Vec2 p, int screen_height) {
  return {p.x, static_cast<float>(screen_height - 1) - p.y};
}

struct ReplayStep {
  enum class Kind { kEvent, kWaitFrames, kWaitSeconds, kScreenshot, kQuit };
  Kind kind = Kind::kEvent;
  InputEvent event;    // kEvent; its position still in the script's top-left convention
  int frames = 0;      // kWaitFrames
  double seconds = 0;  // kWaitSeconds
  std::string file;    // kScreenshot
  int line = 0;        // in the source text, from 1
};

struct ReplayScript {
  std::vector<ReplayStep> steps;
  std::vector<std::string> errors;  // "line 3: ...", also logged
};

// Replay files are hand-written or recorded scripts; anything larger is refused unread.
inline constexpr size_t kMaxReplayBytes = 4u << 20;

// Error messages (in `errors` and the log) show the script's bytes escaped: printable ASCII
// as is, any other byte as \xNN.
ReplayScript ParseReplay(std::string_view text);
// nullopt (and one log line) when the file cannot be read or is over kMaxReplayBytes.
std::optional<ReplayScript> LoadReplayFile(const std::string& path);

// Saves what the window shows now as a PNG file at the path; false (logged) when it cannot.
using ScreenshotWriter = std::function<bool(const std::string& path)>;

// Plays a script into the engine's Input, in PollInput (so it can run beside or instead of the
// live event pump). Its screenshot steps go through `screenshot`, which the app gives (the
// engine knows no renderer); without one they fail with one log line each.
class ReplayPlayer : public EngineSystem {
 public:
  explicit ReplayPlayer(ReplayScript script, ScreenshotWriter screenshot = {})
      : script_(std::move(script)), screenshot_(std::move(screenshot)) {}
  void PollInput(Engine& engine) override;
  // Every frame runs until the script has played out.
  bool WantsFrame(const Engine&) const override { return !finished(); }
  // Every step ran.
  bool finished() const {
    return next_ >= script_.steps.size() && frames_left_ == 0 && seconds_left_ <= 0;
  }
  // Screenshots written so far (paths as the script names them).
  const std::vector<std::string>& screenshots() const { return screenshots_; }

 private:
  bool Waiting(Engine& engine);
  void Run(const ReplayStep& step, Engine& engine);

  ReplayScript script_;
  ScreenshotWriter screenshot_;
  size_t next_ = 0;
  int frames_left_ = 0;
  double seconds_left_ = 0;
  std::vector<std::string> screenshots_;
};

// Writes the replay format from live input. The event pump calls BeginFrame once per frame
// before the frame's events and Record for each event; Finish (also run by the destructor)
// writes the final wait and "quit".
class ReplayRecorder {
 public:
  // Opens `path` for writing; ok() is false (and one line logged) when it cannot.
  explicit ReplayRecorder(const std::string& path);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  bool ok() const { return out_.good(); }
  void BeginFrame(uint64_t frame);
  void Record(const InputEvent& e, int screen_height);
  void Finish();

 private:
  void WriteWait();
  std::ofstream out_;
  uint64_t frame_ = 0;
  uint64_t last_event_frame_ = 0;
  bool any_ = false;
  bool finished_ = false;
};

// Formats one event as a replay line (without the newline), converting its position to the
// top-left convention for a screen `screen_height` pixels high.
std::string FormatReplayEvent(const InputEvent& e, int screen_height);

}  // namespace vel
