/*
 * Drives analyse_sales with scripted keys and checks what the operator would get: the form, the
 * docket list, the summary table, the message boxes and the bytes sent to the printer. A typical
 * test sets up a book of eight-character records, queues keys on term, calls analyse() and then
 * reads the final screen, the screens saved in term.waits or the LPT1 file. Keys must be queued
 * before analyse(), because a run stops once it waits for a key that the script no longer holds.
 * In a record the first three characters are the day code, the next the type code and the last
 * four the amount in tenths: "00110125" is day 1, type 1, 12.50.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "console/menu.h"
#include "listing_test.h"
#include "platform/keys.h"
#include "platform/printer.h"

namespace qv::testing {
namespace {

// The form's six fields left as they are, or with the two yes/no answers.
constexpr const char* kUntouched = "\r\r\r\r\r\r";
// Four Enters keep both docket numbers and both dates; the first letter then answers the details
// question and the second the printer question. A letter completes its field without Enter.
constexpr const char* kDetailsOnScreen = "\r\r\r\rYN";
constexpr const char* kPrintedSummary = "\r\r\r\rNY";

class AnalyseSales : public ListingTest {
 protected:
  // script_ended in the result tells the two endings apart: true when the analysis was still
  // waiting for a key as the script ran out, as at the last "Press any key", false when it
  // returned by itself. The state is passed by reference, so tests can check afterwards what the
  // run left in it.
  RunResult analyse() {
    return run([&] { analyse_sales(console(), state); });
  }
};

// A record of type code 1 whose amount field equals its day code, so that
// the total names the days that were counted.
std::string sale_on(long day_code) {
  // Day code 77 gives "07710077", which adds 7.70 to the total. The record keeps its eight
  // characters for codes from 0 to 999.
  char record[16];
  std::snprintf(record, sizeof record, "%03ld1%04ld", day_code, day_code);
  return record;
}

// Count and amount are set flush right in 5 and 13 columns, which makes a row of 38 characters. A
// count of more than five digits or an amount of more than 13 characters would wrap the unsigned
// subtraction round and make the string constructor throw.
std::string totals_row(long count, const std::string& amount) {
  std::string qty = std::to_string(count);
  return " Totals             " + std::string(5 - qty.size(), ' ') + qty +
         std::string(13 - amount.size(), ' ') + amount;
}

TEST_F(AnalyseSales, UntouchedFormSumsEveryCapturedDocketOnTheScreen) {
  // "03210250" is day code 32 (1 February), type 1, 25.00; with docket 1 it makes the two
  // drycleaning dockets and 37.50. Docket 6 has day code 403, so it is left out even though the
  // whole year is asked for: five dockets count, not six.
  book({{1, "00110125"},
        {2, "03210250"},
        {3, "10080500"},
        {4, "37299999"},
        {6, "40310100"},  // no date: day code above 372
        {7, "15020075"}});
  term.type(kUntouched);
  RunResult result = analyse();
  ASSERT_TRUE(result.script_ended) << screen().dump();

  // The form as the operator first saw it.
  const Screen& form = term.waits.front();
  EXPECT_EQ(form.text(1, 4, 37), "****** Sales Report & Analysis ******");
  EXPECT_EQ(form.text(4, 0, 36), "Docket numbers from:      1 to 32000");
  EXPECT_EQ(form.text(5, 0, 36), " Dated (DD/MM) from:  01/01 to 31/12");
  EXPECT_EQ(form.text(6, 0, 34), "Show individual docket details?  N");
  EXPECT_EQ(form.text(7, 0, 21), "Output to printer?  N");

  const std::vector<std::string> expected = {
      " Type                 Qty        Sales", " ----                 ---        -----",
      " Drycleaning            2        37.50", " Laundry                1         7.50",
      " Curtains               0         0.00", " Mending                0         0.00",
      " Specials               0         0.00", " Shoe repairs           0         0.00",
      " Suits                  0         0.00", " Prepayments            1        50.00",
      " Cancelled              1       999.90", " ------             -----  -----------",
      " Totals                 5      1094.90", " ------             -----  -----------",
      "Press any key to continue...",
  };
  // The table starts on row 9 and its 15 lines end on row 23 with the key prompt, so one more line
  // in it would no longer fit the rows checked here.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(row(9 + static_cast<int>(i)), expected[i]) << "row " << 9 + i;
  EXPECT_EQ(text_at(8, 0, 62), std::string(62, ' '));  // "working..." is gone, no header
  EXPECT_EQ(text_at(10, 63, 15), "Book prefix: AB");   // the prefix block stays
  EXPECT_TRUE(term.tones.empty());
  EXPECT_EQ(state.nMenuOption, 5);
}

// A day code is the day plus 31 for each month before it: 15 March is 15 + 62 = 77. When the
// "from" date is the later one, the days from it to the year end and from the year start to the
// "to" date count.
TEST_F(AnalyseSales, DateRangesCountTheDaysBetweenAndWrapOverTheYearEnd) {
  const long codes[] = {1, 5, 6, 62, 63, 76, 77, 82, 83, 134, 365, 366, 372};
  struct Case {
    const char* from;
    const char* to;
    long count;
    const char* amount;
  };
  // The amounts follow from the codes themselves: 77 + 82 = 159 tenths gives 15.90, and 366 + 372
  // + 1 + 5 = 744 gives 74.40. A wrong day taken in or left out therefore shows in the amount even
  // if the count happens to agree.
  const Case cases[] = {
      {"0101", "3112", 13, "169.20"},  // every captured docket
      {"1503", "2003", 2, "15.90"},    // 77 and 82
      {"1005", "1005", 1, "13.40"},    // 134 only
      {"3102", "0103", 2, "12.50"},    // 31 February is day code 62
      {"2512", "0501", 4, "74.40"},    // 366, 372, 1 and 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    Records records;
    long n = 1;
    for (long code : codes) records.push_back({n++, sale_on(code)});
    // An undated record some way past the others. Its day code 0 is below the "to" code 5 of the
    // wrapped range, so it would be counted there if zero were not excluded separately.
    records.push_back({n + 5, "00000000"});
    book(records);
    // Two Enters keep the docket numbers. A date field moves on by itself after its fourth digit,
    // so no Enter follows the dates.
    term.type("\r\r").type(c.from).type(c.to).type("NN");
    ASSERT_TRUE(analyse().script_ended);
    int r = row_of(" Totals");
    ASSERT_GE(r, 0) << screen().dump();
    // Only the first 38 columns are compared, the width of a summary row, so that text further
    // right on the same row does not matter.
    EXPECT_EQ(row(r).substr(0, 38), totals_row(c.count, c.amount));
    // Without this, row_of could find the totals of the previous case.
    console().screen().clear();
  }
}

TEST_F(AnalyseSales, TypeCodeZeroAndNonDigitTypesShowAsUndefinedAfterCancelled) {
  // Type codes 0 and "A" go to the same row: 10.00 + 5.00 = 15.00. The amount " 999" skips its
  // blank and reads 99.90, while "****" reads as 0 but its docket still counts, which is why
  // Laundry shows one docket and no money.
  book({{1, "00100100"}, {2, "001A0050"}, {3, "0011 999"}, {4, "0012****"}});
  term.type(kUntouched);
  ASSERT_TRUE(analyse().script_ended);
  int cancelled = row_of(" Cancelled");
  ASSERT_GE(cancelled, 0) << screen().dump();
  EXPECT_EQ(row(cancelled + 1), " Undefined              2        15.00");
  EXPECT_EQ(row(row_of(" Drycleaning")), " Drycleaning            1        99.90");
  EXPECT_EQ(row(row_of(" Laundry")), " Laundry                1         0.00");
  EXPECT_EQ(row(row_of(" Totals")), totals_row(4, "114.90"));
}

TEST_F(AnalyseSales, SumsOfAmountFieldsWithDecimalsRoundHalfAwayFromZero) {
  // A damaged amount field may hold a decimal point; its sum is shown
  // rounded like any other number, halves away from zero.
  struct Case {
    std::vector<const char*> fields;
    const char* amount;
  };
  // The fields are tenths, so "1.45" is 0.145 and shows as 0.15. Two of them are 2.90 tenths,
  // 0.29; rounding each docket before adding would give 0.30. The last case sums to 13107.15
  // tenths, 1310.715, again a half that goes up.
  const Case cases[] = {
      {{"1.45"}, "0.15"},
      {{"2.85"}, "0.29"},
      {{"1.45", "1.45"}, "0.29"},
      {{"9999", "3099", "9.15"}, "1310.72"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    Records records;
    long n = 1;
    for (const char* field : c.fields) records.push_back({n++, std::string("0011") + field});
    book(records);
    term.type(kUntouched);
    ASSERT_TRUE(analyse().script_ended);
    EXPECT_EQ(row(row_of(" Totals")), totals_row(static_cast<long>(c.fields.size()), c.amount));
    console().screen().clear();
  }
}

TEST_F(AnalyseSales, ShortBookInAWrappedRangeNeverCountsDocketsBeyondItsEnd) {
  // Two whole records and four bytes of the third (day code 5, type code 0).
  write_file("AB00001.txt", "00110100\r\n00000000\r\n0050");
  state = state_with_book();
  // Dockets 1 to 5 are asked for but the file ends inside docket 3. Dockets 4 and 5 have no
  // characters to read and would look like day 0, which lies below the range's end of 5, so they
  // must be kept out. Docket 3 counts with an empty amount, as 0.00.
  term.type("\r5\r").type("2512").type("0501").type("NN");
  ASSERT_TRUE(analyse().script_ended);
  EXPECT_EQ(row(row_of(" Drycleaning")), " Drycleaning            1        10.00");
  EXPECT_EQ(row(row_of(" Undefined")), " Undefined              1         0.00");
  EXPECT_EQ(row(row_of(" Totals")), totals_row(2, "10.00"));
}

TEST_F(AnalyseSales, EscAtTheKeyPollEndsTheScanAfterThatDocket) {
  book({{1, "00110125"}, {2, "00110125"}});
  // Keys given with ahead() are already waiting when the scan polls the keyboard. The poll comes
  // after docket 1 has been counted, so the total is 12.50 and not 25.00.
  term.type(kUntouched).ahead({kEsc});
  ASSERT_TRUE(analyse().script_ended);
  EXPECT_EQ(row(row_of(" Totals")), totals_row(1, "12.50"));
  EXPECT_EQ(row_of(" Dockets"), -1);  // no line names where it stopped
}

// Dockets 1 to `count` captured on 1 January, type code 1, 1.00 each.
Records sales(long count) {
  Records records;
  for (long n = 1; n <= count; ++n) records.push_back({n, "00110010"});
  return records;
}

TEST_F(AnalyseSales, DetailListPausesAfterThe21stLineThenEvery23) {
  struct Case {
    long count;
    std::size_t pauses;
    bool pause_after_last;  // the last pause came after the last docket line
    const char* last_line;
  };
  const Case cases[] = {
      {20, 0, false, "AB00020       1 JAN   R    1.00    DRY"},
      {21, 1, true, "AB00021       1 JAN   R    1.00    DRY"},
      {44, 2, true, "AB00044       1 JAN   R    1.00    DRY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    book(sales(c.count));
    // pauses() is checked against this case alone, so the screens saved in earlier cases have to
    // go.
    term.waits.clear();
    // One key for each pause and one for the wait after the list. The wait under the summary gets
    // none, and the run ends there.
    term.type(kDetailsOnScreen).type(std::string(c.pauses, 'x')).type("x");
    ASSERT_TRUE(analyse().script_ended);
    auto found = pauses();
    ASSERT_EQ(found.size(), c.pauses);
    if (c.pauses > 0) {
      EXPECT_EQ(row(*found[0], 22), "AB00021       1 JAN   R    1.00    DRY");
      EXPECT_EQ(row(*found[0], 2), "AB00001       1 JAN   R    1.00    DRY");
    }
    // The wait after the list: "end of list", an empty line, the key wait.
    const Screen& end = term.waits[term.waits.size() - 2];
    // A pause leaves its prompt on row 20, between the last docket line and "end of list" on row
    // 21, and so pushes the docket line up to row 19.
    int last = c.pause_after_last ? 19 : 20;
    EXPECT_EQ(row(end, last), c.last_line);
    if (c.pause_after_last) {
      EXPECT_EQ(end.row_text(20).rfind(kPauseText, 0), 0u);
    }
    EXPECT_EQ(row(end, 21), "end of list");
    EXPECT_EQ(row(end, 22), "");
    // Then the header over the summary.
    int header = row_of(" Sales analysis - printed 28/12/16");
    ASSERT_GE(header, 0) << screen().dump();
    // The header names the range asked for, up to 32000, and not the last docket captured. Only an
    // interrupted list changes the second number.
    EXPECT_EQ(row(header + 1), " Dockets AB00001 to AB32000");
    EXPECT_EQ(row(header + 2), " Date range:  1 JAN - 31 DEC");
    EXPECT_EQ(row(header + 3), std::string(39, '-'));
    EXPECT_EQ(row(row_of(" Totals")), totals_row(c.count, std::to_string(c.count) + ".00"));
  }
}

TEST_F(AnalyseSales, EscAtAListPauseStopsThePausesAndDropsKeysTypedAhead) {
  book(sales(60));
  term.type(kDetailsOnScreen).keys({kEsc}).ahead({kEsc}).type("x");
  ASSERT_TRUE(analyse().script_ended);
  EXPECT_EQ(pauses().size(), 1u);
  const Screen& end = term.waits[term.waits.size() - 2];
  EXPECT_EQ(row(end, 20), "AB00060       1 JAN   R    1.00    DRY");
  EXPECT_EQ(row(end, 21), "end of list");
  EXPECT_EQ(row(row_of(" Totals")), totals_row(60, "60.00"));
}

TEST_F(AnalyseSales, EscAtTheKeyPollWithDetailsEndsTheListInterrupted) {
  book(sales(60));
  // Another key ends the pause; the Esc typed ahead is then taken by the key
  // poll of docket 22, which is still listed.
  term.type(kDetailsOnScreen).type("x").ahead({kEsc}).type("x");
  ASSERT_TRUE(analyse().script_ended);
  const Screen& end = term.waits[term.waits.size() - 2];
  EXPECT_EQ(row(end, 20), "AB00022       1 JAN   R    1.00    DRY");
  // The docket at which Esc was taken is still listed and counted, so the header range and the
  // total both end at 22.
  EXPECT_EQ(row(end, 21), "end of list (interrupted)");
  EXPECT_EQ(row(row_of(" Dockets")), " Dockets AB00001 to AB00022");
  EXPECT_EQ(row(row_of(" Totals")), totals_row(22, "22.00"));
}

// The printed summary of a book whose dockets are all of type code 1 or 8.
std::string summary_bytes(const std::string& drycleaning, const std::string& prepayments,
                          const std::string& totals) {
  // The same rule stands above and below the totals. The seven types not passed in are fixed at
  // zero, so a book holding, say, a type 2 docket needs its own expected text.
  const std::string rule = " ------             -----  -----------";
  return printed(
      {" Type                 Qty        Sales", " ----                 ---        -----",
       drycleaning, " Laundry                0         0.00",
       " Curtains               0         0.00", " Mending                0         0.00",
       " Specials               0         0.00", " Shoe repairs           0         0.00",
       " Suits                  0         0.00", prepayments,
       " Cancelled              0         0.00", rule, totals, rule});
}

TEST_F(AnalyseSales, PrintedSummaryIsTheHeaderTheSummaryAndTheCut) {
  book({{1, "00110125"}, {2, "00180500"}});
  // The printer job goes to this file, which has to exist first: without it the job ends in the
  // create error that PrinterThatCannotBeOpenedStillEndsTheAnalysis expects.
  write_file("LPT1", "");
  term.type(kPrintedSummary);
  RunResult result = analyse();
  EXPECT_FALSE(result.script_ended);  // no key wait after printing
  EXPECT_EQ(text_at(9, 0, 11), "Printing...");
  std::string expected =
      printed({" Sales analysis - printed 28/12/16", " Dockets AB00001 to AB32000",
               " Date range:  1 JAN - 31 DEC", std::string(39, '-')}) +
      summary_bytes(" Drycleaning            1        12.50",
                    " Prepayments            1        50.00",
                    " Totals                 2        62.50") +
      paper_cut(45);
  EXPECT_EQ(read_file("LPT1"), expected);
  // Screen echo has to be on again once the job is done.
  EXPECT_TRUE(console().screen_echo());
}

TEST_F(AnalyseSales, PrintedDetailsListTheDocketsBeforeTheHeader) {
  book({{1, "00110125"}, {3, "03210250"}, {4, "00180500"}, {5, "00110125"}});
  write_file("LPT1", "");
  // Enter keeps the "from" number and 4 becomes the "to" number, so docket 5 is neither listed nor
  // summed: drycleaning is 12.50 + 25.00 = 37.50. Docket 2 was not captured and gets no line.
  term.type("\r4\r\r\rYY");
  EXPECT_FALSE(analyse().script_ended);
  std::string expected =
      printed({"AB00001       1 JAN   R   12.50    DRY", "AB00003       1 FEB   R   25.00    DRY",
               "AB00004       1 JAN   R   50.00    PRE", "end of list", "",
               " Sales analysis - printed 28/12/16", " Dockets AB00001 to AB00004",
               " Date range:  1 JAN - 31 DEC", std::string(39, '-')}) +
      summary_bytes(" Drycleaning            2        37.50",
                    " Prepayments            1        50.00",
                    " Totals                 3        87.50") +
      paper_cut(45);
  EXPECT_EQ(read_file("LPT1"), expected);
}

TEST_F(AnalyseSales, PrintedDetailsInterruptedAtTheKeyPoll) {
  book(sales(5));
  write_file("LPT1", "");
  // The Esc is taken at docket 1, which is printed first; the header then names docket 1 as the
  // end of the range in place of 32000.
  term.type("\r\r\r\rYY").ahead({kEsc});
  EXPECT_FALSE(analyse().script_ended);
  std::string bytes = read_file("LPT1");
  // rfind with position 0 matches only at the start of the bytes, so this checks how the job
  // begins and leaves the rest of the summary out.
  EXPECT_EQ(bytes.rfind(
                printed({"AB00001       1 JAN   R    1.00    DRY", "end of list (interrupted)", "",
                         " Sales analysis - printed 28/12/16", " Dockets AB00001 to AB00001"}),
                0),
            0u)
      << bytes;
}

TEST_F(AnalyseSales, WorkingStandsUnderTheFormWhileTheSummaryIsCounted) {
  book(sales(3));
  // Alt+C at the key poll of the first docket ends the program there, with
  // the screen as the operator had it during the scan.
  term.type(kUntouched).ahead({kAltC});
  RunResult result = analyse();
  ASSERT_TRUE(result.program_ended);
  EXPECT_EQ(row(8), "");
  EXPECT_EQ(row(9), "working...");
  EXPECT_EQ(screen().cell(9, 0).colour, 0);
  EXPECT_EQ(row(10), "");
}

TEST_F(AnalyseSales, PrinterThatCannotBeOpenedStillEndsTheAnalysis) {
  book(sales(3));
  // The job raises the error box twice with the same text, so two answers are needed. After that
  // the printer must be closed and the screen echo back on, as after a job that worked.
  term.type(kPrintedSummary).type("DD");  // "Default" at both error boxes
  EXPECT_FALSE(analyse().script_ended);   // no key wait after the job
  ASSERT_EQ(box_log.boxes.size(), 2u);
  EXPECT_EQ(box_log.boxes[0].text.rfind("Error TERM/2014  Create error: LPT1", 0), 0u);
  EXPECT_EQ(box_log.boxes[1].text, box_log.boxes[0].text);
  EXPECT_TRUE(console().screen_echo());
  EXPECT_FALSE(console().printer().printing());
  EXPECT_EQ(row(9), "Printing...");
  EXPECT_EQ(row(10), "");  // nothing of the job on the screen
  EXPECT_FALSE(file_exists("LPT1"));
}

TEST_F(AnalyseSales, PrintedHeaderOfAWrappedRangeNamesBothDates) {
  book({{1, "00110125"}});
  write_file("LPT1", "");
  // The dates are printed in the order they were typed, later one first, and one-digit days are
  // padded to two columns.
  term.type("\r\r2512").type("0501").type("NY");
  EXPECT_FALSE(analyse().script_ended);
  EXPECT_EQ(read_file("LPT1").rfind(
                printed({" Sales analysis - printed 28/12/16", " Dockets AB00001 to AB32000",
                         " Date range: 25 DEC -  5 JAN", std::string(39, '-')}),
                0),
            0u);
}

TEST_F(AnalyseSales, RefusedFormsReturnToTheMenuWithTheFirstFailingCheck) {
  struct Case {
    const char* keys;
    const char* from_date;
    const char* to_date;
    const char* message;
    int hertz;
  };
  // The order of the checks is numbers, then "from" date, then "to" date. The first case also has
  // a bad "from" date and the second has two bad dates, yet each gives just one message. The
  // numbers have their own tone, 500 against 600 for the dates.
  const Case cases[] = {
      {"500\r4\r\r\r\r\r", "00/01", "01/01", "Starting number greater than ending number.", 500},
      {kUntouched, "00/01", "01/00", "Invalid 'from' date", 600},
      {kUntouched, "32/01", "31/12", "Invalid 'from' date", 600},
      {kUntouched, "01/13", "31/12", "Invalid 'from' date", 600},
      {kUntouched, "  /01", "31/12", "Invalid 'from' date", 600},
      {kUntouched, "01/01", "01/00", "Invalid 'to' date", 600},
      {kUntouched, "01/01", "05/  ", "Invalid 'to' date", 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " " + c.from_date + " " + c.to_date);
    // The fresh state must come before the two dates are set, since the assignment replaces the
    // whole state.
    state = state_with_book();
    state.cDFrom = c.from_date;
    state.cDTo = c.to_date;
    box_log.boxes.clear();
    term.tones.clear();
    // The extra Enter closes the message box.
    term.type(c.keys).type("\r");
    RunResult result = analyse();
    EXPECT_FALSE(result.script_ended);
    ASSERT_EQ(box_log.boxes.size(), 1u);
    EXPECT_EQ(box_log.boxes[0].text, c.message);
    EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{c.hertz, 5}}));
    EXPECT_EQ(state.nMenuOption, 5);
    EXPECT_EQ(state.cDFrom, c.from_date);  // a refused date is offered again
  }
}

TEST_F(AnalyseSales, NumberFieldsRefuseAChangedFrom32000AndTo1) {
  struct Case {
    const char* keys;
    const char* message;
  };
  for (const Case& c :
       {Case{"32000\x1b", "Range: 1 - 31999"}, Case{"\r1\r\x1b", "Range: 2 - 32000"}}) {
    SCOPED_TRACE(c.message);
    state = state_with_book();
    term.waits.clear();
    term.type(c.keys);
    EXPECT_FALSE(analyse().script_ended);
    EXPECT_TRUE(was_shown(c.message));
    EXPECT_TRUE(box_log.boxes.empty());
  }
}

TEST_F(AnalyseSales, EscAtTheFormReturnsAndKeepsTheAnswersGiven) {
  state = state_with_book();
  // Set to true beforehand so that the check below shows the reset, not just a value that was
  // false all along.
  state.lPrint = true;
  term.type("\r\r\r\rY\x1b");
  EXPECT_FALSE(analyse().script_ended);
  EXPECT_TRUE(box_log.boxes.empty());
  EXPECT_TRUE(term.tones.empty());
  EXPECT_TRUE(state.lShowDetail);
  EXPECT_FALSE(state.lPrint);  // set to N before the form
  EXPECT_EQ(state.nMenuOption, 5);
}

// Without the list the sums are taken a block of dockets at a time from the
// records' digits; with it, docket by docket, field by field. Both must
// give the same header and summary on any book: damaged records with
// decimal points, signs and blanks, a book cut in the middle of a record,
// a zero byte, and every kind of date range.
TEST_F(AnalyseSales, SummaryWithoutTheListEqualsTheSummaryWithTheListOnDamagedBooks) {
  // The fixed seed makes a failure repeatable. The generator runs on through all the cases, so
  // adding or moving a case changes the books of those after it.
  std::mt19937 random(1204);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto some_record = [&] {
    char record[48];
    // One record in ten is undated (0), five are whole (1 to 5) and four are damaged (6 to 9).
    const int roll = pick(10);
    if (roll == 0) return std::string("00000000");
    // Half of them on the first and last days of the ranges below, or next to them.
    const long edges[] = {1, 372, 77, 63, 72, 82, 59, 366, 5, 32, 340};
    const long day_code = pick(2) == 0   ? edges[pick(11)] - 1 + pick(3)
                          : pick(4) == 0 ? pick(1000)
                                         : 1 + pick(372);
    std::snprintf(record, sizeof record, "%03ld%01d%04d", day_code, pick(10), pick(10000));
    std::string text = record;
    if (roll >= 6) {
      const char damage[] = " .+-.aZ\t\r\n0.9";
      // One to three characters are overwritten in place, so the record stays eight long and later
      // ones keep their positions. The point stands three times in the list to be drawn more
      // often, and the -1 leaves out the string's closing zero byte.
      for (int i = 1 + pick(3); i > 0; --i)
        text[static_cast<std::size_t>(pick(8))] = damage[pick(sizeof damage - 1)];
    }
    return text;
  };
  struct Case {
    const char* name;
    const char* form;   // numbers and dates; the answers follow
    long length;        // of the book file
    long zero_byte_at;  // -1: none
  };
  // A full book is 32000 records of ten bytes. Length 123457 ends seven bytes into docket 12346
  // and 98765 five bytes into docket 9877; the zero byte at 200003 replaces the type code of
  // docket 20001.
  const Case cases[] = {
      {"whole book, whole year",
       "\r\r0101"
       "3112",
       320000, -1},
      {"dockets 5 to 3199, a range over the year end",
       "5\r3199\r"
       "1503"
       "0103",
       320000, -1},
      {"a short range of days",
       "\r\r1003"
       "2003",
       320000, -1},
      {"one day",
       "\r\r2802"
       "2802",
       320000, -1},
      {"book cut inside a record",
       "\r\r0101"
       "3112",
       123457, -1},
      {"cut book, range over the year end",
       "2\r\r2512"
       "0501",
       98765, -1},
      {"zero byte in the book",
       "\r\r0102"
       "3011",
       320000, 200003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    for (long n = 1; n <= 32000; ++n) text += some_record() + "\r\n";
    text.resize(static_cast<std::size_t>(c.length));
    // This comes after the cut, so the position has to lie below the case's length.
    if (c.zero_byte_at >= 0) text[static_cast<std::size_t>(c.zero_byte_at)] = '\0';
    write_file("AB00001.txt", text);
    state = state_with_book();
    std::string header_and_summary[2];
    const char* answers[2] = {"NY", "YY"};  // printed, without and with the list
    // Both runs read the same book and type the same numbers and dates; the only difference is the
    // details answer, which selects the way of summing.
    for (int list = 0; list < 2; ++list) {
      write_file("LPT1", "");
      term.type(std::string(c.form) + answers[list]);
      EXPECT_FALSE(analyse().script_ended);
      const std::string bytes = read_file("LPT1");
      // With the list, docket lines come before the header, so the two jobs are compared from the
      // header on.
      const std::size_t header = bytes.find(" Sales analysis - printed");
      ASSERT_NE(header, std::string::npos) << bytes.substr(0, 200);
      header_and_summary[list] = bytes.substr(header);
    }
    EXPECT_EQ(header_and_summary[0], header_and_summary[1]);
  }
}

}  // namespace
}  // namespace qv::testing
