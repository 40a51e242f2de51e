#include "platform/curses/terminal_guard.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace qv::terminal_guard {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT,
                            SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

struct sigaction previous[kSignalCount];
termios saved_modes;
bool have_modes = false;
int terminal_fd = -1;  // the terminal the program draws on
// The same terminal opened again, on its own, without blocking: what the
// handler writes must never wait for a terminal that takes nothing.
int reset_fd = -1;
bool installed = false;
volatile std::sig_atomic_t armed = 0;
char reset_text[512];
std::size_t reset_length = 0;

// Appends a terminfo string without its padding marks ("$<5>"), which only
// tputs understands.
void append_capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    if (reset_length + 1 < sizeof reset_text) reset_text[reset_length++] = *p;
  }
}

int slot_of(int sig) {
  for (int i = 0; i < kSignalCount; ++i)
    if (kSignals[i] == sig) return i;
  return -1;
}

void on_signal(int sig, siginfo_t* info, void*) {
  // Only while the program holds the terminal in the foreground: a job in
  // its place (the print utility) keeps its own modes, and a program in the
  // background would be stopped for touching them. Nothing here waits: the
  // reset strings go out without blocking or not at all, and the modes
  // come back at once, not after the output has drained.
  const pid_t foreground = ::tcgetpgrp(terminal_fd);  // -1: not our controlling terminal
  if (armed && (foreground < 0 || foreground == ::getpgrp())) {
    armed = 0;
    if (reset_fd >= 0) {
      ssize_t ignored = ::write(reset_fd, reset_text, reset_length);
      (void)ignored;
    }
    if (have_modes) ::tcsetattr(terminal_fd, TCSANOW, &saved_modes);
  }
  int slot = slot_of(sig);
  if (slot >= 0) ::sigaction(sig, &previous[slot], nullptr);
  // A fault raised by the processor comes again when the handler returns,
  // now to the handler that was there before (the default, or a sanitizer's
  // report); a signal that was sent must be sent again.
  bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) &&
               info != nullptr && info->si_code > 0;
  if (!fault) ::raise(sig);
}

}  // namespace

void install(int fd) {
  if (installed) return;
  terminal_fd = fd;
  have_modes = ::tcgetattr(fd, &saved_modes) == 0;
  const char* name = ::ttyname(fd);
  if (name != nullptr) reset_fd = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  struct sigaction action {};
  action.sa_sigaction = on_signal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTTOU);  // never stopped for the restore
  for (int i = 0; i < kSignalCount; ++i) {
    ::sigaction(kSignals[i], nullptr, &previous[i]);
    // A signal ignored by whoever started us (nohup) stays ignored.
    if (previous[i].sa_handler == SIG_IGN) continue;
    ::sigaction(kSignals[i], &action, nullptr);
  }
  installed = true;
}

void arm() {
  reset_length = 0;
  append_capability("rmkx");
  append_capability("sgr0");
  append_capability("cnorm");
  append_capability("rmcup");
  armed = 1;
}

void disarm() {
  armed = 0;
  if (!installed) return;
  for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &previous[i], nullptr);
  installed = false;
  if (reset_fd >= 0) ::close(reset_fd);
  reset_fd = -1;
}

}  // namespace qv::terminal_guard
