#include "console/stock_counts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bookfile/book_file.h"
#include "listing_test.h"

namespace qv::testing {
namespace {

// The counts docket by docket: what the stock list shows with the list of
// dockets.
StockCounts docket_by_docket(std::string_view book, long first, long last) {
  StockCounts counts;
  for (long n = first; n <= last; ++n) {
    const std::string_view record = record_of(book, n);
    if (!is_stock(record)) continue;
    ++counts.stock;
    counts.prepaid += is_prepaid(record);
  }
  return counts;
}

// Every form of the counts this machine runs, eight records at a time and
// on its vectors, must give the counts docket by docket on each book and
// range of kScanCases. The book lies in a buffer of its own size, so that a
// read past its end is a read past the allocation.
TEST(StockCounts, EveryFormGivesTheCountsDocketByDocket) {
  std::mt19937 random(2718);
  for (const BookAndRange& c : kScanCases) {
    SCOPED_TRACE(c.name);
    const ExactCopy held(random_book(random, c.length, c.damaged_percent));
    const std::string_view book = held.view();
    const StockCounts expected = docket_by_docket(book, c.first, c.last);
    for (ScanForm form : kScanForms) {
      if (!scan_form_available(form)) continue;
      EXPECT_EQ(count_stock(book, c.first, c.last, form), expected);
    }
  }
}

// Eight records in one group: never captured, prepaid, both kinds with a
// damaged character, and records that are neither.
TEST(StockCounts, EachKindOfRecordInOneGroup) {
  const char* records[] = {"00000000", "03281255", "03221255", "0000000X",
                           "X0080000", "00180100", "0001000 ", "00000001"};
  std::string book;
  for (const char* r : records) book += std::string(r) + "\r\n";
  // Stock: 1 (never captured), 2 and 6 (prepaid), 4 ("0000000X" reads as
  // 0), 5 (a letter first, and prepaid).
  const StockCounts expected{5, 3};
  EXPECT_EQ(docket_by_docket(book, 1, 8), expected);
  for (ScanForm form : kScanForms) {
    if (!scan_form_available(form)) continue;
    EXPECT_EQ(count_stock(book, 1, 8, form), expected);
  }
}

}  // namespace
}  // namespace qv::testing
