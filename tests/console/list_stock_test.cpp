/*
 * Runs list_stock through its forms (printer, number range, details) and compares the resulting
 * screen rows or the bytes written to LPT1. The fixture fills a book with captured dockets except
 * for those a test names, so the expected stock follows directly from the test's own records.
 * Further tests cover pauses, Esc, refused ranges and printer failure, and compare the two ways of
 * counting on random damaged books. A second fixture puts the sales and stock options through the
 * same checks for a missing or unopenable book.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "console/menu.h"
#include "listing_test.h"
#include "platform/keys.h"
#include "platform/printer.h"

namespace qv::testing {
namespace {

// The two records differ only in the fourth character, the type code: 1 is captured, 8 is prepaid
// and still counts as stock.
constexpr const char* kCaptured = "00110100";
constexpr const char* kPrepaid = "00180100";

class ListStock : public ListingTest {
 protected:
  // Book "AB": every docket captured (type code 1) but those listed.
  void book(const Records& records) { ListingTest::book(records, kCaptured); }
  // A listing on the screen ends by waiting for a key, so its tests leave the script one key short
  // and expect script_ended to be true. Printed and cancelled runs return without that wait and
  // expect false.
  RunResult list() {
    return run([&] { list_stock(console(), state); });
  }
};

// Dockets 1 to `count` in stock, the rest captured.
Records in_stock(long count, const char* record = "00000000") {
  Records records;
  for (long n = 1; n <= count; ++n) records.push_back({n, record});
  return records;
}

TEST_F(ListStock, BookNeverCapturedCountsEveryDocketOnTheScreen) {
  state = state_with_book();
  // N declines the printer, the two Enters accept 1 and 32000, and the last N declines the
  // details. Each answer here is one key, so waits[0], waits[1] and waits[3] are the screens at
  // the printer, first number and details questions.
  term.type("N\r\rN");
  ASSERT_TRUE(list().script_ended);
  const Screen& first = term.waits.front();
  EXPECT_EQ(first.text(1, 4, 24), "****** List stock ******");
  EXPECT_EQ(first.text(3, 0, 21), "Output to printer?  N");
  const Screen& range = term.waits[1];
  EXPECT_EQ(range.text(4, 0, 40), "Docket numbers from:      1     to 32000");
  const Screen& details = term.waits[3];
  EXPECT_EQ(details.text(5, 0, 34), "Show individual docket numbers?  N");

  EXPECT_EQ(row(7), "----------------------");
  EXPECT_EQ(row(8), "Total dockets in stock, numbers");
  EXPECT_EQ(row(9), "     AB00001 to AB32000: 32000");
  EXPECT_EQ(row(10), "Press any key to continue...");
  EXPECT_EQ(text_at(10, 63, 15), "Book prefix: AB");
  EXPECT_EQ(state.nMenuOption, 6);
}

TEST_F(ListStock, StockDocketsAreTheNeverCapturedThePrepaidAndThoseBeyondTheBook) {
  // Five records: never captured, captured, prepaid, a letter first, a
  // letter first with type code 8; dockets 6 and 7 lie beyond the end.
  write_file("AB00001.txt", "00000000\r\n03221255\r\n03281255\r\nA1234567\r\nX0080000\r\n");
  // Each record takes ten bytes, eight characters and the line end, so this file stops after
  // docket 5. Only docket 2 is captured, which leaves 1, 3, 4, 5, 6 and 7: six in stock, two of
  // them prepaid. A damaged first character does not stop the type code 8 of docket 5 from
  // counting.
  state = state_with_book();
  term.type("N\r7\rY");
  ASSERT_TRUE(list().script_ended);
  const std::vector<std::string> expected = {
      "Docket No.",
      "----------",
      "AB00001 _____________",
      "AB00003 ___Prepaid___",
      "AB00004 _____________",
      "AB00005 ___Prepaid___",
      "AB00006 _____________",
      "AB00007 _____________",
      "----------------------",
      "Total dockets in stock, numbers",
      "     AB00001 to AB00007:     6",
      "       (Of those,  2 = pre-paid.)",
      "Press any key to continue...",
  };
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(row(7 + static_cast<int>(i)), expected[i]) << "row " << 7 + i;
}

TEST_F(ListStock, PrintedWithoutDetailsIsTheTotalsAndTheCut) {
  state = state_with_book();
  state.lPrint = true;  // offered as the run state holds it
  // The printed listings go to a file of this name, which has to exist beforehand: the test that
  // leaves it out gets error boxes instead.
  write_file("LPT1", "");
  // The first Enter accepts the printer answer already held in lPrint, so no Y is typed. With no
  // prepaid docket in the book, the pre-paid line is left out of the totals.
  term.type("\r\r\rN");
  EXPECT_FALSE(list().script_ended);  // no key wait after printing
  EXPECT_EQ(read_file("LPT1"), printed({"----------------------", "Total dockets in stock, numbers",
                                        "     AB00001 to AB32000: 32000"}) +
                                   paper_cut(10));
  EXPECT_EQ(row(7), "");  // nothing of the job on the screen
  EXPECT_EQ(text_at(5, 0, 34), "Show individual docket numbers?  N");
  EXPECT_TRUE(console().screen_echo());
}

TEST_F(ListStock, PrintedWithDetailsListsTheWideWriteInLines) {
  // Docket 2 keeps the captured filler and so is missing from the list. On paper the write-in line
  // is 17 places wide, against 13 on the screen.
  book({{1, "00000000"}, {3, kPrepaid}});
  write_file("LPT1", "");
  term.type("Y\r3\rY");
  EXPECT_FALSE(list().script_ended);
  EXPECT_EQ(
      read_file("LPT1"),
      printed({"Docket No.", "----------", "AB00001 _________________", "AB00003 _____prepaid_____",
               "----------------------", "Total dockets in stock, numbers",
               "     AB00001 to AB00003:     2", "       (Of those,  1 = pre-paid.)"}) +
          paper_cut(10));
}

TEST_F(ListStock, PrinterThatCannotBeOpenedStillEndsTheListing) {
  state = state_with_book();
  term.type("Y\r\rN").type("DD");  // "Default" at both error boxes
  EXPECT_FALSE(list().script_ended);
  EXPECT_EQ(box_log.boxes.size(), 2u);
  // Screen echo is off while a job prints. A failed job has to switch it back on, or later output
  // would stay invisible.
  EXPECT_TRUE(console().screen_echo());
  EXPECT_FALSE(console().printer().printing());
  EXPECT_EQ(row(7), "");
}

TEST_F(ListStock, DetailListPausesAfterThe22ndLineThenEvery23) {
  struct Case {
    long count;
    std::size_t pauses;
  };
  // The heading takes part of the first screen, so the first pause follows docket 22 and the next
  // one 22 + 23 = 45. A count of 21 stays just below the first pause.
  for (const Case& c : {Case{21, 0}, Case{22, 1}, Case{45, 2}}) {
    SCOPED_TRACE(c.count);
    book(in_stock(c.count));
    term.waits.clear();
    // One x is typed for each expected pause. A pause too many would use up the script early, and
    // the totals would then be missing from the screen.
    term.type("N\r\rY").type(std::string(c.pauses, 'x'));
    ASSERT_TRUE(list().script_ended);
    auto found = pauses();
    ASSERT_EQ(found.size(), c.pauses);
    if (c.pauses > 0) {
      // A full screen of list above the pause text.
      EXPECT_EQ(row(*found[0], 0), "----------");
      EXPECT_EQ(row(*found[0], 1), "AB00001 _____________");
      EXPECT_EQ(row(*found[0], 22), "AB00022 _____________");
    }
    // The list scrolls, so the row of the totals depends on the count and is searched for; the
    // other rows are checked relative to it.
    int totals = -1;
    for (int r = 0; r < kRows; ++r)
      if (row(r) == "Total dockets in stock, numbers") totals = r;
    ASSERT_GE(totals, 2) << screen().dump();
    // 22 and 45 end on a pause: it comes after the last line, before the totals.
    std::string last = std::to_string(c.count);
    // The rule stands directly above the totals heading, so the last docket is two rows up, or
    // three when a pause text lies between them.
    int last_row = c.pauses > 0 ? totals - 3 : totals - 2;
    EXPECT_EQ(row(last_row), "AB000" + last + " _____________");
    if (c.pauses > 0) {
      EXPECT_EQ(screen().row_text(totals - 2).rfind(kPauseText, 0), 0u);
    }
    EXPECT_EQ(row(totals + 1), "     AB00001 to AB32000:    " + last);
  }
}

TEST_F(ListStock, EscAtAListPauseStopsThePausesAndASecondEscStopsTheList) {
  book(in_stock(100));
  // The first Esc answers the pause; the one typed ahead stays waiting until the listing polls the
  // keyboard between dockets.
  term.type("N\r\rY").keys({kEsc}).ahead({kEsc});
  ASSERT_TRUE(list().script_ended);
  EXPECT_EQ(pauses().size(), 1u);
  // The Esc typed ahead is taken by the key poll of docket 23, which is
  // still listed and counted.
  EXPECT_EQ(row(19), "AB00023 _____________");
  EXPECT_EQ(row(20), "----------------------");
  EXPECT_EQ(row(22), "     AB00001 to AB00023:    23");
}

TEST_F(ListStock, EscAtAListPauseLetsTheListRunToTheEnd) {
  book(in_stock(100));
  term.type("N\r\rY").keys({kEsc});
  ASSERT_TRUE(list().script_ended);
  EXPECT_EQ(pauses().size(), 1u);
  EXPECT_EQ(row(19), "AB00100 _____________");
  // One Esc only switches off further pauses, so the totals still name the full range. A stopped
  // list names the last docket it counted instead.
  EXPECT_EQ(row(22), "     AB00001 to AB32000:   100");
}

TEST_F(ListStock, EscAtTheKeyPollNamesTheDocketWhereTheCountStopped) {
  state = state_with_book();
  // The poll comes on the first docket of the range, 5, which is still counted before the listing
  // stops.
  term.type("N5\r\rN").ahead({kEsc});
  ASSERT_TRUE(list().script_ended);
  EXPECT_EQ(row(9), "     AB00005 to AB00005:     1");
}

TEST_F(ListStock, PrepaidCountOf1000NoLongerFitsItsThreePlaces) {
  struct Case {
    long prepaid;
    const char* line;
  };
  // The prepaid count has three places and turns to asterisks at 1000, while the total in the line
  // above has six places and still fits.
  for (const Case& c : {Case{999, "       (Of those,999 = pre-paid.)"},
                        Case{1000, "       (Of those,*** = pre-paid.)"}}) {
    SCOPED_TRACE(c.prepaid);
    book(in_stock(c.prepaid, kPrepaid));
    term.type("N\r\rN");
    ASSERT_TRUE(list().script_ended);
    EXPECT_EQ(row(9),
              "     AB00001 to AB32000:" + std::string(c.prepaid < 1000 ? "   999" : "  1000"));
    EXPECT_EQ(row(10), c.line);
  }
}

TEST_F(ListStock, FromAndToMayNameTheSameDocket32000) {
  state = state_with_book();
  // Five digits fill the field and end it without Enter, so the single "\r" here accepts the
  // ending number.
  term.type("N32000\rN");
  ASSERT_TRUE(list().script_ended);
  EXPECT_EQ(row(9), "     AB32000 to AB32000:     1");
}

TEST_F(ListStock, NumberFieldsTakeTheWholeRangeAndNameItWhenRefusing) {
  for (const char* keys : {"N0\r\x1b", "N\r32001\x1b"}) {
    SCOPED_TRACE(keys);
    state = state_with_book();
    term.waits.clear();
    term.type(keys);
    EXPECT_FALSE(list().script_ended);
    // The refusal is shown as text and opens no box, and the field stays active, so the closing
    // Esc is what leaves the form.
    EXPECT_TRUE(was_shown("Range: 1 - 32000"));
    EXPECT_TRUE(box_log.boxes.empty());
  }
}

TEST_F(ListStock, EscAtAnyFormOrARangeBackwardsReturnsToTheMenu) {
  struct Case {
    const char* keys;
    const char* box;  // nullptr: no box
    bool print;
    bool detail;
  };
  // The printer answer is kept in the run state even when a later form is cancelled. In the
  // backwards range the last Enter closes the box, which appears before the details question is
  // asked.
  const Case cases[] = {
      {"\x1b", nullptr, false, false},
      {"Y\x1b", nullptr, true, false},
      {"N\r\r\x1b", nullptr, false, false},
      {"Y9\r5\r\r", "Starting number greater than ending number.", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    state = state_with_book();
    box_log.boxes.clear();
    term.tones.clear();
    term.type(c.keys);
    EXPECT_FALSE(list().script_ended);
    if (c.box) {
      ASSERT_EQ(box_log.boxes.size(), 1u);
      EXPECT_EQ(box_log.boxes[0].text, c.box);
      EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{500, 5}}));
    } else {
      EXPECT_TRUE(box_log.boxes.empty());
      EXPECT_TRUE(term.tones.empty());
    }
    EXPECT_EQ(state.lPrint, c.print);
    EXPECT_EQ(state.lShowDetail, c.detail);
    EXPECT_EQ(state.nMenuOption, 6);
  }
}

// The two whole-book options refuse alike: without a current book, and with
// a book file that cannot be opened at all.
struct OptionCase {
  const char* name;
  void (*option)(Console&, RunState&);
  const char* printed_keys;  // the forms answered for a printed listing
  const char* title;
  // What nMenuOption holds after an unopenable book was refused; without a current book both
  // options leave 2 instead.
  long number;
};
const OptionCase kOptions[] = {
    {"sales", analyse_sales, "\r\r\r\rNY", "****** Sales Report & Analysis ******", 5},
    {"stock", list_stock, "Y\r\rN", "****** List stock ******", 6},
};

class BookGuards : public AppTest {};

TEST_F(BookGuards, BookThatCannotBeOpenedIsReportedAndNothingIsPrinted) {
  for (bool folder_in_its_place : {false, true})
    for (const OptionCase& c : kOptions) {
      SCOPED_TRACE(std::string(c.name) +
                   (folder_in_its_place ? ", a folder in its place" : ", gone"));
      RunState state = state_with_book();
      // remove_all clears away a file as well as the folder from the previous round, so each round
      // starts from the same state.
      std::filesystem::remove_all("AB00001.txt");
      if (folder_in_its_place) std::filesystem::create_directory("AB00001.txt");
      write_file("LPT1", "");
      box_log.boxes.clear();
      term.tones.clear();
      // The forms are answered first and the last Enter closes the error box: the book is opened
      // only after the questions, but before anything reaches the printer.
      term.type(c.printed_keys).type("\r");
      EXPECT_FALSE(run([&] { c.option(console(), state); }).script_ended);
      ASSERT_EQ(box_log.boxes.size(), 1u);
      EXPECT_EQ(box_log.boxes[0].text, "ERROR: Could not open AB00001.txt");
      EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{600, 5}}));
      EXPECT_EQ(read_file("LPT1"), "");
      EXPECT_FALSE(was_shown("Printing..."));
      EXPECT_EQ(state.nMenuOption, c.number);
    }
}

TEST_F(BookGuards, WithoutABookSaysDataInvalidUnderTheTitle) {
  for (const OptionCase& c : kOptions) {
    SCOPED_TRACE(c.name);
    RunState state;
    box_log.boxes.clear();
    // One Enter is enough because the missing book is noticed before the first form; the title is
    // already on the screen by then.
    term.type("\r");
    EXPECT_FALSE(run([&] { c.option(console(), state); }).script_ended);
    ASSERT_EQ(box_log.boxes.size(), 1u);
    EXPECT_EQ(box_log.boxes[0].text, "Data invalid.");
    EXPECT_EQ(term.waits.back().text(1, 4, static_cast<int>(std::string(c.title).size())), c.title);
    EXPECT_EQ(state.nMenuOption, 2);
  }
}

// Without the list the counts are taken a block of dockets at a time from
// the records' digits; with it, docket by docket. Both must give the same
// totals on any book, damaged or cut short.
TEST_F(ListStock, TotalsWithoutTheListEqualTheTotalsWithTheListOnDamagedBooks) {
  // The fixed seed gives the same books on every run. The cases draw from one generator in turn,
  // so adding or moving a case changes the books of those after it.
  std::mt19937 random(617);
  struct Case {
    const char* name;
    const char* range;
    long length;
    int damaged_percent;
  };
  // At ten bytes a record, 320000 is a full book of 32000. A length of 123457 leaves seven digits
  // of a cut record and 123458 leaves all eight without the line end. 12005 ends inside record
  // 1201, well before docket 2000, where that range starts.
  const Case cases[] = {
      {"whole book", "\r\r", 320000, 30},
      {"whole sound book", "\r\r", 320000, 0},
      {"a damaged record here and there", "\r\r", 320000, 1},
      {"dockets 7 to 3199", "7\r3199\r", 320000, 2},
      {"one docket", "300\r300\r", 320000, 30},
      {"book cut inside a record", "\r\r", 123457, 1},
      {"book cut behind the digits of a record", "\r\r", 123458, 0},
      {"range beyond the end of a cut book", "2000\r\r", 12005, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("AB00001.txt", random_book(random, c.length, c.damaged_percent));
    std::string totals[2];
    const char* answers[2] = {"N", "Y"};  // printed, without and with the list
    for (int list_them = 0; list_them < 2; ++list_them) {
      state = state_with_book();
      // Emptying the printer file before each pass keeps the search below from finding the totals
      // of the pass before.
      write_file("LPT1", "");
      term.type(std::string("Y") + c.range + answers[list_them]);
      EXPECT_FALSE(list().script_ended);
      const std::string bytes = read_file("LPT1");
      const std::size_t at = bytes.find("Total dockets in stock");
      ASSERT_NE(at, std::string::npos) << bytes.substr(0, 200);
      // Only the part from the totals heading onwards is compared, since the docket lines before
      // it appear in just one of the two passes.
      totals[list_them] = bytes.substr(at);
    }
    EXPECT_EQ(totals[0], totals[1]);
  }
}

}  // namespace
}  // namespace qv::testing
