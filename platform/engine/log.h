// The engine log: one line per call, to stderr by default. Tests install a sink to read it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vel {

enum class LogLevel { kDebug, kInfo, kWarning, kError };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Debug(std::string_view line) { Write(LogLevel::kDebug, line); }
  static void Info(std::string_view line) { Write(LogLevel::kInfo, line); }
  static void Warning(std::string_view line) { Write(LogLevel::kWarning, line); }
  static void Error(std::string_view line) { Write(LogLevel::kError, line); }
  static void Write(LogLevel level, std::string_view line);

  // Replaces the sink; returns the previous one. An empty sink restores stderr.
  static Sink SetSink(Sink sink);
  // Lines below this level are dropped (default: kDebug, or kInfo when VELURIM_QUIET is set).
  static void SetMinLevel(LogLevel level);
};

// Outside text fit for a log line: printable ASCII as is, every other byte (control bytes, escape
// sequences, invalid UTF-8) and the backslash as \xNN, cut at `max_bytes` of the text with "..."
// after it.
std::string EscapedForLog(std::string_view text, size_t max_bytes);

// Collects log lines while alive, for tests; restores the previous sink when destroyed.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int Count(LogLevel level) const;
  // Number of lines of any level that contain `text`.
  int CountContaining(std::string_view text) const;
  const std::vector<std::pair<LogLevel, std::string>>& lines() const { return lines_; }

 private:
  std::vector<std::pair<LogLevel, std::string>> lines_;
  Log::Sink previous_;
};

}  // namespace vel
