// Option 5, "Analyse sales": the captured dockets of a range of numbers and
// of capture dates, summed by type code, on the screen or on the printer.
#include <optional>
#include <string>

#include "bookfile/book_file.h"
#include "console/docket_scan.h"
#include "console/menu.h"
#include "console/sales_sums.h"
#include "console/text_util.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/printer.h"

namespace qv {

namespace {

constexpr int kPaperCutLines = 45;

const char* const kTypeLabels[kTypeCodes] = {
    " Undefined          ", " Drycleaning        ", " Laundry            ", " Curtains           ",
    " Mending            ", " Specials           ", " Shoe repairs       ", " Suits              ",
    " Prepayments        ", " Cancelled          "};

// A sum of amount fields in currency units, two decimals. The rounding to
// cents is done on the whole number: a half cent in binary floating point
// may lie just below the half and round the wrong way.
std::string money(long long scaled_amount, int width) {
  constexpr long long kPerCent = 10 * kAmountScale / 100;
  const long long half = scaled_amount < 0 ? -kPerCent / 2 : kPerCent / 2;
  const long long cents = (scaled_amount + half) / kPerCent;
  return right_aligned(static_cast<double>(cents) / 100.0, width, 2);
}

// A date "dd/mm" of the form: its day and month, or false when it is no date
// (the month's length plays no part, so 31/02 passes).
struct DayMonth {
  long day = 0;
  long month = 0;
};
bool parse_date(const std::string& text, DayMonth& date) {
  double day = number_at_start(std::string_view(text).substr(0, 2));
  double month =
      number_at_start(std::string_view(text).substr(text.size() < 2 ? 0 : text.size() - 2));
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  date.day = static_cast<long>(day);
  date.month = static_cast<long>(month);
  return true;
}

long day_code_of(const DayMonth& date) {
  return static_cast<long>(number_at_start(BUILDDATA(date.day, date.month, 0, 0).substr(0, 3)));
}

std::string date_range_part(const DayMonth& date) {
  return right_aligned(static_cast<double>(date.day), 2) + " " + month_name(date.month);
}

void write_header(Console& console, const RunState& state, long from, long to,
                  const DayMonth& dfrom, const DayMonth& dto) {
  QV_ROUTINE("SALESHEADER");
  console.line_out(" Sales analysis - printed " + date_text(console.clock().today()));
  console.line_out(" Dockets " + state.cPrefix + five_digits(from) + " to " + state.cPrefix +
                   five_digits(to));
  console.line_out(" Date range: " + date_range_part(dfrom) + " - " + date_range_part(dto));
  console.line_out(std::string(39, '-'));
}

void write_summary(Console& console, const SalesTotals& totals) {
  QV_ROUTINE("SALESSUMMARY");
  console.line_out(" Type                 Qty        Sales");
  console.line_out(" ----                 ---        -----");
  auto row = [&](int type) {
    console.line_out(kTypeLabels[type] + right_aligned(totals.count[type], 5) +
                     money(totals.amount[type], 13));
  };
  for (int type = 1; type < kTypeCodes; ++type) row(type);
  if (totals.count[0] > 0) row(0);
  const std::string rule = " ------             -----  -----------";
  console.line_out(rule);
  console.line_out(" Totals             " + right_aligned(totals.total_count(), 5) +
                   money(totals.total_amount(), 13));
  console.line_out(rule);
}

}  // namespace

void analyse_sales(Console& console, RunState& state) {
  QV_ROUTINE("ANALYSESALES");
  SalesTotals totals;
  if (!begin_option(console, state, 5, "****** Sales Report & Analysis ******")) return;

  long nFrom = 1;
  long nTo = kRecordCount;
  state.lShowDetail = false;
  state.lPrint = false;
  Form form(console);
  form.number(4, 0, "Docket numbers from: ", nFrom, "99999").range(1, kRecordCount - 1);
  form.number(4, 28, "to", nTo, "99999").range(2, kRecordCount);
  form.text(5, 0, " Dated (DD/MM) from: ", state.cDFrom, "99/99");
  form.text(5, 28, "to", state.cDTo, "99/99");
  form.yes_no(6, 0, "Show individual docket details? ", state.lShowDetail);
  form.yes_no(7, 0, "Output to printer? ", state.lPrint);
  form.read();
  if (console.last_key() == kEsc) return;

  if (!range_in_order(console, nFrom, nTo)) return;
  DayMonth date_from;
  DayMonth date_to;
  if (!parse_date(state.cDFrom, date_from)) {
    error_box(console, 5, "Invalid 'from' date");
    return;
  }
  if (!parse_date(state.cDTo, date_to)) {
    error_box(console, 5, "Invalid 'to' date");
    return;
  }
  const long from_code = day_code_of(date_from);
  const long to_code = day_code_of(date_to);

  // Read before any output is set up, so that a book that cannot be opened
  // is reported without a print job around the message.
  BookText book;
  if (!read_whole_book(console, state, book)) return;

  const bool print = state.lPrint;
  const bool detail = state.lShowDetail;
  console.screen().clear_rect(8, 0, 8, 62);
  console.screen().move_cursor(8, 0);
  std::optional<PrintJob> job;
  if (print) {
    console.line_out("Printing...");
    job.emplace(console, kPrinterName);
  } else if (!detail) {
    console.say(9, 0, "working...");
  }

  // The printed list never pauses; on the screen the first pause comes after
  // 21 lines, below the form.
  ListPause pause(3, true);
  const DateFilter dates(from_code, to_code);
  bool interrupted = false;
  if (detail) {
    interrupted = scan_dockets(console, book, nFrom, nTo, [&](long n, std::string_view record) {
      const SaleFields sale = read_sale(record);
      const bool counted = dates.counts(sale.day_code);
      totals.add(sale, counted);
      if (!counted) return;
      console.line_out(BURSTDATA(state.cPrefix, n, record));
      if (!print) pause.after_line(console);
    });
  } else {
    // Without the list a docket only adds to the sums: a block at a time.
    interrupted = scan_docket_blocks(console, nFrom, nTo, [&](long first, long last) {
      add_dockets(book, first, last, dates, totals);
    });
  }

  if (detail) {
    console.line_out("end of list");
    if (interrupted) console.same_line_out(" (interrupted)");
    console.line_out("");
    if (!print) console.any_key_wait();
  } else if (!print) {
    console.screen().clear_rect(8, 0, 9, 62);  // takes "working..." away
    console.screen().move_cursor(8, 0);
  }
  if (detail || print) write_header(console, state, nFrom, nTo, date_from, date_to);
  write_summary(console, totals);

  if (print) {
    console.printer().paper_cut(kPaperCutLines);
    return;  // the job closes on the way out; no key wait after printing
  }
  console.any_key_wait();
}

}  // namespace qv
