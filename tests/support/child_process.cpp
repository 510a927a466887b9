/*
 * Starts a program with its output sent to a log file: the pointer arrays and the log are made
 * ready first, then fork, dup2 and execve run in that order.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <string_view>

extern char** environ;

namespace vel {

pid_t StartLogged(const std::vector<std::string>& args, const std::filesystem::path& log,
                  const std::vector<std::string>& extraEnv) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) {
    if (std::string_view(*e).substr(0, 14) != "VELURIM_QUIET=") envp.push_back(*e);
  }
  for (const std::string& e : extraEnv) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  // O_CLOEXEC closes this descriptor at the exec, while the dup2 copies on 1 and 2 stay open.
  const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execve(argv[0], argv.data(), envp.data());
    // _exit, unlike exit, does not flush stdio buffers copied from the parent.
    _exit(127);
  }
  ::close(fd);
  return pid;
}

}  // namespace vel
