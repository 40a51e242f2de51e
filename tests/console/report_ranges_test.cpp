// The report ranges of a stock-take pass, the screen list of the missing
// dockets with its pauses, the summary and the print question.
#include "console/report_ranges.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bookfile/book_file.h"
#include "console/missing_report.h"
#include "listing_test.h"
#include "platform/keys.h"
#include "support/app_test.h"

namespace qv::testing {
namespace {

// Runs one pass of report_ranges_and_list() on a copy of a book in which no docket is missing, so
// a test sees only the missing dockets it sets itself. The keys are queued before stage(), and the
// members below hold what the pass left behind.
class ReportRangesTest : public AppTest {
 protected:
  ReportRangesTest() {
    state.cPrefix = "AB";
    copy = empty_book();
    // A record is three digits of day code, one of type and four of amount: here day code 358,
    // type 1 and amount 0120.
    for (long n = 1; n <= 32000; ++n) set_record(copy, n, "35810120");
  }

  RunResult stage() {
    // If the keys run out inside the pass, the assignment is not reached and outcome keeps its old
    // value. Hence the tests check script_ended before they trust the outcome.
    return run(
        [&] { outcome = report_ranges_and_list(console(), state, copy, list_row, nRec, list); });
  }

  std::string row(int r) { return trim_right(screen().row_text(r)); }
  // A missing docket's line in the list.
  static std::string listed(long n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, " AB%05ld", n);
    return buffer;
  }
  // The screens of the list pauses, as the operator saw them.
  std::vector<Screen> pauses() const {
    // Screens are copied, so they stay valid after term.waits is cleared. A pause line that has
    // scrolled up from row 23 is not counted again.
    std::vector<Screen> found;
    for (const Screen& s : term.waits)
      if (s.text(23, 0, 33) == "paused - press any key or Escape ") found.push_back(s);
    return found;
  }
  static std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  RunState state;
  std::string copy;
  int list_row = 5;
  // An arbitrary start value that the Esc tests expect to find unchanged; an accepted set of
  // ranges replaces it.
  long nRec = 42;
  MissingList list;
  RangesOutcome outcome = RangesOutcome::kNoList;
};

// All six numbers count. A case that names one range leaves the others at their defaults, so a
// dropped range must leave no trace in its fields either.
bool same(const ReportRanges& a, const ReportRanges& b) {
  return a.nFrom == b.nFrom && a.nTo == b.nTo && a.nFrom1 == b.nFrom1 && a.nTo1 == b.nTo1 &&
         a.nFrom2 == b.nFrom2 && a.nTo2 == b.nTo2;
}

std::string show(const ReportRanges& r) {
  return std::to_string(r.nFrom) + "-" + std::to_string(r.nTo) + ", " + std::to_string(r.nFrom1) +
         "-" + std::to_string(r.nTo1) + ", " + std::to_string(r.nFrom2) + "-" +
         std::to_string(r.nTo2);
}

struct RangeCase {
  const char* name;
  // Enter ends a number shorter than five digits, while five digits fill the field and move on by
  // themselves: "3199932000" is 31999 and then 32000.
  const char* keys;
  // Accepted: the ranges that the scan used. Refused: the field (row and
  // first column) that still holds the cursor when the keys run out.
  ReportRanges ranges;
  // -1 marks a case whose ranges are accepted; in a refused case `ranges` is not looked at.
  int stuck_row = -1;
  int stuck_col = -1;
};

// GoogleTest names a failing case by its name, not by its raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.name;
}

class RangeAcceptance : public ReportRangesTest, public ::testing::WithParamInterface<RangeCase> {};

