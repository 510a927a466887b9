/*
 * Reads input scripts of one step per line, plays them into an engine's Input, and writes live
 * input in the same format. LoadReplayFile fetches the text within limits on size and waiting, and
 * ParseReplay turns it into steps, leaving out lines that do not parse. ReplayPlayer runs steps on
 * each poll until one starts a wait, and counts that wait down on the polls that follow.
 * ReplayRecorder writes the frames between events as waits, so BeginFrame has to come before the
 * Record calls of its frame. Positions pass through FlipScreenY both when played and when written.
 */
#include "platform/engine/replay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/engine/log.h"
#include "platform/engine/parse_number.h"

namespace vel {
namespace {

// Coordinates beyond this are typing errors, not screens.
constexpr float kMaxCoordinate = 100000.0f;

// Script text fit for a log line, cut at 120 bytes.
std::string Escaped(std::string_view text) {
  return EscapedForLog(text, 120);
}

// The views point into the line, so the script text must outlive them. A carriage return counts as
// a blank, so files with CRLF line ends parse the same.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

bool ParseFloat(std::string_view s, float& out) {
  return ParseFiniteFloat(s, &out);
}

bool ParseInt(std::string_view s, int& out) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must use up the whole token, so "12x" and an empty token fail. out is written only
  // on success.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  out = v;
  return true;
}

bool ParsePoint(std::string_view xs, std::string_view ys, Vec2& out) {
  float x = 0, y = 0;
  if (!ParseFloat(xs, x) || !ParseFloat(ys, y)) return false;
  // The limit itself passes on either side of zero: 100000 is accepted, 100001 is not.
  if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) return false;
  out = {x, y};
  return true;
}

bool ParseKey(std::string_view s, Key& out) {
  if (s == "back") {
    out = Key::kBack;
  } else if (s == "k") {
    out = Key::kK;
  } else {
    return false;
  }
  return true;
}

// One line into a step; an error message when it does not parse.
std::optional<std::string> ParseLine(const std::vector<std::string_view>& t, ReplayStep& step) {
  using K = InputEvent::Kind;
  // There must be at least one token; ParseReplay skips blank lines before calling. Input commands
  // fill step.event and leave step.kind alone, so they rely on a fresh ReplayStep being an event.
  // On an error the step may be half filled and must be dropped.
  const std::string_view cmd = t[0];
  const size_t n = t.size();
  if (cmd == "press" || cmd == "move" || cmd == "release") {
    if (n != 3) return "'" + std::string(cmd) + "' takes X Y";
    if (!ParsePoint(t[1], t[2], step.event.pos)) return std::string("bad coordinates");
    step.event.kind = cmd == "press"  ? K::kPointerDown
                      : cmd == "move" ? K::kPointerMove
                                      : K::kPointerUp;
    return std::nullopt;
  }
  if (cmd == "touch") {
    if (n != 5) return std::string("'touch' takes down|move|up ID X Y");
    if (t[1] == "down") {
      step.event.kind = K::kTouchDown;
    } else if (t[1] == "move") {
      step.event.kind = K::kTouchMove;
    } else if (t[1] == "up") {
      step.event.kind = K::kTouchUp;
    } else {
      return "unknown touch phase '" + std::string(t[1]) + "'";
    }
    if (!ParseInt(t[2], step.event.finger)) return "bad finger id '" + std::string(t[2]) + "'";
    if (!ParsePoint(t[3], t[4], step.event.pos)) return std::string("bad coordinates");
    return std::nullopt;
  }
  if (cmd == "key") {
    if (n != 3 || (t[1] != "down" && t[1] != "up")) return std::string("'key' takes down|up KEY");
    if (!ParseKey(t[2], step.event.key)) return "unknown key '" + std::string(t[2]) + "'";
    step.event.kind = t[1] == "down" ? K::kKeyDown : K::kKeyUp;
    return std::nullopt;
  }
  if (cmd == "scroll") {
    if (n != 2 || !ParseFloat(t[1], step.event.scroll) || std::fabs(step.event.scroll) > 1000)
      return std::string("'scroll' takes a number of steps");
    step.event.kind = K::kScroll;
    return std::nullopt;
  }
  if (cmd == "wait") {
    if (n != 2) return std::string("'wait' takes N (frames) or Ns (seconds)");
    std::string_view a = t[1];
    // "90" is a count of frames, while "1.5s" loses its last letter and is read as 1.5 seconds. A
    // lone "s" is too short for this branch and fails below as a frame count.
    if (a.size() > 1 && a.back() == 's') {
      float s = 0;
      if (!ParseFloat(a.substr(0, a.size() - 1), s) || s < 0 || s > 86400)
        return "bad duration '" + std::string(a) + "'";
      step.kind = ReplayStep::Kind::kWaitSeconds;
      step.seconds = s;
      return std::nullopt;
    }
    if (!ParseInt(a, step.frames) || step.frames < 0 || step.frames > 10'000'000)
      return "bad frame count '" + std::string(a) + "'";
    step.kind = ReplayStep::Kind::kWaitFrames;
    return std::nullopt;
  }
  if (cmd == "screenshot") {
    if (n != 2) return std::string("'screenshot' takes one file name");
    step.kind = ReplayStep::Kind::kScreenshot;
    step.file = std::string(t[1]);
    return std::nullopt;
  }
  if (cmd == "quit") {
    if (n != 1) return std::string("'quit' takes nothing");
    step.kind = ReplayStep::Kind::kQuit;
    return std::nullopt;
  }
  return "unknown step '" + std::string(cmd) + "'";
}

