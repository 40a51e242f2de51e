#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <regex>

#include "platform/call_chain.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/program_end.h"
#include "support/app_test.h"

namespace qv::testing {
namespace {

// Fails the first `failures` opens and creates of the print targets (all of
// them when negative) with the given error code, then behaves as usual.
class FlakyFiles : public Files {
 public:
  FlakyFiles(int failures, int code) : failures_(failures), code_(code) {}
  std::unique_ptr<File> open(std::string_view name, OpenMode mode) override {
    if (fail()) return nullptr;
    return Files::open(name, mode);
  }
  std::unique_ptr<File> create(std::string_view name, bool exclusive) override {
    if (fail()) return nullptr;
    return Files::create(name, exclusive);
  }
  int attempts = 0;

 private:
  bool fail() {
    ++attempts;
    if (failures_ == 0) return false;
    if (failures_ > 0) --failures_;
    last_error_ = code_;
    return true;
  }
  int failures_;
  int code_;
};

const std::string kLptBox = "Error TERM/2014  Create error: LPT1;(DOS Error 2)";
const std::vector<std::string> kHandlerButtons = {"Quit", "Retry", "Default"};

class PrinterTest : public AppTest {
 protected:
  // One job on `target`: two line outputs and a same-line output.
  void job(const char* target = kPrinterName) {
    PrintJob print(console(), target);
    console().line_out("first");
    console().same_line_out("+");
    console().line_out("second");
  }
  void expect_idle() {
    Printer& p = console().printer();
    EXPECT_FALSE(p.printing());
    EXPECT_FALSE(p.is_open());
    EXPECT_EQ(p.target_name(), kPrinterName);
    EXPECT_TRUE(console().screen_echo());
  }
};

TEST_F(PrinterTest, JobSendsCrLfBeforeEachLineAndNothingOnOpenOrClose) {
  write_file("LPT1", "earlier");
  console().say(10, 0, "under the job");
  const Screen before = screen();
  RunResult r = run([&] {
    PrintJob print(console(), kPrinterName);
    console().line_out("A");
    console().line_out("");
    console().same_line_out("B");
    console().printer().paper_cut(10);
  });
  EXPECT_FALSE(r.script_ended || r.program_ended);
  std::string expected = "earlier\r\nA\r\nB";
  for (int i = 0; i < 11; ++i) expected += "\r\n";
  expected += "\x1D\x56\x01";
  EXPECT_EQ(read_file("LPT1"), expected);
  // Nothing of the job reached the screen, and the job left the state idle.
  EXPECT_EQ(screen().dump(), before.dump());
  expect_idle();
  EXPECT_TRUE(box_log.boxes.empty());
}

TEST_F(PrinterTest, ReportFileIsTruncatedAndTheNextLineShowsOnTheScreenAgain) {
  write_file("report.prn", "an old report that is longer");
  run([&] { job(kReportFileName); });
  EXPECT_EQ(read_file("report.prn"), "\r\nfirst+\r\nsecond");
  expect_idle();
  console().line_out("after");
  EXPECT_EQ(text_at(screen().cursor_row(), 0, 5), "after");
}

TEST_F(PrinterTest, MissingReportFileIsCreated) {
  run([&] { job(kReportFileName); });
  EXPECT_EQ(read_file("report.prn"), "\r\nfirst+\r\nsecond");
}

TEST_F(PrinterTest, MissingPrinterIsNeverCreatedAndTwoDefaultsDropTheJob) {
  console().say(3, 0, "operator screen");
  const Screen before = screen();
  term.type("DD");
  RunResult r = run([&] {
    job();
    console().line_out("shown");
  });
  EXPECT_FALSE(r.script_ended || r.program_ended);
  EXPECT_FALSE(file_exists("LPT1"));
  ASSERT_EQ(box_log.boxes.size(), 2u);
  for (const auto& box : box_log.boxes) {
    EXPECT_EQ(box.text, kLptBox);
    EXPECT_EQ(box.buttons, kHandlerButtons);
    EXPECT_EQ(box.result, 3);
  }
  // The box comes down again; the screen under it is as it was.
  ASSERT_EQ(term.waits.size(), 2u);
  EXPECT_EQ(text_at(3, 0, 15), "operator screen");
  EXPECT_EQ(screen().text(screen().cursor_row(), 0, 5), "shown");
  EXPECT_EQ(before.row_text(3), screen().row_text(3));
  expect_idle();
}

TEST_F(PrinterTest, ErrorHandlerBoxPaths) {
  struct Case {
    const char* name;
    int failures;  // opens that fail before one succeeds; -1 every one
    int code;      // the system's error code of a failed open
    const char* keys;
    std::vector<int> results;  // the button chosen at each box shown
    const char* printed;       // LPT1 afterwards, nullptr when never created
    std::string box_text;
  };
  const Case cases[] = {
      {"Default twice", -1, ENOENT, "DD", {3, 3}, nullptr, kLptBox},
      {"Retry at the first box", 1, ENOENT, "R", {2}, "\r\nfirst+\r\nsecond", kLptBox},
      {"Esc shows the box again",
       1,
       ENOENT,
       "\x1b\x1bR",
       {0, 0, 2},
       "\r\nfirst+\r\nsecond",
       kLptBox},
      {"Retry failing again", 2, ENOENT, "RR", {2, 2}, "\r\nfirst+\r\nsecond", kLptBox},
      {"Default, then Retry at the late open",
       2,
       ENOENT,
       "DR",
       {3, 2},
       "\r\nfirst+\r\nsecond",
       kLptBox},
      {"error code 0 gives one line",
       1,
       0,
       "r",
       {2},
       "\r\nfirst+\r\nsecond",
       "Error TERM/2014  Create error: LPT1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink("LPT1");
    // The printer exists, so a successful open appends to an empty file; a
    // case that never opens it removes it again to show nothing was made.
    const bool opens = c.printed != nullptr;
    if (opens) write_file("LPT1", "");
    auto files = std::make_unique<FlakyFiles>(c.failures, c.code);
    FlakyFiles& flaky = *files;
    ScriptTerminal fresh;
    fresh.type(c.keys);
    Console box_console(fresh, flaky, clock, host, shell);
    BoxLog log;
    box_console.set_box_recorder(&log);
    try {
      PrintJob print(box_console, kPrinterName);
      box_console.line_out("first");
      box_console.same_line_out("+");
      box_console.line_out("second");
    } catch (const ScriptEnded&) {
      ADD_FAILURE() << "keys ran out";
    }
    EXPECT_TRUE(fresh.script_done());
    std::vector<int> results;
    for (const auto& box : log.boxes) {
      results.push_back(box.result);
      EXPECT_EQ(box.text, c.box_text);
      EXPECT_EQ(box.buttons, kHandlerButtons);
    }
    EXPECT_EQ(results, c.results);
    if (opens) {
      EXPECT_EQ(read_file("LPT1"), c.printed);
    } else {
      EXPECT_FALSE(file_exists("LPT1"));
    }
    EXPECT_TRUE(box_console.screen_echo());
    EXPECT_FALSE(box_console.printer().printing());
  }
}

TEST_F(PrinterTest, ButtonsMoveWithTheArrowsAndEnterTakesTheHighlightedOne) {
  // Right, Right, Enter is "Default" at both boxes; nothing is printed.
  term.keys({kRight, kRight, kEnter, kRight, kRight, kEnter});
  run([&] { job(); });
  ASSERT_EQ(box_log.boxes.size(), 2u);
  EXPECT_EQ(box_log.boxes[1].result, 3);
  EXPECT_FALSE(file_exists("LPT1"));
}

TEST_F(PrinterTest, FailedReportFileFallsBackToThePrinter) {
  ASSERT_EQ(::mkdir("report.prn", 0755), 0);  // a folder cannot be created as a file
  const std::string report_box =
      "Error TERM/2014  Create error: report.prn;(DOS Error " + std::to_string(EISDIR) + ")";
  struct Case {
    const char* name;
    bool printer;  // whether LPT1 is there
    const char* keys;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"the report goes to the printer", true, "D", {report_box}},
      {"and without a printer it is dropped", false, "DD", {report_box, kLptBox}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink("LPT1");
    if (c.printer) write_file("LPT1", "");
    box_log.boxes.clear();
    term.type(c.keys);
    run([&] { job(kReportFileName); });
    EXPECT_TRUE(term.script_done());
    std::vector<std::string> boxes;
    for (const auto& box : box_log.boxes) boxes.push_back(box.text);
    EXPECT_EQ(boxes, c.boxes);
    if (c.printer) {
      EXPECT_EQ(read_file("LPT1"), "\r\nfirst+\r\nsecond");
    } else {
      EXPECT_FALSE(file_exists("LPT1"));
    }
    expect_idle();
  }
}

// A link planted as "report.prn" is not followed: the report file counts
// as one that cannot be created, and the link's target keeps its contents.
TEST_F(PrinterTest, ReportFileThatIsALinkCannotBeCreated) {
  ::mkdir("elsewhere", 0755);
  write_file("elsewhere/kept", "kept");
  ASSERT_EQ(::symlink("elsewhere/kept", "report.prn"), 0);
  write_file("LPT1", "");
  term.type("D");
  run([&] { job(kReportFileName); });
  ASSERT_EQ(box_log.boxes.size(), 1u);
  EXPECT_EQ(box_log.boxes[0].text,
            "Error TERM/2014  Create error: report.prn;(DOS Error " + std::to_string(ELOOP) + ")");
  EXPECT_EQ(read_file("elsewhere/kept"), "kept");
  EXPECT_EQ(read_file("LPT1"), "\r\nfirst+\r\nsecond");
  expect_idle();
}

// "Quit" ends the program with exit code 1 and the box's text and the chain
// of active calls, innermost first, for standard error.
TEST_F(PrinterTest, QuitEndsTheProgramWithTheCallChain) {
  struct Case {
    const char* name;
    const char* keys;
    std::vector<std::string> chain;
  };
  const Case cases[] = {
      {"at the open", "Q", {"OPENPRINTER", "PRINTTEST"}},
      {"at the late open, screen echo off", "Dq", {"PRINTOUT", "PRINTTEST"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptTerminal fresh;
    fresh.type(c.keys);
    Files files;
    Console quit_console(fresh, files, clock, host, shell);
    RunResult result;
    bool after_quit = false;
    int test_line = 0;
    try {
      QV_ROUTINE("PRINTTEST");
      test_line = __LINE__ - 1;
      PrintJob print(quit_console, kPrinterName);
      quit_console.line_out("first");
      after_quit = true;
    } catch (const ProgramEnd& end) {
      result.program_ended = true;
      result.exit_code = end.exit_code;
      result.error_text = end.error_text;
    }
    EXPECT_TRUE(result.program_ended);
    EXPECT_FALSE(after_quit);
    EXPECT_EQ(result.exit_code, 1);
    const std::string head = "\r\nError TERM/2014  Create error: LPT1 (DOS Error 2)";
    ASSERT_EQ(result.error_text.substr(0, head.size()), head);
    std::string rest = result.error_text.substr(head.size());
    std::regex frame("\r\nCalled from ([A-Z]+)\\(([0-9]+)\\)  ");
    std::vector<std::string> names;
    std::smatch m;
    while (std::regex_search(rest, m, frame, std::regex_constants::match_continuous)) {
      names.push_back(m[1]);
      if (m[1] == "PRINTTEST") {
        EXPECT_EQ(std::stoi(m[2]), test_line);
      }
      rest = m.suffix();
    }
    EXPECT_EQ(rest, "") << "nothing follows the last frame";
    EXPECT_EQ(names, c.chain);
    EXPECT_FALSE(file_exists("LPT1"));
  }
}

TEST_F(PrinterTest, PrinterWhoseReaderHasGoneLosesTheBytesAndTheJobGoesOn) {
  ASSERT_EQ(::mkfifo("LPT1", 0600), 0);
  int reader = ::open("LPT1", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  RunResult r = run([&] {
    PrintJob print(console(), kPrinterName);
    ::close(reader);
    console().line_out("lost");
    console().line_out("lost too");
  });
  EXPECT_FALSE(r.program_ended || r.script_ended);
  EXPECT_TRUE(box_log.boxes.empty());
  expect_idle();
}

// The printer as a FIFO to a spooler that is not running: the open must not
// wait for a reader. The reader may come before the operator's "Retry"
// (here it comes with the third open).
class SpoolerStartsFiles : public Files {
 public:
  explicit SpoolerStartsFiles(int reader_at) : reader_at_(reader_at) {}
  ~SpoolerStartsFiles() override {
    if (reader >= 0) ::close(reader);
  }
  std::unique_ptr<File> open(std::string_view name, OpenMode mode) override {
    if (++opens == reader_at_) reader = ::open("LPT1", O_RDONLY | O_NONBLOCK);
    return Files::open(name, mode);
  }
  int opens = 0;
  int reader = -1;

 private:
  int reader_at_;
};

TEST_F(PrinterTest, PrinterNobodyReadsGivesTheErrorBoxAndRetryWorksOnceItIsRead) {
  ASSERT_EQ(::mkfifo("LPT1", 0600), 0);
  auto owned = std::make_unique<SpoolerStartsFiles>(3);
  SpoolerStartsFiles& files = *owned;
  set_files(std::move(owned));
  const std::string box =
      "Error TERM/2014  Create error: LPT1;(DOS Error " + std::to_string(ENXIO) + ")";
  term.type("RR");
  RunResult r = run([&] { job(); });
  EXPECT_FALSE(r.script_ended || r.program_ended);
  ASSERT_EQ(box_log.boxes.size(), 2u);
  for (const auto& shown : box_log.boxes) EXPECT_EQ(shown.text, box);
  EXPECT_EQ(files.opens, 3);
  ASSERT_GE(files.reader, 0);
  char buffer[64] = {};
  const ssize_t got = ::read(files.reader, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0),
            "\r\nfirst+\r\nsecond");
  expect_idle();
}

// Hands the terminal over to the print utility: it records whether the
// terminal was suspended while it ran.
class OrderShell : public Shell {
 public:
  explicit OrderShell(ScriptTerminal& term) : term_(term) {}
  void run(const std::string& command_line) override {
    commands.push_back(command_line);
    suspended_while_running = term_.suspends == 1 && term_.resumes == 0;
  }
  std::vector<std::string> commands;
  bool suspended_while_running = false;

 private:
  ScriptTerminal& term_;
};

TEST_F(PrinterTest, PrintUtilityRunsWithTheTerminalHandedOver) {
  OrderShell order(term);
  Files files;
  Console utility_console(term, files, clock, host, order);
  utility_console.printer().run_print_utility();
  EXPECT_EQ(order.commands, std::vector<std::string>{"prfile32 report.prn"});
  EXPECT_TRUE(order.suspended_while_running);
  EXPECT_EQ(term.resumes, 1);
  // It runs even when there is no report file at all.
  EXPECT_FALSE(file_exists("report.prn"));
}

}  // namespace
}  // namespace qv::testing
