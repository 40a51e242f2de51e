#pragma once
// One stage of every stock-take pass: the operator picks up to three report
// ranges, the missing dockets in them are listed on the screen with their
// count, and the operator is asked whether to print the list.
#include <string>

#include "console/missing_report.h"
#include "console/run_state.h"
#include "platform/console.h"

namespace qv {

enum class RangesOutcome {
  kNoList,          // a range form ended with Esc
  kListCut,         // Esc ended the scan
  kNothingMissing,  // no missing docket in the ranges
  kMissingDockets,  // one or more; state.lPrint holds the print answer
};

// What a pass hands on to the report.
struct MissingList {
  ReportRanges ranges;
  long missing = 0;
};

// Runs the range forms, the scan and its summary over the book copy, which
// it does not change. `list_row` is the stock take's list row before and
// after; `nRec` is left at the last range's to-number plus 1 after a scan.
RangesOutcome report_ranges_and_list(Console& console, RunState& state,
                                     const std::string& book_copy, int& list_row, long& nRec,
                                     MissingList& list);

}  // namespace qv