std::string Number(float v) {
  // Whole values print without a point, 12 as "12"; others are rounded to two decimals, 0.5 as
  // "0.50" and 1.126 as "1.13". The size check keeps the cast to long in range.
  if (v == std::floor(v) && std::fabs(v) < 1e7f) return std::to_string(static_cast<long>(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

}  // namespace

void ApplyInputEvent(Input& input, const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::kPointerMove:
      input.PushPointerMove(e.pos);
      break;
    case K::kPointerDown:
      input.PushPointerButton(true, e.pos);
      break;
    case K::kPointerUp:
      input.PushPointerButton(false, e.pos);
      break;
    case K::kTouchDown:
      input.PushTouchDown(e.finger, e.pos);
      break;
    case K::kTouchMove:
      input.PushTouchMove(e.finger, e.pos);
      break;
    case K::kTouchUp:
      input.PushTouchUp(e.finger, e.pos);
      break;
    case K::kKeyDown:
      input.PushKey(e.key, true);
      break;
    case K::kKeyUp:
      input.PushKey(e.key, false);
      break;
    case K::kScroll:
      input.PushScroll(e.scroll);
      break;
  }
}

// A line that does not parse is logged and kept in errors, and the rest of the script still plays.
// Steps carry their line number, counted from 1 with blank and comment lines included, for later
// messages.
ReplayScript ParseReplay(std::string_view text) {
  ReplayScript script;
  int line_no = 0;
  size_t pos = 0;
  // The <= gives a last line without a newline its turn and still ends, as pos then becomes one
  // more than the size. A text that ends in a newline yields one more empty line, which is
  // skipped.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    // The comment is cut before the tokens are split, so no argument, not even a screenshot's file
    // name, can contain '#'.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> tokens = Tokens(line);
    if (tokens.empty()) continue;
    ReplayStep step;
    step.line = line_no;
    if (std::optional<std::string> error = ParseLine(tokens, step)) {
      // The message can quote script text, so it is escaped as a whole before it reaches the log
      // or the caller.
      std::string message = "line " + std::to_string(line_no) + ": " + Escaped(*error);
      Log::Error("replay: " + message + "; skipped");
      script.errors.push_back(std::move(message));
      continue;
    }
    script.steps.push_back(std::move(step));
  }
  return script;
}

