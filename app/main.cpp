// velurim: the colouring app.
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/app_options.h"

int main(int argc, char** argv) {
  // Skips argv[0], the program's own name, since the parser would reject it as an unknown option.
  std::vector<std::string> args(argv + 1, argv + argc);
  vel::AppOptions options;
  std::string error;
  switch (vel::ParseAppOptions(args, &options, &error)) {
    case vel::ParseOutcome::kHelp:
      std::fputs(vel::AppUsage().c_str(), stdout);
      return 0;
    case vel::ParseOutcome::kError:
      std::fprintf(stderr, "velurim: %s\n%s", error.c_str(), vel::AppUsage().c_str());
      // Sets a command line mistake apart from a failed run, for which Run returns 1.
      return 2;
    case vel::ParseOutcome::kRun:
      break;
  }
  vel::App app;
  return app.Run(options);
}
