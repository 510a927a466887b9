/*
 * Turns the program's arguments into an AppOptions in one pass from left to right. Each option
 * that takes a value pulls the next argument through one shared lambda, and numbers go through
 * small parsers that accept a string only as a whole. The first bad argument ends the pass with a
 * message. Combinations of options are not judged here: App::Start refuses a recording over the
 * replay it plays.
 */
#include "app/app_options.h"

#include <charconv>
#include <cmath>

#include "platform/engine/parse_number.h"

namespace vel {
namespace {

constexpr double kMinFixedDt = 0.001;

// The end check refuses trailing text: "12x" stops at the x and fails, though 12 is already in
// *out, so callers use it only on true. An empty string, a sign, a leading space or a number too
// big for 64 bits fails as well.
bool ParseU64(const std::string& s, uint64_t* out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double* out) {
  return ParseFiniteDouble(s, out);
}

// Splits at the first x, so "540x960x2" fails on its second half, "960x2". The range is checked
// while the numbers are still 64 bits wide, before the casts to int, and w and h stay untouched on
// failure.
bool ParseSize(const std::string& s, int* w, int* h) {
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  uint64_t a = 0, b = 0;
  if (!ParseU64(s.substr(0, x), &a) || !ParseU64(s.substr(x + 1), &b)) return false;
  if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
  *w = static_cast<int>(a);
  *h = static_cast<int>(b);
  return true;
}

}  // namespace

// The limits in this text are typed by hand: a change to kMinFixedDt or to the level range has to
// be made here and in the error messages too.
std::string AppUsage() {
  return "usage: velurim [options]\n"
         "  --data-dir DIR      keep preferences and pictures in DIR\n"
         "  --mobile            behave as on a touch device\n"
         "  --desktop           behave as on a desktop (mouse)\n"
         "  --headless          no visible window, no sound (offscreen video, software renderer);\n"
         "                      runs until --frames N or the end of --replay\n"
         "  --fixed-dt SECONDS  advance time by a fixed step per frame, 0.001 to 1 (e.g. "
         "0.0166667)\n"
         "  --window WxH        window size in pixels (e.g. 540x960)\n"
         "  --frames N          quit after N frames\n"
         "  --screenshot FILE   save the last frame as a PNG file when quitting\n"
         "  --replay FILE       play input from a replay file (see docs/PLATFORM.md)\n"
         "  --record FILE       write the live input to a replay file\n"
         "  --scene NAME        open this scene first\n"
         "  --paint NAME        open the painting screen on picture NAME (e.g. trelvo00)\n"
         "  --level N           tool level 0 (simplest) to 3 (complex) for --paint\n"
         "  --help              show this text\n";
}

// Expects args without the program name, which would be an unknown option. On kError, out keeps
// whatever was parsed before the bad argument. A repeated option takes its last value.
ParseOutcome ParseAppOptions(const std::vector<std::string>& args, AppOptions* out,
                             std::string* error) {
  *out = AppOptions{};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop's own step then passes over it. The value is taken as it
    // stands, even when it begins with dashes.
    auto value = [&](std::string* v) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      *v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Returns at once, so arguments after it are not checked, while an error before it wins.
      return ParseOutcome::kHelp;
    } else if (a == "--mobile") {
      out->mobile = true;
    } else if (a == "--desktop") {
      out->mobile = false;
    } else if (a == "--headless") {
      out->headless = true;
    } else if (a == "--data-dir") {
      if (!value(&v)) return ParseOutcome::kError;
      out->dataDir = v;
    } else if (a == "--fixed-dt") {
      double dt = 0;
      if (!value(&v)) return ParseOutcome::kError;
      // Below a millisecond a frame stands for no time at all: timers and animations would
      // need millions of frames.
      if (!ParseDouble(v, &dt) || !(dt >= kMinFixedDt) || dt > 1) {
        *error = "--fixed-dt takes seconds from 0.001 to 1, not '" + v + "'";
        return ParseOutcome::kError;
      }
      out->fixedDt = dt;
    } else if (a == "--window") {
      if (!value(&v)) return ParseOutcome::kError;
      if (!ParseSize(v, &out->windowWidth, &out->windowHeight)) {
        *error = "--window takes WxH (64..8192 each), not '" + v + "'";
        return ParseOutcome::kError;
      }
    } else if (a == "--frames") {
      uint64_t n = 0;
      if (!value(&v)) return ParseOutcome::kError;
      if (!ParseU64(v, &n) || n == 0 || n > kMaxFrames) {
        *error = "--frames takes a whole number from 1 to " + std::to_string(kMaxFrames) +
                 ", not '" + v + "'";
        return ParseOutcome::kError;
      }
      out->frames = n;
    } else if (a == "--screenshot") {
      // Written straight into out, where an empty value counts as the option not being given: App
      // tests these strings with empty().
      if (!value(&out->screenshot)) return ParseOutcome::kError;
    } else if (a == "--replay") {
      if (!value(&out->replay)) return ParseOutcome::kError;
    } else if (a == "--record") {
      if (!value(&out->record)) return ParseOutcome::kError;
    } else if (a == "--scene") {
      if (!value(&out->scene)) return ParseOutcome::kError;
    } else if (a == "--paint") {
      if (!value(&out->paint)) return ParseOutcome::kError;
    } else if (a == "--level") {
      std::string v;
      uint64_t n = 0;
      if (!value(&v)) return ParseOutcome::kError;
      // Only the upper bound needs a test, since ParseU64 already refuses "-1".
      if (!ParseU64(v, &n) || n > 3) {
        *error = "--level needs 0, 1, 2 or 3";
        return ParseOutcome::kError;
      }
      out->level = static_cast<int>(n);
    } else {
      *error = "unknown option '" + a + "'";
      return ParseOutcome::kError;
    }
  }
  return ParseOutcome::kRun;
}

}  // namespace vel
