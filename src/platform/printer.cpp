#include "platform/printer.h"

#include <signal.h>

#include "platform/call_chain.h"
#include "platform/console.h"
#include "platform/message_box.h"
#include "platform/program_end.h"

namespace qv {

namespace {
enum ErrorChoice { kQuit = 1, kRetry = 2, kDefault = 3 };

// What "Quit" writes to standard error: the box's text and the chain of
// active calls, innermost first.
std::string quit_text(const std::string& first_line, const std::string& second_line) {
  std::string out = "\r\n" + first_line;
  if (!second_line.empty()) out += " " + second_line;
  return out + CallChain::text("\r\nCalled from ", "\r\nCalled from ", "  ");
}
}  // namespace

Printer::Printer(Console& console) : console_(console) {}

Printer::~Printer() = default;

void Printer::open(std::string_view name) {
  QV_ROUTINE("OPENPRINTER");
  file_.reset();
  name_ = std::string(name);
  has_name_ = true;
  open_target(false);
}

void Printer::open_target(bool late) {
  for (;;) {
    Files& files = console_.files();
    file_ = name_ == kReportFileName ? files.create(name_) : files.open(name_, OpenMode::kAppend);
    if (file_) return;
    const int code = files.last_error();
    const std::string first = "Error TERM/2014  Create error: " + name_;
    const std::string second = code != 0 ? "(DOS Error " + std::to_string(code) + ")" : "";
    int choice = 0;
    // Esc does not close this box: only a button does.
    while (choice == 0) {
      choice = message_box(console_, second.empty() ? first : first + ";" + second,
                           {"Quit", "Retry", "Default"});
    }
    if (choice == kQuit) throw ProgramEnd{1, quit_text(first, second)};
    if (choice == kDefault) {
      if (late) {
        has_name_ = false;
      } else {
        name_ = kPrinterName;
      }
      return;
    }
  }
}

void Printer::close() {
  file_.reset();
  name_ = kPrinterName;
  has_name_ = true;
}

void Printer::send(std::string_view bytes) {
  if (!printing_) return;
  if (!file_ && has_name_) {
    QV_ROUTINE("PRINTOUT");
    open_target(true);
  }
  if (!file_) return;
  // Write failures on an open target are not reported: the bytes are lost.
  // A target whose reader has gone (a pipe to a spooler) must not end the
  // program with SIGPIPE, so the signal is ignored for the write alone; the
  // print utility and every other child keep the default.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &old);
  file_->write(bytes.data(), bytes.size());
  ::sigaction(SIGPIPE, &old, nullptr);
}

void Printer::paper_cut(int empty_lines) {
  for (int i = 0; i < empty_lines; ++i) console_.line_out("");
  console_.line_out("\x1D\x56\x01");
}

void Printer::run_print_utility() {
  QV_ROUTINE("PRINTUTILITY");
  console_.refresh();
  console_.terminal().suspend();
  console_.shell().run("prfile32 report.prn");
  console_.terminal().resume(console_.screen());
}

PrintJob::PrintJob(Console& console, std::string_view target) : console_(console) {
  console_.printer().open(target);
  console_.set_screen_echo(false);
  console_.printer().set_printing(true);
}

PrintJob::~PrintJob() {
  console_.printer().set_printing(false);
  console_.printer().close();
  console_.set_screen_echo(true);
}

}  // namespace qv
