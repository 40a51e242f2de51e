// Option 6, "List stock": the dockets of a range whose goods are still in
// the shop (never captured, or prepaid), counted and, when asked, listed
// with a line to write on, on the screen or on the printer.
#include <optional>
#include <string>

#include "bookfile/book_file.h"
#include "bookfile/text_basics.h"
#include "console/docket_scan.h"
#include "console/menu.h"
#include "console/stock_counts.h"
#include "console/text_util.h"
#include "platform/form.h"
#include "platform/printer.h"

namespace qv {

namespace {

constexpr int kPaperCutLines = 10;

// The write-in tail: wider on paper than on the screen.
std::string detail_line(const RunState& state, long n, bool prepaid, bool print) {
  const char* tail = print ? (prepaid ? " _____prepaid_____" : " _________________")
                           : (prepaid ? " ___Prepaid___" : " _____________");
  return state.cPrefix + five_digits(n) + tail;
}

void write_totals(Console& console, const RunState& state, long from, long to, long stock,
                  long prepaid) {
  QV_ROUTINE("STOCKTOTALS");
  console.line_out(std::string(22, '-'));
  console.line_out("Total dockets in stock, numbers");
  console.line_out("     " + state.cPrefix + five_digits(from) + " to " + state.cPrefix +
                   five_digits(to) + ":" + right_aligned(static_cast<double>(stock), 6));
  if (prepaid > 0)
    console.line_out("       (Of those," + right_aligned(static_cast<double>(prepaid), 3) +
                     " = pre-paid.)");
}

// One field of its own form; false after Esc.
bool ask_yes_no(Console& console, int row, const char* prompt, bool& value) {
  QV_ROUTINE("ASKYESNO");
  Form form(console);
  form.yes_no(row, 0, prompt, value);
  form.read();
  return console.last_key() != kEsc;
}

}  // namespace

void list_stock(Console& console, RunState& state) {
  QV_ROUTINE("LISTSTOCK");
  if (!begin_option(console, state, 6, "****** List stock ******")) return;

  if (!ask_yes_no(console, 3, "Output to printer? ", state.lPrint)) return;
  long nFrom = 1;
  long nTo = kRecordCount;
  {
    Form form(console);
    form.number(4, 0, "Docket numbers from: ", nFrom, "99999").range(1, kRecordCount);
    form.number(4, 32, "to", nTo, "99999").range(1, kRecordCount);
    form.read();
    if (console.last_key() == kEsc) return;
  }
  if (!range_in_order(console, nFrom, nTo)) return;
  if (!ask_yes_no(console, 5, "Show individual docket numbers? ", state.lShowDetail)) return;

  console.screen().clear_rect(6, 0, 6, 62);
  console.screen().move_cursor(6, 0);
  BookText book;
  if (!read_whole_book(console, state, book)) return;

  const bool print = state.lPrint;
  const bool detail = state.lShowDetail;
  std::optional<PrintJob> job;
  if (print) job.emplace(console, kPrinterName);
  if (detail) {
    console.line_out("Docket No.");
    console.line_out("----------");
  }
  // On the screen the first pause comes after 22 lines: with the heading
  // that fills the rows below the cleared row 6 up to the pause text.
  ListPause pause(2, false);
  long stock = 0;
  long prepaid = 0;
  if (detail) {
    scan_dockets(console, book, nFrom, nTo, [&](long n, std::string_view record) {
      if (!is_stock(record)) return;
      const bool paid = is_prepaid(record);
      console.line_out(detail_line(state, n, paid, print));
      if (!print) pause.after_line(console);
      if (paid) ++prepaid;
      ++stock;
    });
  } else {
    // Without the list a docket only adds to the counts: a block at a time.
    scan_docket_blocks(console, nFrom, nTo, [&](long first, long last) {
      const StockCounts counts = count_stock(book, first, last);
      stock += counts.stock;
      prepaid += counts.prepaid;
    });
  }
  write_totals(console, state, nFrom, nTo, stock, prepaid);

  if (print) {
    console.printer().paper_cut(kPaperCutLines);
    return;  // the job closes on the way out; no key wait after printing
  }
  console.any_key_wait();
}

}  // namespace qv
