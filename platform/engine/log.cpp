/*
 * Sends log lines to an installed sink or else to stderr, with one shared state behind the static
 * calls. A capture swaps in its own sink and hands the previous one back when destroyed, so nested
 * captures must end in reverse order.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <cstdlib>

namespace vel {
namespace {

struct LogState {
  Log::Sink sink;
  LogLevel min_level = std::getenv("VELURIM_QUIET") ? LogLevel::kInfo : LogLevel::kDebug;
};

LogState& State() {
  // Built on first use, so logging during static initialization works; the environment variable is
  // read at that moment.
  static LogState state;
  return state;
}

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::kDebug:
      return "debug";
    case LogLevel::kInfo:
      return "info";
    case LogLevel::kWarning:
      return "warning";
    case LogLevel::kError:
      return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  // A sink receives lines of every level, as the minimum level is checked only for stderr.
  if (s.sink) {
    s.sink(level, line);
    return;
  }
  if (level < s.min_level) return;
  // The explicit length is needed because a string_view need not end in a NUL.
  std::fprintf(stderr, "[velurim %s] %.*s\n", LevelTag(level), static_cast<int>(line.size()),
               line.data());
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(State().sink);
  State().sink = std::move(sink);
  return previous;
}

void Log::SetMinLevel(LogLevel level) {
  State().min_level = level;
}

LogCapture::LogCapture() {
  // The sink holds `this`, so the capture must stay at its address while installed.
  previous_ = Log::SetSink(
      [this](LogLevel level, std::string_view line) { lines_.emplace_back(level, line); });
}

LogCapture::~LogCapture() {
  Log::SetSink(std::move(previous_));
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& l : lines_) n += l.first == level;
  return n;
}

int LogCapture::CountContaining(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_) n += l.second.find(text) != std::string::npos;
  return n;
}

std::string EscapedForLog(std::string_view text, size_t max_bytes) {
  std::string out;
  for (char c : text.substr(0, max_bytes)) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += c;
    } else {
      // Backslash, x, two hex digits and the NUL make five bytes.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
      out += hex;
    }
  }
  if (text.size() > max_bytes) out += "...";
  return out;
}

}  // namespace vel
