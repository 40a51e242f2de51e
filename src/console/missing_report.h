#pragma once
// The missing-dockets report of a stock take, and the rules that the
// report and the stock take's screen list share: which docket is missing,
// and how a scan walks up to three report ranges.
#include <algorithm>
#include <string>
#include <string_view>

#include "bookfile/text_basics.h"
#include "platform/console.h"

namespace qv {

// Up to three report ranges. Range 1 is always there; ranges 2 and 3 are
// there when their from-number is above 0, and an absent range is 0 to 0.
struct ReportRanges {
  long nFrom = 0, nTo = 0;
  long nFrom1 = 0, nTo1 = 0;
  long nFrom2 = 0, nTo2 = 0;

  bool has_second() const { return nFrom1 > 0; }
  bool has_third() const { return nFrom2 > 0; }
  // The last docket number of the scan: the to of the last range there.
  long last() const { return std::max({nTo, nTo1, nTo2}); }
  // The docket after n: the start of the next range at the end of a range,
  // otherwise n + 1. Dockets between the ranges are never visited.
  long next(long n) const {
    if (n == nTo && has_second()) n = nFrom1 - 1;
    if (n == nTo1 && has_third()) n = nFrom2 - 1;
    return n + 1;
  }
};

// A missing docket that is an uncollected prepayment.
inline bool is_prepaid(std::string_view record) {
  return record.size() >= 4 && record[3] == '8';
}

inline constexpr const char* kClearedMark = "403";

// A docket belongs in the shop and was not found: its record is
// numerically zero (never captured, garbage, or beyond a short copy), or it
// is a prepayment (type code "8") without the cleared mark "403". Inline,
// since the scans of a stock take ask it of every docket.
inline bool is_missing_docket(std::string_view record) {
  if (zero_at_start(record)) return true;
  return is_prepaid(record) && record.compare(0, 3, kClearedMark) != 0;
}

// Writes the report into "report.prn" and hands it to the print utility.
// `count` is the missing count of the screen list; it is printed as given.
// An absent range comes as 0 to 0.
void MISSINGREPORT(Console& console, const std::string& book_copy, const std::string& prefix,
                   const ReportRanges& ranges, long count, const std::string& header);

}  // namespace qv
