#include "console/sales_sums.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bookfile/book_file.h"
#include "listing_test.h"

namespace qv::testing {
namespace {

// The sums docket by docket, field by field: what the analysis shows with
// the list of dockets.
SalesTotals field_by_field(std::string_view book, long first, long last, const DateFilter& dates) {
  SalesTotals totals;
  for (long n = first; n <= last; ++n) {
    const SaleFields sale = read_sale(record_of(book, n));
    totals.add(sale, dates.counts(sale.day_code));
  }
  return totals;
}

// Every form of the sums this machine runs, eight records at a time and on
// its vectors (eight and sixteen records a round), must give the sums
// docket by docket on any book: runs of damaged records, a record cut
// short, ranges that begin and end inside a group, and date ranges of every
// kind. The book lies in a buffer of its own size, so that a read past its
// end is a read past the allocation.
TEST(SalesSums, EveryFormGivesTheSumsDocketByDocket) {
  std::mt19937 random(4711);
  struct Case {
    const char* name;
    long length;          // of the book text
    int damaged_percent;  // of its records
    long first, last;     // dockets
    long from_code, to_code;
  };
  const Case cases[] = {
      {"sound book, whole year", 320000, 0, 1, 32000, 1, 372},
      {"damaged book, whole year", 320000, 30, 1, 32000, 1, 372},
      {"a damaged record here and there", 320000, 1, 1, 32000, 1, 372},
      {"range inside groups of eight", 320000, 5, 3, 31995, 40, 200},
      {"range inside groups of sixteen", 320000, 1, 9, 31990, 1, 372},
      {"fewer dockets than a group of sixteen", 320000, 0, 17, 31, 1, 372},
      {"one docket", 320000, 0, 4001, 4001, 1, 372},
      {"range over the year end", 320000, 5, 1, 32000, 340, 31},
      {"one day", 320000, 5, 1, 32000, 59, 59},
      {"short book cut inside a record", 123457, 5, 1, 32000, 1, 372},
      {"short book cut behind the digits of a record", 160008, 0, 1, 32000, 1, 372},
      {"short book, range over the year end", 98765, 5, 2, 32000, 359, 5},
      {"range beyond the end of a short book", 12005, 5, 1190, 32000, 1, 372},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactCopy held(random_book(random, c.length, c.damaged_percent));
    const std::string_view book = held.view();
    const DateFilter dates(c.from_code, c.to_code);
    const SalesTotals expected = field_by_field(book, c.first, c.last, dates);
    for (ScanForm form : kScanForms) {
      if (!scan_form_available(form)) continue;
      SCOPED_TRACE(static_cast<int>(form));
      SalesTotals totals;
      add_dockets(book, c.first, c.last, dates, totals, form);
      EXPECT_EQ(totals, expected);
    }
  }
}

// The sums of one docket of each type and of the edges of a date range:
// whole groups of eight and of sixteen hold them, so the vector forms take
// them at once.
TEST(SalesSums, EveryTypeCodeAndTheEdgesOfTheRangeInOneGroup) {
  // Day codes 40 and 60 bound the range; 39 and 61 lie outside it.
  const char* records[] = {"04009999", "06019999", "03920001", "06130001", "05050123", "04577777",
                           "05581000", "00000000", "04060005", "04070010", "04080020", "04090040",
                           "04000001", "04010002", "04020003", "04030004"};
  std::string book;
  for (const char* r : records) book += std::string(r) + "\r\n";
  const DateFilter dates(40, 60);
  SalesTotals expected;
  expected.count = {2, 2, 1, 1, 0, 1, 1, 2, 2, 1};
  const long long amounts[kTypeCodes] = {10000, 10001, 3, 4, 0, 123, 5, 7787, 1020, 40};
  for (int type = 0; type < kTypeCodes; ++type)
    expected.amount[static_cast<std::size_t>(type)] = amounts[type] * kAmountScale;
  EXPECT_EQ(field_by_field(book, 1, 16, dates), expected);
  for (ScanForm form : kScanForms) {
    if (!scan_form_available(form)) continue;
    SalesTotals totals;
    add_dockets(book, 1, 16, dates, totals, form);
    EXPECT_EQ(totals, expected);
  }
}

// A whole book of the largest amount: the sums that the vector forms keep
// in parts must not run over into one another.
TEST(SalesSums, AWholeBookOfTheLargestAmount) {
  std::string book;
  for (long n = 1; n <= kRecordCount; ++n) book += "37299999\r\n";
  SalesTotals expected;
  expected.count[9] = kRecordCount;
  expected.amount[9] = kRecordCount * 9999LL * kAmountScale;
  for (ScanForm form : kScanForms) {
    if (!scan_form_available(form)) continue;
    SalesTotals totals;
    add_dockets(book, 1, kRecordCount, DateFilter(1, 372), totals, form);
    EXPECT_EQ(totals, expected);
  }
}

}  // namespace
}  // namespace qv::testing
