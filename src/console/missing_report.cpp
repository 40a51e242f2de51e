#include "console/missing_report.h"

#include "bookfile/book_file.h"
#include "console/text_util.h"
#include "platform/call_chain.h"
#include "platform/printer.h"

namespace qv {

namespace {

constexpr int kHeaderWidth = 35;
// The header block is 5 lines and every entry 2; the page ends after the
// entry that takes it past this count, so a page holds 30 entries.
constexpr int kHeaderLines = 5;
constexpr int kEntryLines = 2;
constexpr int kPageLines = 63;

const char* const kColumnHeader =
    "Dkt No. | Name      | Brief descript.  | Date   | Amount  | Remarks";
const char* const kEntryRule =
    "--------|-----------|------------------|--------|---------|-------------------";
const char* const kEntryTail = " |           |                  |        |         |";
const char* const kPrepaidTail = " |           |                  |        |         | PREPAID";
const char* const kClosingRule =
    "--------'-----------'------------------'--------'---------'-------------------";

// The report's lines. Without a console it only counts the header blocks,
// so that the page total is found by the very scan that writes them.
class ReportWriter {
 public:
  ReportWriter(Console* console, const std::string& prefix, const ReportRanges& ranges, long count,
               const std::string& header, long pages)
      : console_(console), prefix_(prefix), ranges_(ranges), count_(count), pages_(pages) {
    header_ = header.substr(0, kHeaderWidth);
    header_.resize(kHeaderWidth, ' ');
  }

  void header_block(long page) {
    ++headers_;
    if (!console_) return;
    // The date is read as each header line is written.
    const std::string today = date_text(console_->clock().today());
    console_->line_out("Docket stock take - " + today + "  " + header_ + "Page" +
                       right_aligned(static_cast<double>(page), 3) + " of" +
                       right_aligned(static_cast<double>(pages_), 3));
    console_->line_out(std::string("Range") + (ranges_.has_second() ? "s" : "") + ": " +
                       span(ranges_.nFrom, ranges_.nTo));
    if (ranges_.has_second()) console_->same_line_out(" & " + span(ranges_.nFrom1, ranges_.nTo1));
    if (ranges_.has_third()) console_->same_line_out(" & " + span(ranges_.nFrom2, ranges_.nTo2));
    console_->same_line_out("  Qty listed:" + right_aligned(static_cast<double>(count_), 5));
    console_->line_out("");
    console_->line_out(kColumnHeader);
  }

  void entry(long n, bool prepaid) {
    if (!console_) return;
    console_->line_out(kEntryRule);
    console_->line_out(prefix_ + five_digits(n) + (prepaid ? kPrepaidTail : kEntryTail));
  }

  void form_feed() {
    if (console_) console_->same_line_out("\f");
  }

  void closing_rule() {
    if (console_) console_->line_out(kClosingRule);
  }

  long headers() const { return headers_; }

 private:
  std::string span(long from, long to) const {
    return prefix_ + five_digits(from) + "-" + five_digits(to);
  }

  Console* console_;
  const std::string& prefix_;
  const ReportRanges& ranges_;
  long count_;
  std::string header_;
  long pages_;
  long headers_ = 0;
};

// The scan of the report: a header block at the first docket of every page,
// whether or not that docket is missing, and a form feed behind the entry
// that fills a page.
void scan(const std::string& book_copy, const ReportRanges& ranges, ReportWriter& out) {
  long page = 1;
  bool new_page = true;
  int lines = 0;
  for (long n = ranges.nFrom; n >= 1 && n <= ranges.last() && n <= kRecordCount;
       n = ranges.next(n)) {
    if (new_page) {
      out.header_block(page++);
      new_page = false;
      lines = kHeaderLines;
    }
    const std::string_view record = record_of(book_copy, n);
    if (is_missing_docket(record)) {
      out.entry(n, is_prepaid(record));
      lines += kEntryLines;
    }
    if (lines > kPageLines) {
      out.form_feed();
      new_page = true;
    }
  }
  out.closing_rule();
}

}  // namespace

void MISSINGREPORT(Console& console, const std::string& book_copy, const std::string& prefix,
                   const ReportRanges& ranges, long count, const std::string& header) {
  QV_ROUTINE("MISSINGREPORT");

  ReportWriter counter(nullptr, prefix, ranges, count, header, 0);
  scan(book_copy, ranges, counter);

  bool report_file_open = false;
  {
    PrintJob job(console, kReportFileName);
    // After "Default" the job falls back to the printer device; the print
    // utility would then print an earlier report as this one.
    report_file_open =
        console.printer().is_open() && console.printer().target_name() == kReportFileName;
    ReportWriter writer(&console, prefix, ranges, count, header, counter.headers());
    scan(book_copy, ranges, writer);
  }
  if (report_file_open) console.printer().run_print_utility();
}

}  // namespace qv
