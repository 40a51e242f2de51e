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
  // Bytes for the target while printing is on (line output sends CR LF first).
  void send(std::string_view bytes);
  // n empty lines, then a line holding GS V 1.
  void paper_cut(int empty_lines);
  // Hands the terminal to "prfile32 report.prn" and waits for it.
  void run_print_utility();

  const std::string& target_name() const { return name_; }
  bool is_open() const { return file_ != nullptr; }

 private:
  // Tries to open under the current name, with the error handler box on
  // failure. `late` is the late open: "Default" then leaves no name at all.
  void open_target(bool late);

  Console& console_;
  std::string name_ = kPrinterName;
  bool has_name_ = true;
  std::unique_ptr<File> file_;
  bool printing_ = false;
};

// A print job's steps 1 to 3 and 5 to 7 around the job's own lines.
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