std::optional<ReplayScript> LoadReplayFile(const std::string& path) {
  // Non-blocking: a FIFO opens at once even with no writer, and a writer that sends nothing
  // is given up on after kReplayWaitMs; a device or a huge file is refused past the cap, never
  // slurped.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    Log::Error("replay: cannot read '" + Escaped(path) + "'");
    return std::nullopt;
  }
  struct stat st {};
  // If fstat fails, the file is treated as an ordinary one and the read decides.
  const bool pipe = ::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
  // Closes fd and returns nullopt, so a failing path in the loop ends with it and must not use fd
  // afterwards.
  auto refuse = [&](const std::string& why) {
    ::close(fd);
    Log::Error("replay: '" + Escaped(path) + "' " + why + "; refused");
    return std::nullopt;
  };
  constexpr int kReplayWaitMs = 5000;
  int waited_ms = 0;
  std::string text;
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
      text.append(chunk, static_cast<size_t>(n));
      // Checked after each chunk, so the text held in memory passes the limit by at most one chunk
      // of 64 KiB. A file of exactly the limit is accepted.
      if (text.size() > kMaxReplayBytes)
        return refuse("is over " + std::to_string(kMaxReplayBytes) + " bytes");
      continue;
    }
    if (n == 0) break;  // the end; for a pipe, also "no writer"
    // A signal interrupted the read; it is tried again without counting as waiting.
    if (errno == EINTR) continue;
    // On a non-blocking descriptor these two codes mean that a writer exists but has nothing to
    // read yet. Others are final: a directory, for one, opens for reading but fails here.
    if (errno != EAGAIN && errno != EWOULDBLOCK) return refuse("cannot be read");
    if (waited_ms >= kReplayWaitMs)
      return refuse("sent nothing for " + std::to_string(kReplayWaitMs / 1000) + " s");
    struct pollfd p {
      fd, POLLIN, 0
    };
    ::poll(&p, 1, 100);
    waited_ms += 100;
  }
  ::close(fd);
  // A FIFO without a writer reads as ended at once and would pass for an empty script. An empty
  // regular file does pass, and gives a script with no steps.
  if (pipe && text.empty()) {
    Log::Error("replay: '" + Escaped(path) + "' is a pipe with no writer; refused");
    return std::nullopt;
  }
  return ParseReplay(text);
}

bool ReplayPlayer::Waiting(Engine& engine) {
  if (frames_left_ > 0) {
    // The poll that brings the count to 0 goes on to the next step. A "wait 3" run in frame 10
    // holds back frames 11 and 12, and the next step runs in frame 13, which matches the frame
    // difference that WriteWait writes.
    if (--frames_left_ > 0) return true;
  }
  if (seconds_left_ > 0) {
    seconds_left_ -= engine.deltaTime();
    // A little slack so that 90 steps of 1/60 s make 1.5 s.
    if (seconds_left_ > 1e-4) return true;
    // A leftover below the slack would still count as a wait in PollInput and stop it after the
    // next step.
    seconds_left_ = 0;
  }
  return false;
}

void ReplayPlayer::PollInput(Engine& engine) {
  if (Waiting(engine)) return;
  while (next_ < script_.steps.size()) {
    const ReplayStep& step = script_.steps[next_++];
    Run(step, engine);
    // Steps between two waits all run in one poll, so their events reach Input together. "wait 0"
    // leaves both counters at 0 and holds nothing back.
    if (frames_left_ > 0 || seconds_left_ > 0) return;
  }
}

