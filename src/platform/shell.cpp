#include "platform/shell.h"

#include <sys/wait.h>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace qv {

void Shell::run(const std::string& command_line) {
  // A fixed command line, through /bin/sh, in the current directory; the
  // program waits and does not look at the result.
  //
  // While it waits, Ctrl+C and Ctrl+\ on the terminal reach the command and
  // the program alike: they must stop the command only, so the program
  // ignores both until the command has ended. The command gets back the
  // program's own dispositions, which exec turns into the defaults (or
  // keeps ignored when whoever started the program ignored them).
  struct sigaction ignore {}, old_int {}, old_quit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGQUIT, &ignore, &old_quit);

  pid_t pid = ::fork();
  if (pid == 0) {
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    ::execl("/bin/sh", "sh", "-c", command_line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid > 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
}

}  // namespace qv
