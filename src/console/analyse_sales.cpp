// Option 5, "Analyse sales": the captured dockets of a range of numbers and
// of capture dates, summed by type code, on the screen or on the printer.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>

#include "bookfile/book_file.h"
#include "console/docket_scan.h"
#include "console/menu.h"
#include "console/text_util.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/printer.h"

namespace qv {

namespace {

constexpr int kTypeCodes = 10;
constexpr int kPaperCutLines = 45;

// Amount fields are tens of cents. A damaged field may hold a decimal point
// ("12.5"), so each is kept in thousandths of a ten-cent unit: every field
// of four characters then sums exactly as a whole number.
constexpr long long kAmountScale = 1000;

const char* const kTypeLabels[kTypeCodes] = {
    " Undefined          ", " Drycleaning        ", " Laundry            ", " Curtains           ",
    " Mending            ", " Specials           ", " Shoe repairs       ", " Suits              ",
    " Prepayments        ", " Cancelled          "};

// Day codes are kept in hundredths, since a damaged field may hold a point
// ("7.5" lies between day codes 7 and 8).
constexpr long long kDayCodeScale = 100;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// What the analysis reads of a record: its day code, its type code (0 when
// the 4th character is no digit or missing) and its amount.
struct SaleFields {
  long long day_code;  // hundredths
  int type;
  long long amount;  // thousandths of a ten-cent unit
};

// Eight digits, as nearly every record holds them, are read at once;
// anything else field by field, by the rule for a number at the start of a
// text.
SaleFields read_sale(std::string_view record) {
  if (record.size() == 8 && eight_digits(record.data())) {
    const EightDigits halves = eight_digit_halves(record.data());
    const unsigned day_code = halves.first / 10;
    return {day_code * kDayCodeScale, static_cast<int>(halves.first - day_code * 10),
            halves.second * kAmountScale};
  }
  return {scaled_number_at_start(record.substr(0, 3), 2),
          record.size() > 3 && is_digit(record[3]) ? record[3] - '0' : 0,
          scaled_number_at_start(record.substr(std::min<std::size_t>(4, record.size())), 3)};
}

struct SalesTotals {
  std::array<long, kTypeCodes> count{};
  std::array<long long, kTypeCodes> amount{};

  // A docket not counted adds nothing; adding zero rather than jumping past
  // the sums keeps the scan free of a jump that no pattern predicts.
  void add(const SaleFields& sale, bool counted) {
    count[static_cast<std::size_t>(sale.type)] += counted;
    amount[static_cast<std::size_t>(sale.type)] += counted ? sale.amount : 0;
  }
  long total_count() const { return std::accumulate(count.begin(), count.end(), 0L); }
  long long total_amount() const { return std::accumulate(amount.begin(), amount.end(), 0LL); }
};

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

// The date filter. A range whose end lies before its start runs over the
// end of the year. Either way a day code below 1 is never a sale: the
// docket was not captured, or lies beyond the end of a short book.
class DateFilter {
 public:
  DateFilter(long from_code, long to_code)
      : from_(from_code * kDayCodeScale),
        to_(to_code * kDayCodeScale),
        head_from_(head_of(from_code, '0')),
        head_to_(head_of(to_code, '9')) {}
  bool counts(long long code) const {
    if (wraps()) return (code >= kDayCodeScale) & ((code <= to_) | (code >= from_));
    // The start is at least day code 1, so the test below it is implied.
    return (code >= from_) & (code <= to_);
  }
  bool wraps() const { return to_ < from_; }

  // The same test for a record of eight digits, on its first four
  // characters (day code and type code) as leading_four() gives them: the
  // range runs from the from day code with type 0 to the to day code with
  // type 9, and digits compare as their numbers do.
  template <bool kWraps>
  bool counts_head(std::uint32_t head) const {
    if constexpr (kWraps) {
      return (head >= kFirstDayHead) & ((head <= head_to_) | (head >= head_from_));
    } else {
      return head - head_from_ <= head_to_ - head_from_;
    }
  }

 private:
  // The day codes of the form are 1 to 372: three digits.
  static std::uint32_t head_of(long day_code, char type) {
    char text[16];
    std::snprintf(text, sizeof text, "%03ld%c", day_code, type);
    return leading_four(text);
  }
  static inline const std::uint32_t kFirstDayHead = leading_four("0010");

  long long from_;
  long long to_;
  std::uint32_t head_from_;
  std::uint32_t head_to_;
};

// A record that is not eight digits, or not whole, by the rule for a number
// at the start of a text. Out of line: the scan meets it seldom.
[[gnu::noinline]] void add_by_fields(std::string_view record, const DateFilter& dates,
                                     SalesTotals& totals) {
  const SaleFields sale = read_sale(record);
  totals.add(sale, dates.counts(sale.day_code));
}

// A docket of eight digits adds its count and its amount field (up to 9999
// a docket, so at most 32000 x 9999 in all) as one number: the count from
// this bit up, the amount below it.
constexpr std::uint64_t kOneDocket = std::uint64_t{1} << 40;

// Dockets first..last, each a whole record of the book text. Two sets of
// sums, for odd and even dockets, so that two dockets of one type running
// make no chain of adds to one place.
template <bool kWraps>
[[gnu::noinline]] void add_whole_records(const std::string& book, long first, long last,
                                         const DateFilter& dates, SalesTotals& totals) {
  std::uint64_t packed[2][kTypeCodes] = {};
  const char* record = book.data() + (first - 1) * kRecordSize;
  for (long n = first; n <= last; ++n, record += kRecordSize) {
    const std::uint64_t word = eight_chars(record);
    if (non_digits(word) != 0) [[unlikely]] {
      add_by_fields(std::string_view(record, 8), dates, totals);
      continue;
    }
    const std::uint64_t counted = dates.counts_head<kWraps>(leading_four(record));
    const auto type = static_cast<unsigned>((word >> 24) & 0xFF) - '0';
    const unsigned amount = four_digit_value(static_cast<std::uint32_t>(word >> 32) - 0x30303030u);
    packed[n & 1][type] += (kOneDocket + amount) & (0 - counted);
  }
  for (int type = 0; type < kTypeCodes; ++type) {
    const std::uint64_t sum = packed[0][type] + packed[1][type];
    totals.count[static_cast<std::size_t>(type)] += static_cast<long>(sum / kOneDocket);
    totals.amount[static_cast<std::size_t>(type)] +=
        static_cast<long long>(sum % kOneDocket) * kAmountScale;
  }
}

// Dockets first..last of the book text, as read_sale() and the filter see
// them.
void add_dockets(const std::string& book, long first, long last, const DateFilter& dates,
                 SalesTotals& totals) {
  const long whole = book.size() >= 8 ? static_cast<long>((book.size() - 8) / kRecordSize) + 1 : 0;
  const long whole_last = std::min(last, whole);
  if (first <= whole_last) {
    if (dates.wraps())
      add_whole_records<true>(book, first, whole_last, dates, totals);
    else
      add_whole_records<false>(book, first, whole_last, dates, totals);
  }
  for (long n = std::max(first, whole_last + 1); n <= last; ++n)
    add_by_fields(record_of(book, n), dates, totals);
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
  std::string book;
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