// An accepted case must use up its keys and come back without waiting for more, so it also proves
// that no further range was asked for. A refused case must still be waiting in the field that
// refused the number.
TEST_P(RangeAcceptance, RangesAreAcceptedRefusedOrDropped) {
  const RangeCase c = GetParam();
  term.type(c.keys);
  RunResult result = stage();
  if (c.stuck_row < 0) {
    ASSERT_FALSE(result.script_ended) << c.name << "\n" << screen().dump();
    EXPECT_TRUE(same(list.ranges, c.ranges)) << c.name << ": " << show(list.ranges);
    // nRec ends one past the last docket of the last range: ranges 1-500 and 501-502 give 503.
    EXPECT_EQ(nRec, list.ranges.last() + 1) << c.name;
    EXPECT_EQ(outcome, RangesOutcome::kNothingMissing) << c.name;
  } else {
    ASSERT_TRUE(result.script_ended) << c.name;
    ASSERT_FALSE(term.waits.empty());
    const Screen& last = term.waits.back();
    EXPECT_EQ(last.cursor_row(), c.stuck_row) << c.name;
    // The cursor may stand anywhere in the five columns of the field, depending on the digits
    // typed; a field at column 28 covers 28 to 32.
    EXPECT_GE(last.cursor_col(), c.stuck_col) << c.name;
    EXPECT_LT(last.cursor_col(), c.stuck_col + 5) << c.name;
    EXPECT_TRUE(box_log.boxes.empty()) << c.name << ": refused without a message";
    EXPECT_TRUE(term.tones.empty()) << c.name << ": refused without a tone";
  }
}

