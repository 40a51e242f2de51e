#include "console/missing_dockets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "bookfile/book_file.h"
#include "console/missing_report.h"
#include "listing_test.h"

namespace qv::testing {
namespace {

// The missing dockets docket by docket: what the printed report lists.
std::uint64_t docket_by_docket(std::string_view book, long first, long last) {
  std::uint64_t bits = 0;
  for (long n = first; n <= last; ++n)
    bits |= std::uint64_t{is_missing_docket(record_of(book, n))} << (n - first);
  return bits;
}

// Every form this machine runs must name the dockets that the rule names
// docket by docket, in every block of 64 of each range of kScanCases. The
// book lies in a buffer of its own size, so that a read past its end is a
// read past the allocation.
TEST(MissingDockets, EveryFormNamesTheDocketsDocketByDocket) {
  std::mt19937 random(1618);
  for (const BookAndRange& c : kScanCases) {
    SCOPED_TRACE(c.name);
    const ExactCopy held(random_book(random, c.length, c.damaged_percent));
    const std::string_view book = held.view();
    for (ScanForm form : kScanForms) {
      if (!scan_form_available(form)) continue;
      SCOPED_TRACE(static_cast<int>(form));
      for (long first = c.first; first <= c.last; first += 64) {
        const long last = std::min(c.last, first + 63);
        ASSERT_EQ(missing_bits(book, first, last, form), docket_by_docket(book, first, last))
            << "dockets " << first << " to " << last;
      }
    }
  }
}

// Eight records in one group, each kind once: never captured, prepaid and
// cleared or not, cleared and not prepaid, and damaged ones that still read
// as missing or not.
TEST(MissingDockets, EachKindOfRecordInOneGroup) {
  const char* records[] = {"00000000", "40381255", "12381255", "40301255",
                           "0000000X", "X0080000", "40380 00", "12345678"};
  std::string book;
  for (const char* r : records) book += std::string(r) + "\r\n";
  // Missing: 1 (never captured), 3 (prepaid, not cleared), 5 ("0000000X"
  // reads as 0), 6 (a letter first, and prepaid).
  const std::uint64_t expected = 0b00110101;
  EXPECT_EQ(docket_by_docket(book, 1, 8), expected);
  for (ScanForm form : kScanForms) {
    if (!scan_form_available(form)) continue;
    EXPECT_EQ(missing_bits(book, 1, 8, form), expected);
  }
}

}  // namespace
}  // namespace qv::testing
