// The command line of `velurim`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vel {

struct AppOptions {
  std::optional<std::string> dataDir;     // --data-dir DIR
  std::optional<bool> mobile;             // --mobile / --desktop (default: a touch device exists)
  bool headless = false;                  // --headless
  std::optional<double> fixedDt;          // --fixed-dt SECONDS
  int windowWidth = 0, windowHeight = 0;  // --window WxH
  std::optional<uint64_t> frames;         // --frames N
  std::string screenshot;                 // --screenshot FILE
  std::string replay;                     // --replay FILE
  std::string record;                     // --record FILE
  std::string scene;                      // --scene NAME (default: the start scene)
  std::string paint;                      // --paint NAME: open the painting scene on a picture
  std::optional<int> level;               // --level 0..3: the tool level (simplest..complex)
};

// The most frames --frames accepts: about 193 days at 60 frames a second.
inline constexpr uint64_t kMaxFrames = 1'000'000'000;

enum class ParseOutcome { kRun, kHelp, kError };

// Fills `out`; on kError, `error` says what was wrong.
ParseOutcome ParseAppOptions(const std::vector<std::string>& args, AppOptions* out,
                             std::string* error);
std::string AppUsage();

}  // namespace vel
