#pragma once
// The print state and print jobs: the print target ("LPT1" or "report.prn"),
// its open and late open, the error handler box, the paper cut and the print
// utility run.
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace qv {

class Console;

inline constexpr const char* kPrinterName = "LPT1";
inline constexpr const char* kReportFileName = "report.prn";

class Printer {
 public:
  explicit Printer(Console& console);
  ~Printer();

  // Closes an open target, takes the name and opens it; a failure shows the
  // error handler box.
  void open(std::string_view name);
  // Closes the target, writing nothing; the name becomes "LPT1" again.
  void close();
  bool printing() const { return printing_; }
  void set_printing(bool on) { printing_ = on; }
  // Bytes for the target while printing is on (line output sends CR LF
  // first). When no target is open but a name is set (the job's open was
  // answered "Default"), the open is tried once more first.
  void send(std::string_view bytes);
  // n empty lines, then a line holding GS V 1, the receipt printer's cut.
  void paper_cut(int empty_lines);
  // Hands the terminal to "prfile32 report.prn", waits for it and takes the
  // terminal back; what the utility wrote stays on the screen until the
  // program draws over it.
  void run_print_utility();

  const std::string& target_name() const { return name_; }
  bool is_open() const { return file_ != nullptr; }

 private:
  // Tries to open under the current name, with the error handler box on
  // failure until a button other than "Retry" is chosen. `late` is the
  // retry at a job's first output: "Default" there leaves no name at all,
  // so the rest of the job is dropped without another box.
  void open_target(bool late);

  Console& console_;
  std::string name_ = kPrinterName;
  bool has_name_ = true;
  std::unique_ptr<File> file_;
  bool printing_ = false;
};

// The frame of every print job, around the job's own lines. Made, it opens
// the target (with the error handler box on failure), then turns screen
// echo off and printing on, so the job's line output goes to the target
// alone. Destroyed, it turns printing off, closes the target (the name
// becomes "LPT1" again) and turns screen echo back on, so nothing of a job
// lasts beyond it. Only "Quit" in the error handler box leaves a job in
// between, and that ends the program.
class PrintJob {
 public:
  PrintJob(Console& console, std::string_view target);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

 private:
  Console& console_;
};

}  // namespace qv
