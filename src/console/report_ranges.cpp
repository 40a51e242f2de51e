#include "console/report_ranges.h"

#include <algorithm>
#include <cstdint>

#include "bookfile/book_file.h"
#include "console/docket_prompt.h"
#include "console/docket_scan.h"
#include "console/missing_dockets.h"
#include "console/text_util.h"
#include "platform/call_chain.h"
#include "platform/form.h"
#include "platform/keys.h"

namespace qv {

namespace {

constexpr int kFirstRangeRow = 3;
constexpr int kFromCol = 28;
constexpr int kToCol = 37;
// A further range is only offered while the one before leaves room for it.
constexpr long kLastFrom = kHighestDocket - 1;
// Missing-docket lines between two list pauses.
constexpr long kLinesPerPause = 16;
// A list longer than this has scrolled its ranges away: they are named again.
constexpr long kShortList = 15;
// Row 6 is cleared up to here, beyond the list area.
constexpr int kRowClearRight = 62;

bool ended_with_esc(Console& console) {
  return console.last_key() == kEsc;
}

// Range 1. A to-number below the from-number (also the 0 that PgUp, PgDn or
// Ctrl+W leave from the first field) would make the scan run past the range,
// so the form is asked again. False after Esc.
bool read_first_range(Console& console, ReportRanges& r) {
  QV_ROUTINE("FIRSTRANGE");
  for (;;) {
    console.screen().clear_rect(kFirstRangeRow, 0, kListBottom, kListRight);
    console.screen().move_cursor(kFirstRangeRow, 0);
    r = ReportRanges{};
    console.say(kFirstRangeRow, 0, "Report from docket number:        to");
    {
      Form form(console);
      form.number(kFirstRangeRow, kFromCol, "", r.nFrom, "99999").strict_range(1, kLastFrom);
      form.number(kFirstRangeRow, kToCol, "", r.nTo, "99999").strict_range(2, kHighestDocket);
      form.read();
    }
    if (ended_with_esc(console)) return false;
    if (range_in_order(console, r.nFrom, r.nTo)) return true;
  }
}

// Range 2 or 3 at `row`, after a range that ends at `before`. The to-number
// is tested against `before`, not against `from`: a range that ends before
// it starts is dropped afterwards. False after Esc.
bool read_further_range(Console& console, int row, long before, long& from, long& to) {
  QV_ROUTINE("FURTHERRANGE");
  console.say(row, 0, "and from (or press Enter):        to");
  {
    Form form(console);
    form.number(row, kFromCol, "", from, "99999").valid([&] {
      return from == 0 || (from > before && from <= kLastFrom);
    });
    form.read();
  }
  bool esc = ended_with_esc(console);
  if (!esc && from > 0) {
    Form form(console);
    form.number(row, kToCol, "", to, "99999").valid([&] {
      return to == 0 || (to > before + 1 && to <= kHighestDocket);
    });
    form.read();
    esc = ended_with_esc(console);
  }
  if (from == 0 || to < from) from = to = 0;
  return !esc;
}

// The three range forms; false when one of them ended with Esc.
bool read_ranges(Console& console, ReportRanges& r) {
  QV_ROUTINE("REPORTRANGES");
  if (!read_first_range(console, r)) return false;
  if (r.nTo < kLastFrom && !read_further_range(console, 4, r.nTo, r.nFrom1, r.nTo1)) return false;
  if (r.has_second() && r.nTo1 < kLastFrom &&
      !read_further_range(console, 5, r.nTo1, r.nFrom2, r.nTo2))
    return false;
  return true;
}

// The screen list of the missing dockets. False when Esc ended the scan; an
// Esc at a list pause only turns the pauses off. The dockets of each range
// are looked at 64 at a time; each is still listed, and then polled, in
// its turn.
bool list_missing(Console& console, const std::string& prefix, const std::string& book_copy,
                  const ReportRanges& r, int& list_row, long& missing) {
  QV_ROUTINE("LISTMISSING");
  long NLINE = 1;
  bool pauses = true;
  console.refresh();  // the polls draw nothing; the screen as the scan begins
  // The ranges there, in order: each begins above the end of the one before.
  const long ranges[3][2] = {{r.nFrom, r.nTo}, {r.nFrom1, r.nTo1}, {r.nFrom2, r.nTo2}};
  const int count = r.has_second() ? (r.has_third() ? 3 : 2) : 1;
  const long last = std::min<long>(r.last(), kRecordCount);
  for (int i = 0; i < count; ++i) {
    const long range_last = std::min(ranges[i][1], last);
    for (long first = std::max(ranges[i][0], 1L); first <= range_last; first += 64) {
      const long block_last = std::min(range_last, first + 63);
      const std::uint64_t bits = missing_bits(book_copy, first, block_last);
      if (bits == 0) {
        // Nothing to list here: only the polls.
        if (poll_dockets(console, first, block_last) != 0) return false;
        continue;
      }
      for (long n = first; n <= block_last; ++n) {
        if ((bits >> (n - first)) & 1) {
          const std::string_view record = record_of(book_copy, n);
          list_row = FINDNEXTROW(console, list_row);
          const std::string line = BURSTDATA(prefix, n, record);
          console.say(list_row, 1, is_prepaid(record) ? line + "PAID?!" : line.substr(0, 7));
          ++missing;
          if (NLINE >= kLinesPerPause && pauses) {
            list_row = FINDNEXTROW(console, list_row);
            console.say(list_row, 0, "paused - press any key or Escape ");
            if (console.key_wait() == kEsc) pauses = false;
            NLINE = 0;
          }
          ++NLINE;
        }
        if (console.key_poll() == kEsc) return false;
      }
    }
  }
  return true;
}

std::string range_numbers(long from, long to) {
  return right_aligned(static_cast<double>(from), 6) + " to" +
         right_aligned(static_cast<double>(to), 6);
}

void summary(Console& console, const ReportRanges& r, int& list_row, long missing) {
  if (missing > kShortList) {
    list_row = FINDNEXTROW(console, list_row);
    console.say(list_row, 0, "Selected range:" + range_numbers(r.nFrom, r.nTo));
    if (r.has_second()) {
      list_row = FINDNEXTROW(console, list_row);
      console.say(list_row, 11, "and:" + range_numbers(r.nFrom1, r.nTo1));
    }
    if (r.has_third()) {
      list_row = FINDNEXTROW(console, list_row);
      console.say(list_row, 11, "and:" + range_numbers(r.nFrom2, r.nTo2));
    }
  }
  list_row = FINDNEXTROW(console, list_row);
  console.say(
      list_row, 0,
      right_aligned(static_cast<double>(missing), 5) + " missing dockets in selected range(s).");
}

}  // namespace

RangesOutcome report_ranges_and_list(Console& console, RunState& state,
                                     const std::string& book_copy, int& list_row, long& nRec,
                                     MissingList& list) {
  QV_ROUTINE("REPORTLIST");
  console.set_colour(kWhiteOnBlue);
  list = MissingList{};
  const bool chosen = read_ranges(console, list.ranges);
  console.screen().clear_rect(kListTop, 0, kListTop, kRowClearRight);
  console.screen().move_cursor(kListTop, 0);
  list_row = kListTop;
  if (!chosen) return RangesOutcome::kNoList;

  const bool scanned =
      list_missing(console, state.cPrefix, book_copy, list.ranges, list_row, list.missing);
  // The next prompt of the stock take goes on behind the last range.
  nRec = list.ranges.last() + 1;
  if (!scanned) return RangesOutcome::kListCut;

  if (list.missing == 0) {
    list_row = FINDNEXTROW(console, list_row);
    console.say(list_row, 0, "No missing dockets in selected range(s).");
    return RangesOutcome::kNothingMissing;
  }
  summary(console, list.ranges, list_row, list.missing);

  list_row = FINDNEXTROW(console, list_row);
  state.lPrint = false;
  Form form(console);
  form.yes_no(list_row, 0, "Print this list? ", state.lPrint);
  form.read();
  return RangesOutcome::kMissingDockets;
}

}  // namespace qv
