// Starting the real binary from a test: a child process with stdout and stderr in a log file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vel {

// Starts `args` (args[0] the program) with stdout and stderr into `log` (made anew, 0600), with
// this process's environment less VELURIM_QUIET (the tests read the app's log) plus `extraEnv`
// ("NAME=value" entries). Everything is prepared before the fork, so the child only duplicates
// and execs. The child's pid, or -1 when the log cannot be made.
pid_t StartLogged(const std::vector<std::string>& args, const std::filesystem::path& log,
                  const std::vector<std::string>& extraEnv = {});

}  // namespace vel
