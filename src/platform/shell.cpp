#include "platform/shell.h"

#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace qv {

namespace {

// The program's terminal when the program is its foreground job, else -1:
// only then is there a terminal to hand to the command and take back.
int foreground_terminal() {
  if (!::isatty(STDIN_FILENO)) return -1;
  if (::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) return -1;
  return STDIN_FILENO;
}

// Makes `group` the terminal's foreground job. Whoever does this from a
// background group (the command before it has the terminal, the program
// taking it back after the command) is stopped by SIGTTOU unless the signal
// is blocked, so it is blocked for the call alone.
void give_terminal(int terminal, pid_t group) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &old);
  while (::tcsetpgrp(terminal, group) != 0 && errno == EINTR) {
  }
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

void Shell::run(const std::string& command_line) {
  // A fixed command line, through /bin/sh, in the current directory; the
  // program waits and does not look at the result.
  //
  // The command runs as a job of its own on the terminal, as a job-control
  // shell would run it: its own process group, made the terminal's
  // foreground group while it runs. Ctrl+C, Ctrl+\ and Ctrl+Z typed then
  // reach the command alone, never the program nor whatever started it (a
  // shop's launcher script, which would die and take the terminal with it).
  // The program may be a member of its launcher's group rather than the
  // leader of its own: it gives the terminal back to the group it found.
  //
  // Without a terminal to hand over, such signals sent to the program's
  // group must still stop the command only: the program ignores SIGINT and
  // SIGQUIT until the command has ended. The command gets back the program's
  // own dispositions, which exec turns into the defaults (or keeps ignored
  // when whoever started the program ignored them).
  const int terminal = foreground_terminal();
  const pid_t own_group = ::getpgrp();

  struct sigaction ignore {
  }, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGQUIT, &ignore, &old_quit);

  pid_t pid = ::fork();
  if (pid == 0) {
    if (terminal >= 0) {
      // Both sides set the group and hand over the terminal, so that the
      // command never starts before it is the foreground job.
      ::setpgid(0, 0);
      give_terminal(terminal, ::getpid());
    }
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    ::execl("/bin/sh", "sh", "-c", command_line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid > 0) {
    if (terminal >= 0) {
      ::setpgid(pid, pid);  // fails harmlessly once the child has done it and run exec
      give_terminal(terminal, pid);
    }
    for (;;) {
      int status = 0;
      pid_t got = ::waitpid(pid, &status, terminal >= 0 ? WUNTRACED : 0);
      if (got < 0 && errno == EINTR) continue;
      // Ctrl+Z stops a job that has the terminal. Nobody else could let it
      // go on while the program waits for it, so it goes on at once.
      if (got == pid && WIFSTOPPED(status)) {
        ::kill(-pid, SIGCONT);
        continue;
      }
      break;
    }
    if (terminal >= 0) give_terminal(terminal, own_group);
  }
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
}

}  // namespace qv
