// Entry point: builds the real platform and hands over to MAIN.
#include <unistd.h>

#include <clocale>
#include <exception>
#include <memory>
#include <string>

#include "console/menu.h"
#include "platform/clock.h"
#include "platform/curses/curses_terminal.h"
#include "platform/files.h"
#include "platform/host_name.h"
#include "platform/program_end.h"
#include "platform/shell.h"

namespace {

void write_error(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  qv::Files files;
  qv::Clock clock;
  qv::HostName host;
  qv::Shell shell;
  std::unique_ptr<qv::CursesTerminal> terminal;
  int code = 0;
  std::string error_text;
  try {
    terminal = std::make_unique<qv::CursesTerminal>();
    qv::Console console(*terminal, files, clock, host, shell);
    code = qv::MAIN(console);
  } catch (const qv::ProgramEnd& end) {
    code = end.exit_code;
    error_text = end.error_text;
  } catch (const std::exception& e) {
    // Nothing but a fault of the program itself gets here; the operator
    // still gets the terminal back and the reason.
    code = 1;
    error_text = std::string("quorvan: ") + e.what() + "\n";
  }
  // The terminal comes back first; only then does anything reach standard error.
  if (terminal) terminal->restore();
  write_error(error_text);
  return code;
}
