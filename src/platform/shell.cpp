#include "platform/shell.h"

#include <sys/wait.h>
#include <cerrno>
#include <unistd.h>

namespace qv {

void Shell::run(const std::string& command_line) {
  // A fixed command line, through /bin/sh, in the current directory; the
  // program waits and does not look at the result.
  pid_t pid = ::fork();
  if (pid < 0) return;
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", command_line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace qv
