// Option 7, "Check stock": the stock take. The dockets found in the shop are
// marked in a copy of the book held in memory; the missing ones are listed
// and may be printed as the missing-dockets report. Nothing of it is ever
// written back to the book file.
#include <string>

#include "bookfile/book_file.h"
#include "console/docket_prompt.h"
#include "console/docket_scan.h"
#include "console/menu.h"
#include "console/missing_report.h"
#include "console/report_ranges.h"
#include "console/text_util.h"
#include "platform/call_chain.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/message_box.h"

namespace qv {

namespace {

constexpr int kFirstPromptRow = 5;
// The rows below the title that a stop at the header prompt clears.
constexpr int kWorkTop = 3;
constexpr int kRowClearRight = 62;
constexpr int kHeaderWidth = 35;

// What one stock take keeps from its start to its end.
struct StockTake {
  Console& console;
  RunState& state;

  // The two values that carry the program's fixed names, which stand as
  // they are whatever their case (as nMenuOption and cPrefix do):
  long nRec = 0;          // the previous number of the docket-number prompt
  bool LCHECKING = true;  // going on without asking

  // This code's own working values, named as everything else is:
  std::string copy{};              // the book with this stock take's marks
  int list_row = kFirstPromptRow;  // where the next prompt or line goes
  bool reported = true;            // no docket cleared since the start or the report
};

// Writes a day code over the record's first three characters, as far as
// the copy holds them.
void mark(std::string& copy, long n, const char* day_code) {
  const std::size_t at = static_cast<std::size_t>((n - 1) * kRecordSize);
  for (std::size_t i = 0; i < 3 && at + i < copy.size(); ++i) copy[at + i] = day_code[i];
}

void advance(StockTake& t) {
  t.list_row = FINDNEXTROW(t.console, t.list_row);
}

// The prompt row with the accepted number in the field's columns.
std::string number_row(long n) {
  return "Number(" + five_digits(n) + ")?  " + right_aligned(static_cast<double>(n), 5);
}

void two_tones(Console& console) {
  console.tone(1000, 1);
  console.tone(600, 2);
}

// One docket number keyed in and judged by its record in the copy.
void handle_docket(StockTake& t) {
  QV_ROUTINE("CHECKDOCKET");
  Console& console = t.console;
  const long n = t.nRec;
  // A copy: the marks below change the book copy under a view.
  const std::string record(record_of(t.copy, n));
  console.say(t.list_row, 0, number_row(n));
  if (record.compare(0, 3, kClearedMark) == 0) {
    two_tones(console);
    const int choice = message_box(
        console,
        "Docket number " + BURSTDATA(t.state.cPrefix, n, record).substr(0, 7) + " already cleared.",
        {"Okay", "UNclear"});
    if (choice != 2) return;  // asked again on the same row
    mark(t.copy, n, "000");
    console.say(t.list_row, 0, number_row(n) + " - Not cleared.");
    advance(t);
  } else if (record == kEmptyRecord || is_prepaid(record)) {
    mark(t.copy, n, kClearedMark);
    console.say(t.list_row, 23, "Cleared");
    t.reported = false;
    advance(t);
  } else {
    two_tones(console);
    advance(t);
    console.say(t.list_row, 0, BURSTDATA(t.state.cPrefix, n, record) + " - already collected.");
    advance(t);
  }
}

// Docket numbers one after another until "E" or Esc.
void entry(StockTake& t) {
  QV_ROUTINE("CLEARDOCKETS");
  for (;;) {
    const DocketPrompt answer = docket_number_prompt(t.console, t.list_row, t.nRec);
    if (answer == DocketPrompt::kExit) return;
    if (answer != DocketPrompt::kNumber) continue;
    if (t.nRec == 0) {
      message_box(t.console, "To exit: Press Escape or enter E");
      continue;
    }
    handle_docket(t);
  }
}

// "Y" to print: the header of the report, then the report. Esc at the
// header is the operator's choice to stop instead.
void header_and_report(StockTake& t, const MissingList& list) {
  QV_ROUTINE("STOCKREPORT");
  Console& console = t.console;
  advance(t);
  std::string cDesc(kHeaderWidth, ' ');
  console.say(t.list_row, 0, "Header for report (e.g. Branch name):");
  advance(t);
  {
    Form form(console);
    form.text(t.list_row, 10, "", cDesc, "!" + std::string(kHeaderWidth - 1, 'X'));
    form.read();
  }
  if (console.last_key() == kEsc) {
    t.LCHECKING = false;
    t.nRec = 0;
    console.screen().clear_rect(kWorkTop, 0, kListBottom, kListRight);
    console.screen().move_cursor(kWorkTop, 0);
    t.list_row = kWorkTop + 1;
    return;
  }
  advance(t);
  console.say(t.list_row, 10, "Generating report...");
  advance(t);
  advance(t);
  MISSINGREPORT(console, t.copy, t.state.cPrefix, list.ranges, list.missing, cDesc);
  t.reported = true;
  t.state.lPrint = false;
  t.LCHECKING = false;
}

void clear_more(StockTake& t) {
  QV_ROUTINE("CLEARMORE");
  Console& console = t.console;
  std::string cAnswer = "Y";
  advance(t);
  {
    Form form(console);
    form.text(t.list_row, 0, "Clear more docket numbers? ", cAnswer, "Y");
    form.read();
  }
  if (cAnswer == "N") t.LCHECKING = false;
  console.screen().clear_rect(t.list_row, 0, t.list_row, kRowClearRight);
  console.screen().move_cursor(t.list_row, 0);
}

// Before every pass: go on, end, or ask whether to drop the marks.
bool another_pass(StockTake& t) {
  if (t.LCHECKING) return true;
  if (t.reported) return false;
  QV_ROUTINE("ABANDONTAKE");
  const int choice =
      message_box(t.console, "Are you sure you want to abandon this stock take?", {"No", "Yes"});
  if (choice == 2) return false;
  t.LCHECKING = true;
  return true;
}

}  // namespace

void check_stock(Console& console, RunState& state) {
  QV_ROUTINE("CHECKSTOCK");
  if (!begin_option(console, state, 7, "****** Check stock ******")) return;
  // A book that cannot be opened is not a book of missing dockets.
  StockTake t{console, state};
  if (!read_whole_book(console, state, t.copy)) return;

  while (another_pass(t)) {
    entry(t);
    MissingList list;
    const RangesOutcome outcome =
        report_ranges_and_list(console, state, t.copy, t.list_row, t.nRec, list);
    if (outcome == RangesOutcome::kMissingDockets && state.lPrint) {
      header_and_report(t, list);
    } else {
      clear_more(t);
    }
  }
}

}  // namespace qv
