// Entry point: builds the real platform and hands over to MAIN.
#include <unistd.h>

#include <clocale>
#include <cstdio>

#include "console/menu.h"
#include "platform/clock.h"
#include "platform/curses/curses_terminal.h"
#include "platform/files.h"
#include "platform/host_name.h"
#include "platform/program_end.h"
#include "platform/shell.h"

int main() {
  std::setlocale(LC_ALL, "");
  qv::Files files;
  qv::Clock clock;
  qv::HostName host;
  qv::Shell shell;
  qv::CursesTerminal terminal;
  int code = 0;
  std::string error_text;
  {
    qv::Console console(terminal, files, clock, host, shell);
    try {
      code = qv::MAIN(console);
    } catch (const qv::ProgramEnd& end) {
      code = end.exit_code;
      error_text = end.error_text;
    }
  }
  // The terminal comes back first; only then does anything reach standard error.
  terminal.restore();
  if (!error_text.empty()) {
    ::write(STDERR_FILENO, error_text.data(), error_text.size());
  }
  return code;
}