void ReplayPlayer::Run(const ReplayStep& step, Engine& engine) {
  switch (step.kind) {
    case ReplayStep::Kind::kEvent: {
      InputEvent e = step.event;
      // Flipped when the step runs, so the height is the one the screen has at that moment; the
      // copy keeps the script's own step unchanged. For keys and the wheel the position is not
      // used.
      e.pos = FlipScreenY(e.pos, engine.input().screenHeight());
      ApplyInputEvent(engine.input(), e);
      break;
    }
    case ReplayStep::Kind::kWaitFrames:
      frames_left_ = step.frames;
      break;
    case ReplayStep::Kind::kWaitSeconds:
      seconds_left_ = step.seconds;
      break;
    case ReplayStep::Kind::kScreenshot: {
      // A missing callback counts as a failed screenshot. Either way the script goes on, and
      // screenshots_ gets only the files that succeeded.
      if (!screenshot_ || !screenshot_(step.file)) {
        Log::Error("replay line " + std::to_string(step.line) + ": screenshot to '" + step.file +
                   "' failed");
      } else {
        Log::Info("replay: screenshot " + step.file);
        screenshots_.push_back(step.file);
      }
      break;
    }
    case ReplayStep::Kind::kQuit:
      engine.RequestQuit();
      break;
  }
}

// The words written here must stay the ones that ParseLine accepts, or a recording will not play
// back.
std::string FormatReplayEvent(const InputEvent& e, int screen_height) {
  using K = InputEvent::Kind;
  const Vec2 p = FlipScreenY(e.pos, screen_height);
  const std::string xy = Number(p.x) + " " + Number(p.y);
  // Any key but kK is written as "back", so a new Key needs its word both here and in ParseKey.
  const char* key = e.key == Key::kK ? "k" : "back";
  switch (e.kind) {
    case K::kPointerMove:
      return "move " + xy;
    case K::kPointerDown:
      return "press " + xy;
    case K::kPointerUp:
      return "release " + xy;
    case K::kTouchDown:
      return "touch down " + std::to_string(e.finger) + " " + xy;
    case K::kTouchMove:
      return "touch move " + std::to_string(e.finger) + " " + xy;
    case K::kTouchUp:
      return "touch up " + std::to_string(e.finger) + " " + xy;
    case K::kKeyDown:
      return std::string("key down ") + key;
    case K::kKeyUp:
      return std::string("key up ") + key;
    case K::kScroll:
      return "scroll " + Number(e.scroll);
  }
  return "";
}

ReplayRecorder::ReplayRecorder(const std::string& path) : out_(path, std::ios::trunc) {
  // After a failed open the stream stays in its failed state, which makes Record and Finish do
  // nothing. A file that does open loses its old content at once.
  if (!out_) {
    Log::Error("record: cannot write '" + path + "'");
    return;
  }
  out_ << "# velurim input recording: screen pixels from the top-left corner\n";
}

ReplayRecorder::~ReplayRecorder() {
  // Writes the closing steps if the owner has not called Finish; after an earlier Finish this does
  // nothing.
  Finish();
}

void ReplayRecorder::BeginFrame(uint64_t frame) {
  // If the first frame is 100 and the first event comes in frame 103, that event is preceded by
  // "wait 3".
  frame_ = frame;
  if (!any_) {  // waits count from the first frame, where a replay starts playing
    any_ = true;
    last_event_frame_ = frame;
  }
}

void ReplayRecorder::WriteWait() {
  // Events of the same frame get no wait between them, so a replay pushes them in one poll as
  // well.
  if (frame_ > last_event_frame_) out_ << "wait " << (frame_ - last_event_frame_) << "\n";
  last_event_frame_ = frame_;
}

void ReplayRecorder::Record(const InputEvent& e, int screen_height) {
  if (!out_ || finished_) return;
  WriteWait();
  // Flushed line by line, so a crash keeps what led up to it.
  out_ << FormatReplayEvent(e, screen_height) << std::endl;
}

void ReplayRecorder::Finish() {
  if (!out_ || finished_) return;
  // Set so that a second call, such as the destructor's, adds no second "quit" and later events
  // are not written after it.
  finished_ = true;
  // Keeps the idle frames after the last event, so the replay quits as late as the recording did.
  WriteWait();
  out_ << "quit\n";
  out_.flush();
}

}  // namespace vel
