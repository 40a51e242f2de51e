#pragma once
// Test fixture for everything that runs on the console: a fresh temporary
// folder as the current directory, the scripted terminal, a fixed clock and
// host name, a shell that records instead of running, and a log of the
// message boxes shown on the console. Files can be swapped
// for a faulty one before the console is first used.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "console/run_state.h"
#include "platform/console.h"
#include "platform/script_terminal.h"
#include "support/box_log.h"

namespace qv::testing {

struct RunResult {
  bool script_ended = false;   // the keys ran out at a key wait
  bool program_ended = false;  // ProgramEnd was thrown
  int exit_code = 0;
  std::string error_text;
};

class AppTest : public ::testing::Test {
 protected:
  AppTest();
  ~AppTest() override;

  // Made on first use; set_files() before that swaps the file layer.
  Console& console();
  void set_files(std::unique_ptr<Files> files);
  const Screen& screen() { return console().screen(); }

  // Runs the body until the script ends or the program ends.
  RunResult run(const std::function<void()>& body);
  // Runs MAIN; a normal return counts as a program end with its exit code.
  RunResult run_main();

  // Files in the test's folder, byte for byte.
  void write_file(const std::string& name, const std::string& bytes);
  std::string read_file(const std::string& name) const;
  bool file_exists(const std::string& name) const;
  // A book of 32000 empty records, with records set from a list.
  static std::string empty_book();
  static void set_record(std::string& book, long n, const std::string& record);

  // A state with book "AB" current (the book file is written too).
  RunState state_with_book(const std::string& prefix = "AB");

  // Text of `len` cells at (row,col) of the current screen.
  std::string text_at(int row, int col, int len) { return screen().text(row, col, len); }
  // Whether any wait screen or the current screen shows `text` on a row.
  bool was_shown(const std::string& text);

  ScriptTerminal term;
  FixedClock clock{{28, 12, 2016}, 32707};
  FixedHostName host{"FRONTDESK2"};
  RecordingShell shell;
  // The message boxes of the console's run.
  BoxLog box_log;
  std::string dir;

 private:
  std::string old_dir_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<Console> console_;
};

}  // namespace qv::testing