// After 1-500 the second range may start at 501 but not at 500, and its end must be at least 502,
// or 0 to drop it. An end that passes this check but lies below the start, as in 800 to 600, drops
// the range without a message and no third is asked. A range ending at 31999 or 32000 asks for no
// further one, because a start of 32000 is refused. The third range follows the same rules,
// counted from the end of the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeAcceptance,
    ::testing::Values(
        RangeCase{"one_range", "1\r500\r\r", {1, 500}},
        RangeCase{"second_range_from_the_next_docket", "1\r500\r501\r502\r\r", {1, 500, 501, 502}},
        RangeCase{"second_from_not_above_the_first_to", "1\r500\r500\r", {}, 4, 28},
        RangeCase{"second_to_just_behind_the_first_to", "1\r500\r501\r501\r", {}, 4, 37},
        RangeCase{"second_typed_backwards_is_dropped", "1\r500\r800\r600\r", {1, 500}},
        RangeCase{"second_to_zero_is_dropped", "1\r500\r800\r0\r", {1, 500}},
        RangeCase{"second_from_32000", "1\r500\r32000", {}, 4, 28},
        RangeCase{"second_to_32001", "1\r500\r600\r32001", {}, 4, 37},
        RangeCase{
            "second_ending_at_32000_asks_no_third", "1\r500\r3199932000", {1, 500, 31999, 32000}},
        RangeCase{"second_ending_at_31999_asks_no_third", "1\r10\r20\r31999", {1, 10, 20, 31999}},
        RangeCase{"first_ending_at_31999_asks_no_second", "1\r31999", {1, 31999}},
        RangeCase{"first_ending_at_32000_asks_no_second", "1\r32000", {1, 32000}},
        RangeCase{"three_ranges", "1\r10\r20\r30\r40\r50\r", {1, 10, 20, 30, 40, 50}},
        RangeCase{"third_from_not_above_the_second_to", "1\r10\r20\r30\r30\r", {}, 5, 28},
        RangeCase{"third_to_just_behind_the_second_to", "1\r10\r20\r30\r40\r31\r", {}, 5, 37},
        RangeCase{"third_typed_backwards_is_dropped", "1\r10\r20\r30\r40\r35\r", {1, 10, 20, 30}},
        RangeCase{"a_range_of_one_docket", "7\r7\r\r", {7, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

// Zero is what the field holds at first, so Enter alone submits it. In the first range this is an
// error, while in the later ones it means that there are no more ranges.
TEST_F(ReportRangesTest, TheFirstRangeRefusesAnUnchangedZeroWithTheRangeCheck) {
  term.type("\r");
  RunResult result = stage();
  EXPECT_TRUE(result.script_ended);
  EXPECT_TRUE(was_shown("Range: 1 - 31999"));
}

// The field's own limits refuse the 1 before it can be compared with the start of 5, so no message
// box is involved.
TEST_F(ReportRangesTest, TheFirstRangeRefusesAToOfOne) {
  term.type("5\r1\r");
  RunResult result = stage();
  EXPECT_TRUE(result.script_ended);
  EXPECT_TRUE(was_shown("Range: 2 - 32000"));
}

struct BackwardsCase {
  const char* name;
  std::vector<int> keys;  // up to the end of the first form
};

void PrintTo(const BackwardsCase& c, std::ostream* os) {
  *os << c.name;
}

class BackwardsFirstRange : public ReportRangesTest,
                            public ::testing::WithParamInterface<BackwardsCase> {};

// Page Up and Ctrl-W leave the form from its first field while the end is still 0, so 9 to 0
// counts as backwards just as 9 to 3 does. Unlike a backwards later range, which is dropped
// silently, this one gives a tone and a box and must be entered anew.
TEST_P(BackwardsFirstRange, IsRefusedAndTheFormsComeAgain) {
  for (int k : GetParam().keys) term.keys({k});
  term.type("\r");         // the message box
  term.type("1\r10\r\r");  // the forms again
  RunResult result = stage();
  ASSERT_FALSE(result.script_ended) << GetParam().name;
  ASSERT_EQ(box_log.boxes.size(), 1u);
  EXPECT_EQ(box_log.boxes[0].text, "Starting number greater than ending number.");
  EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{500, 5}}));
  EXPECT_TRUE(same(list.ranges, {1, 10})) << show(list.ranges);
  EXPECT_EQ(nRec, 11);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackwardsFirstRange,
    ::testing::Values(BackwardsCase{"to_below_from", {'9', kEnter, '3', kEnter}},
                      BackwardsCase{"page_up_from_the_first_field", {'9', kPgUp}},
                      BackwardsCase{"ctrl_w_from_the_first_field", {'9', kCtrlW}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportRangesTest, EscAtTheFirstFormGivesNoList) {
  term.keys({kEsc});
  RunResult result = stage();
  ASSERT_FALSE(result.script_ended);
  EXPECT_EQ(outcome, RangesOutcome::kNoList);
  // The row moves on by one even without a list, while nRec stays as it was.
  EXPECT_EQ(list_row, 6);
  EXPECT_EQ(nRec, 42);
  EXPECT_EQ(row(3), "Report from docket number:      0 to     0");
}

TEST_F(ReportRangesTest, EscAtTheToNumberOfTheFirstRangeAsksNoFurtherRange) {
  term.type("5\r").keys({kEsc});
  RunResult result = stage();
  ASSERT_FALSE(result.script_ended);
  EXPECT_EQ(outcome, RangesOutcome::kNoList);
  // The question for a second range would stand in this row.
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(nRec, 42);
}

// The first range was already complete, yet Esc in the second gives up the whole list: nRec is not
// set to 11.
TEST_F(ReportRangesTest, EscInTheSecondRangeGivesNoList) {
  term.type("1\r10\r5");
  term.keys({kEsc});
  RunResult result = stage();
  ASSERT_FALSE(result.script_ended);
  EXPECT_EQ(outcome, RangesOutcome::kNoList);
  EXPECT_EQ(nRec, 42);
}

// Fifteen is the longest list without a pause. After the range, one Enter declines a second range
// and "N" answers the print question.
TEST_F(ReportRangesTest, FifteenMissingDocketsNoPauseNoRangeLines) {
  for (long n = 1; n <= 15; ++n) set_record(copy, n * 3, "00000000");
  term.type("1\r100\r\rN");
  RunResult result = stage();
  ASSERT_FALSE(result.script_ended);
  EXPECT_EQ(row(3), "Report from docket number:      1 to   100");
  EXPECT_EQ(row(4), "and from (or press Enter):      0 to");
  EXPECT_EQ(row(6), "");
  // Dockets 3, 6 and so on up to 45 stand in rows 7 to 21, below a blank row 6.
  for (long n = 1; n <= 15; ++n) EXPECT_EQ(row(6 + static_cast<int>(n)), listed(n * 3));
  EXPECT_EQ(row(22), "   15 missing dockets in selected range(s).");
  EXPECT_EQ(row(23), "Print this list?  N");
  EXPECT_FALSE(was_shown("paused"));
  EXPECT_FALSE(was_shown("Selected range:"));
  EXPECT_EQ(outcome, RangesOutcome::kMissingDockets);
  EXPECT_EQ(list.missing, 15);
  EXPECT_FALSE(state.lPrint);
  EXPECT_EQ(nRec, 101);
  EXPECT_EQ(list_row, 23);
}

// The sixteenth docket fills row 22 and brings the pause on row 23. The blank among the keys
// answers the pause and "Y" the print question. A list that paused also names its ranges above the
// count.
TEST_F(ReportRangesTest, SixteenMissingDocketsPauseOnceThenNameTheRange) {
  for (long n = 1; n <= 16; ++n) set_record(copy, n, "00000000");
  term.type("1\r100\r\r Y");
  RunResult result = stage();
  ASSERT_FALSE(result.script_ended);
  // The pause, as the operator saw it: sixteen lines and the pause line.
  const std::vector<Screen> pause_waits = pauses();
  ASSERT_EQ(pause_waits.size(), 1u);
  const Screen& pause = pause_waits[0];
  EXPECT_EQ(pause.text(7, 0, 8), " AB00001");
  EXPECT_EQ(pause.text(22, 0, 8), " AB00016");
  EXPECT_EQ(pause.text(23, 0, 33), "paused - press any key or Escape ");
  // Then the list scrolls on below it.
  EXPECT_EQ(row(20), "paused - press any key or Escape");
  EXPECT_EQ(row(21), "Selected range:     1 to   100");
  EXPECT_EQ(row(22), "   16 missing dockets in selected range(s).");
  EXPECT_EQ(row(23), "Print this list?  Y");
  EXPECT_TRUE(state.lPrint);
  EXPECT_EQ(list.missing, 16);
}

// Forty dockets would pause after 16 and after 32. Esc at the first pause suppresses the second,
// but the list still runs to its end and is counted in full, unlike Esc during the scan, which
// cuts it.
TEST_F(ReportRangesTest, EscAtAPauseOnlyTurnsThePausesOff) {
  for (long n = 1; n <= 40; ++n) set_record(copy, n, "00000000");
  term.type("1\r100\r\r").keys({kEsc}).type("N");
  RunResult result = stage();
  ASSERT_FALSE(result.script_ended);
  EXPECT_EQ(pauses().size(), 1u);
  EXPECT_EQ(row(22), "   40 missing dockets in selected range(s).");
  EXPECT_EQ(outcome, RangesOutcome::kMissingDockets);
}

TEST_F(ReportRangesTest, ThirtyTwoMissingDocketsPauseTwice) {
  for (long n = 1; n <= 32; ++n) set_record(copy, n, "00000000");
  // One blank for each of the two pauses, after dockets 16 and 32, then the answer to the print
  // question.
  term.type("1\r100\r\r  N");
  RunResult result = stage();
  ASSERT_FALSE(result.script_ended);
  const std::vector<Screen> pause_waits = pauses();
  ASSERT_EQ(pause_waits.size(), 2u);
  EXPECT_EQ(pause_waits[1].text(22, 0, 8), " AB00032");
}

// Here Esc is met during the scan, not at a pause. The list ends with docket 1, without a count or
// a print question, and the outcome tells the caller that it is incomplete.
TEST_F(ReportRangesTest, EscDuringTheScanCutsTheList) {
  for (long n = 1; n <= 20; ++n) set_record(copy, n, "00000000");
  term.type("1\r100\r\r").ahead({kEsc});
  RunResult result = stage();
  ASSERT_FALSE(result.script_ended);
  EXPECT_EQ(outcome, RangesOutcome::kListCut);
  // The scan stops after the docket it was examining.
  EXPECT_EQ(row(7), " AB00001");
  EXPECT_EQ(row(8), "");
  EXPECT_FALSE(was_shown("missing dockets in selected range(s)."));
  // The accepted range sets nRec even though the list was cut.
  EXPECT_EQ(nRec, 101);
  EXPECT_EQ(list_row, 7);
}

// Type 8 is a prepayment and day code 403 marks a docket found in the shop. Dockets 5 and 6 are
// prepaid without that mark and are listed, while 7 and 8 carry it and are not.
TEST_F(ReportRangesTest, PrepaymentsAreListedWithTheirDocketLine) {
  set_record(copy, 5, "35880120");  // not found
  set_record(copy, 6, "00080120");  // found and uncleared
  set_record(copy, 7, "40380120");  // found
  set_record(copy, 8, "40300000");  // never captured, found
  term.type("1\r10\r\rN");
  RunResult result = stage();
  ASSERT_FALSE(result.script_ended);
  // Day codes count 31 days to every month: 358 is 11 * 31 + 17, the 17th of the twelfth month.
  // The amount 0120 is in tenths and shows as 12.00. Day code 000 in the next line belongs to no
  // month, hence the dashes.
  EXPECT_EQ(row(7), " AB00005      17 DEC   R   12.00    PREPAID?!");
  EXPECT_EQ(row(8), " AB00006      31 --   R   12.00    PREPAID?!");
  EXPECT_EQ(row(9), "    2 missing dockets in selected range(s).");
}

TEST_F(ReportRangesTest, DocketsBetweenTheRangesAreNotListed) {
  // In an empty book every docket is missing, so the ranges alone decide what is listed.
  copy = empty_book();
  term.type("1\r3\r10\r11\r20\r20\rN");
  RunResult result = stage();
  ASSERT_FALSE(result.script_ended);
  std::vector<std::string> listed;
  for (int r = 7; r <= 12; ++r) listed.push_back(row(r));
  EXPECT_EQ(listed, (std::vector<std::string>{" AB00001", " AB00002", " AB00003", " AB00010",
                                              " AB00011", " AB00020"}));
  // Three, two and one docket from the three ranges; the last range is a single docket.
  EXPECT_EQ(row(13), "    6 missing dockets in selected range(s).");
  EXPECT_EQ(nRec, 21);
}

TEST_F(ReportRangesTest, ManyMissingInThreeRangesNameEveryRange) {
  copy = empty_book();
  // The ranges hold 10, 6 and 2 dockets, 18 together, which is enough for one pause; Esc answers
  // it.
  term.type("1\r10\r20\r25\r30\r31\r").keys({kEsc}).type("N");
  RunResult result = stage();
  ASSERT_FALSE(result.script_ended);
  EXPECT_EQ(row(19), "Selected range:     1 to    10");
  EXPECT_EQ(row(20), "           and:    20 to    25");
  EXPECT_EQ(row(21), "           and:    30 to    31");
  EXPECT_EQ(row(22), "   18 missing dockets in selected range(s).");
}

TEST_F(ReportRangesTest, NothingMissingAsksNoPrintQuestion) {
  // Set beforehand to show that a pass with nothing to print leaves an earlier answer alone.
  state.lPrint = true;
  term.type("1\r100\r\r");
  RunResult result = stage();
  ASSERT_FALSE(result.script_ended);
  EXPECT_EQ(outcome, RangesOutcome::kNothingMissing);
  EXPECT_EQ(row(7), "No missing dockets in selected range(s).");
  EXPECT_FALSE(was_shown("Print this list?"));
  EXPECT_TRUE(state.lPrint);
}

TEST_F(ReportRangesTest, AShortCopyListsTheDocketsBeyondItsEnd) {
  // Record 3 is cut after its day code. It still reads as captured and is not listed, whereas
  // dockets 4 and 5 have no bytes at all and count as missing.
  copy = "35810120\r\n35810120\r\n358";
  term.type("1\r5\r\rN");
  RunResult result = stage();
  ASSERT_FALSE(result.script_ended);
  EXPECT_EQ(row(7), " AB00004");
  EXPECT_EQ(row(8), " AB00005");
  EXPECT_EQ(list.missing, 2);
}

// The list looks at the dockets of a range 64 at a time. It must list the
// dockets that is_missing_docket() names, in order, across the ends of
// those blocks and of the ranges, on a copy damaged anywhere or cut short.
TEST_F(ReportRangesTest, ListNamesTheMissingDocketsOfDamagedCopiesInEveryRange) {
  // The fixed seed gives the same books on every run, so a failure can be repeated.
  std::mt19937 random(4077);
  struct Case {
    long length;
    int damaged_percent;
  };
  // A record takes ten bytes with its line end, so 320000 is a whole book. 123457 bytes end seven
  // bytes into record 12346, and 123458 just behind its eight digits.
  const Case cases[] = {{320000, 30}, {320000, 1}, {320000, 0}, {123457, 1}, {123458, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " bytes, damaged " + std::to_string(c.damaged_percent));
    copy = random_book(random, c.length, c.damaged_percent);
    std::vector<long> expected;
    // The ranges hold 100, 64 and 31751 dockets: a full block and a part, exactly one block, and
    // 496 blocks with 7 dockets over. The gaps between them would show a block that reads past the
    // end of its range.
    const long ranges[3][2] = {{1, 100}, {130, 193}, {250, 32000}};
    for (const auto& range : ranges)
      for (long n = range[0]; n <= range[1]; ++n)
        if (is_missing_docket(record_of(copy, n))) expected.push_back(n);
    // The pass before moved list_row and left its screens in the log; the old pause would
    // otherwise be counted with the new one.
    list_row = 5;
    term.waits.clear();
    // Esc at the first pause lets the rest of the list run on.
    term.type("1\r100\r130\r193\r250\r32000").keys({kEsc}).type("N");
    RunResult result = stage();
    ASSERT_FALSE(result.script_ended);
    ASSERT_EQ(outcome, RangesOutcome::kMissingDockets);
    EXPECT_EQ(list.missing, static_cast<long>(expected.size()));
    // The last dockets listed stand above the names of the ranges.
    int range_row = -1;
    for (int r = 0; r < 24; ++r)
      if (row(r).rfind("Selected range:", 0) == 0) range_row = r;
    // Ten dockets are compared above this row, so it must lie low enough for all ten to be on the
    // screen.
    ASSERT_GE(range_row, 12) << screen().dump();
    // Counts upwards from the last docket listed. The first eight columns are enough, since a
    // prepaid docket has more text behind its number.
    for (int back = 1; back <= 10; ++back)
      EXPECT_EQ(screen().text(range_row - back, 0, 8),
                listed(expected[expected.size() - static_cast<std::size_t>(back)]))
          << "row " << range_row - back;
    // And the first ones stood on the screen of the first pause.
    const std::vector<Screen> pause_waits = pauses();
    ASSERT_EQ(pause_waits.size(), 1u);
    // The first pause comes after sixteen dockets, which stand in rows 7 to 22. Together with the
    // count and the last ten, this checks both ends of the list.
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(pause_waits[0].text(7 + i, 0, 8), listed(expected[static_cast<std::size_t>(i)]))
          << "row " << 7 + i;
  }
}

}  // namespace
}  // namespace qv::testing
