// Option 7, the stock take: clearing dockets in the in-memory copy, the
// passes and their exit rule, the header prompt and the report. The book
// file itself is never written.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/menu.h"
#include "platform/keys.h"
#include "support/app_test.h"

namespace qv::testing {
namespace {

class CheckStockTest : public AppTest {
 protected:
  CheckStockTest() {
    book = empty_book();
    set_record(book, 8, "35810120");   // collected dry cleaning
    set_record(book, 9, "35880120");   // a prepayment
    set_record(book, 10, "40300000");  // already marked in the file
  }

  RunResult stock_take() {
    write_file("AB00001.txt", book);
    state = state_with_book();
    state.nMenuOption = 7;
    return run([&] { check_stock(console(), state); });
  }

  // Whether the operator saw exactly `text` on row `r` at some key wait,
  // left of the prefix block.
  bool shown_at(int r, const std::string& text) {
    for (const Screen& s : term.waits)
      if (trimmed(s.text(r, 0, 61)) == text) return true;
    return trimmed(screen().text(r, 0, 61)) == text;
  }
  static std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // The text of the boxes shown, in order, with the buttons chosen.
  std::vector<std::pair<std::string, int>> boxes() {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& b : box_log.boxes) out.emplace_back(b.text, b.result);
    return out;
  }

  std::string book;
  RunState state;
};

const std::string kAbandon = "Are you sure you want to abandon this stock take?";
constexpr ToneRecord kHigh{1000, 1};
constexpr ToneRecord kLow{600, 2};

TEST_F(CheckStockTest, ClearsUnclearsAndMeetsAnAlreadyCollectedDocket) {
  term.type("7\r");   // never captured: cleared
  term.type("\r");    // the same docket again: already cleared
  term.type("U");     // UNclear
  term.type("8\r");   // collected
  term.type("9\r");   // a prepayment: cleared
  term.type("10\r");  // cleared in the book file itself
  term.type("O");     // Okay: the same row again
  term.type("E\r");
  term.type("1\r12\r\rN");  // the list, not printed
  term.type("N");           // no more dockets
  term.type("Y");           // abandon
  RunResult result = stock_take();
  ASSERT_FALSE(result.script_ended) << screen().dump();
  EXPECT_TRUE(term.script_done());

  EXPECT_TRUE(shown_at(1, "    ****** Check stock ******"));
  EXPECT_TRUE(shown_at(5, "Number(00007)?      7  Cleared"));
  EXPECT_TRUE(shown_at(6, "Number(00007)?      7 - Not cleared."));
  EXPECT_TRUE(shown_at(7, "Number(00008)?      8"));
  EXPECT_TRUE(shown_at(8, "AB00008      17 DEC   R   12.00    DRY - already collected."));
  EXPECT_TRUE(shown_at(9, "Number(00009)?      9  Cleared"));
  EXPECT_EQ(boxes(),
            (std::vector<std::pair<std::string, int>>{{"Docket number AB00007 already cleared.", 2},
                                                      {"Docket number AB00010 already cleared.", 1},
                                                      {kAbandon, 2}}));
  EXPECT_EQ(term.tones, (std::vector<ToneRecord>{kHigh, kLow, kHigh, kLow, kHigh, kLow}));
  // The uncleared docket is missing again; the found prepayment and the
  // docket marked in the file are not.
  EXPECT_TRUE(was_shown("    9 missing dockets in selected range(s)."));
  EXPECT_EQ(read_file("AB00001.txt"), book);
  EXPECT_EQ(state.nMenuOption, 7);
}

TEST_F(CheckStockTest, TheAcceptedNumberIsWrittenOverTheFieldInColourZero) {
  term.type("7\r");
  RunResult result = stock_take();
  EXPECT_TRUE(result.script_ended);
  // The wait at the next prompt: the row of docket 7 is plain text now.
  const Screen& next = term.waits.back();
  EXPECT_EQ(next.text(5, 0, 30), "Number(00007)?      7  Cleared");
  for (int c = 0; c < 30; ++c) EXPECT_EQ(next.cell(5, c).colour, kWhiteOnBlue) << c;
  EXPECT_EQ(next.text(6, 0, 15), "Number(00007)? ");
}

struct RefusalCase {
  const char* name;
  const char* keys;  // one refused entry and the box's Enter
  std::vector<ToneRecord> tones;
  const char* box;
  const char* prompt_after;  // the prompt asked again at row 5
};

// GoogleTest names a failing case by its name, not by its raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusedNumbers : public CheckStockTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedNumbers, LeaveThePromptOnItsRow) {
  const RefusalCase c = GetParam();
  term.type(c.keys);
  term.type("00007\r");  // five digits: docket 7 whatever came before
  RunResult result = stock_take();
  EXPECT_TRUE(result.script_ended);
  EXPECT_EQ(term.tones, c.tones);
  ASSERT_EQ(box_log.boxes.size(), 1u);
  EXPECT_EQ(box_log.boxes[0].text, c.box);
  bool asked_again = false;
  for (const Screen& s : term.waits)
    if (s.text(5, 0, 15) == c.prompt_after && s.text(6, 0, 15) == std::string(15, ' '))
      asked_again = true;
  EXPECT_TRUE(asked_again);
  EXPECT_EQ(term.waits.back().text(5, 0, 30), "Number(00007)?      7  Cleared");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedNumbers,
    ::testing::Values(RefusalCase{"invalid_character",
                                  "A\r\r",
                                  {{400, 5}},
                                  "ERROR: Invalid character.;Enter 0-9 or E to exit.",
                                  "Number(00000)? "},
                      RefusalCase{"above_32000",
                                  "40000\r\r",
                                  {{1000, 1}, {600, 1}, {400, 1}},
                                  "Invalid docket number.;Range is 1 to 32000.",
                                  "Number(40000)? "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckStockTest, ADocketClearedAndUnclearedStillBringsTheAbandonQuestion) {
  term.type("7\r\rU");  // cleared, then uncleared
  term.type("E\r").keys({kEsc}).type("N");
  term.type("Y");
  RunResult result = stock_take();
  ASSERT_FALSE(result.script_ended);
  EXPECT_EQ(boxes(), (std::vector<std::pair<std::string, int>>{
                         {"Docket number AB00007 already cleared.", 2}, {kAbandon, 2}}));
}

TEST_F(CheckStockTest, OkayAtTheAlreadyClearedBoxAsksAgainOnTheSameRow) {
  term.type("10\r").type("O").type("\r").type("O");
  RunResult result = stock_take();
  EXPECT_TRUE(result.script_ended);
  ASSERT_EQ(box_log.boxes.size(), 2u);
  EXPECT_EQ(box_log.boxes[1].text, "Docket number AB00010 already cleared.");
  EXPECT_EQ(term.waits.back().text(5, 0, 15), "Number(00010)? ");
}

TEST_F(CheckStockTest, ZeroAsksForTheWayOutAndThePromptStays) {
  term.type("\r\r");
  RunResult result = stock_take();
  EXPECT_TRUE(result.script_ended);
  ASSERT_EQ(box_log.boxes.size(), 1u);
  EXPECT_EQ(box_log.boxes[0].text, "To exit: Press Escape or enter E");
  EXPECT_TRUE(term.tones.empty());
  EXPECT_EQ(term.waits.back().text(5, 0, 15), "Number(00000)? ");
}

TEST_F(CheckStockTest, StoppingWithNothingClearedEndsAtOnce) {
  term.type("e\r");
  term.keys({kEsc});  // no list
  term.type("N");
  RunResult result = stock_take();
  ASSERT_FALSE(result.script_ended);
  EXPECT_TRUE(box_log.boxes.empty());
  // Esc at the range form: the question stands at row 7.
  EXPECT_TRUE(shown_at(7, "Clear more docket numbers?  Y"));
  EXPECT_EQ(state.nMenuOption, 7);
}

TEST_F(CheckStockTest, NoAtTheAbandonQuestionGoesOnOnTheQuestionRow) {
  term.type("7\rE\r").keys({kEsc}).type("N");
  term.type("N");  // abandon? No
  term.type("E\r").keys({kEsc}).type("N");
  term.type("Y");  // abandon? Yes
  RunResult result = stock_take();
  ASSERT_FALSE(result.script_ended);
  EXPECT_EQ(boxes(), (std::vector<std::pair<std::string, int>>{{kAbandon, 1}, {kAbandon, 2}}));
  // No list keeps the last number of the entry for the next prompt.
  bool prompt_on_question_row = false;
  for (const Screen& s : term.waits)
    if (s.text(7, 0, 15) == "Number(00007)? ") prompt_on_question_row = true;
  EXPECT_TRUE(prompt_on_question_row);
}

TEST_F(CheckStockTest, YesAtClearMoreGoesOnWithoutTheAbandonQuestion) {
  // Every docket found or collected: nothing missing up to 32000.
  for (long n = 1; n <= 32000; ++n) set_record(book, n, "35810120");
  term.type("E\r1\r32000");
  term.type("Y");
  term.type("\r");  // the previous number is now 32001
  term.type("\r");  // the box
  RunResult result = stock_take();
  EXPECT_TRUE(result.script_ended);
  EXPECT_TRUE(shown_at(7, "No missing dockets in selected range(s)."));
  EXPECT_EQ(term.waits.back().text(8, 0, 15), "Number(32001)? ");
  ASSERT_EQ(box_log.boxes.size(), 1u);
  EXPECT_EQ(box_log.boxes[0].text, "Invalid docket number.;Range is 1 to 32000.");
  EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{1000, 1}, {600, 1}, {400, 1}}));
}

TEST_F(CheckStockTest, EscDuringTheScanGoesStraightToClearMore) {
  term.type("E\r1\r100\r\r").ahead({kEsc});
  term.type("N");
  RunResult result = stock_take();
  ASSERT_FALSE(result.script_ended);
  EXPECT_TRUE(shown_at(7, " AB00001"));
  EXPECT_TRUE(shown_at(8, "Clear more docket numbers?  Y"));
  EXPECT_FALSE(was_shown("missing dockets in selected range(s)."));
}

TEST_F(CheckStockTest, EscAtTheHeaderPromptStopsAndAsksToAbandon) {
  term.type("7\rE\r1\r10\r\rY");
  term.keys({kEsc});  // the header prompt
  term.type("N");     // abandon? No
  term.type("E\r").keys({kEsc}).type("N");
  term.type("Y");  // abandon? Yes
  RunResult result = stock_take();
  ASSERT_FALSE(result.script_ended);
  EXPECT_TRUE(was_shown("Header for report (e.g. Branch name):"));
  // After "No": rows 3 to 23 cleared, the prompt at row 4 from 00000.
  const Screen* after = nullptr;
  for (const Screen& s : term.waits)
    if (s.text(4, 0, 15) == "Number(00000)? ") after = &s;
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(trimmed(after->text(3, 0, 61)), "");
  for (int r = 5; r <= 23; ++r) EXPECT_EQ(trimmed(after->text(r, 0, 61)), "") << r;
  EXPECT_EQ(after->text(1, 4, 25), "****** Check stock ******");
  EXPECT_EQ(boxes(), (std::vector<std::pair<std::string, int>>{{kAbandon, 1}, {kAbandon, 2}}));
  EXPECT_TRUE(state.lPrint);
  EXPECT_FALSE(file_exists("report.prn"));
  EXPECT_TRUE(shell.commands.empty());
}

TEST_F(CheckStockTest, AHeaderEndsTheStockTakeWithTheReport) {
  term.type("7\rE\r1\r10\r\rY");
  term.type("Main branch\r");
  RunResult result = stock_take();
  ASSERT_FALSE(result.script_ended) << screen().dump();
  EXPECT_TRUE(term.script_done());
  EXPECT_TRUE(box_log.boxes.empty());
  EXPECT_TRUE(was_shown("          Generating report..."));
  EXPECT_EQ(shell.commands, std::vector<std::string>{"prfile32 report.prn"});
  const std::string report = read_file("report.prn");
  EXPECT_NE(report.find("Main branch                        Page  1 of  1"), std::string::npos);
  EXPECT_NE(report.find("\r\nRange: AB00001-00010  Qty listed:    7"), std::string::npos);
  EXPECT_EQ(report.find("AB00007 |"), std::string::npos);  // cleared
  EXPECT_EQ(report.find("AB00010 |"), std::string::npos);  // marked in the file
  EXPECT_NE(report.find("AB00006 |"), std::string::npos);
  EXPECT_NE(report.find("AB00009 |           |                  |        |         | PREPAID"),
            std::string::npos);
  EXPECT_FALSE(state.lPrint);
  EXPECT_EQ(state.nMenuOption, 7);
  EXPECT_EQ(read_file("AB00001.txt"), book);

  // The next stock take starts from the book file again: 7 is unmarked.
  box_log.boxes.clear();
  term.waits.clear();
  term.type("7\rE\r").keys({kEsc}).type("NY");
  result = run([&] { check_stock(console(), state); });
  ASSERT_FALSE(result.script_ended);
  EXPECT_TRUE(shown_at(5, "Number(00007)?      7  Cleared"));
  EXPECT_EQ(boxes(), (std::vector<std::pair<std::string, int>>{{kAbandon, 2}}));
}

TEST_F(CheckStockTest, TheHeaderTakesThirtyFiveCharactersAndUpperCasesTheFirst) {
  term.type("7\rE\r1\r10\r\rY");
  term.type(std::string(35, 'b'));  // the last position ends the form
  RunResult result = stock_take();
  ASSERT_FALSE(result.script_ended);
  EXPECT_TRUE(term.script_done());
  const std::string report = read_file("report.prn");
  EXPECT_EQ(report.substr(0, 80),
            "\r\nDocket stock take - 28/12/16  B" + std::string(34, 'b') + "Page  1 of  1");
}

TEST_F(CheckStockTest, QuitAtTheReportFileBoxEndsTheProgram) {
  std::filesystem::create_directory("report.prn");
  term.type("7\rE\r1\r10\r\rY");
  term.type("Main branch\r");
  term.type("Q");
  RunResult result = stock_take();
  ASSERT_TRUE(result.program_ended);
  EXPECT_EQ(result.exit_code, 1);
  for (const char* routine : {"MISSINGREPORT", "STOCKREPORT", "CHECKSTOCK"})
    EXPECT_NE(result.error_text.find(std::string("\r\nCalled from ") + routine + "("),
              std::string::npos)
        << routine;
  EXPECT_TRUE(shell.commands.empty());
  EXPECT_EQ(read_file("AB00001.txt"), book);
}

TEST_F(CheckStockTest, AnEmptyRecordOfAShortBookIsAlreadyCollected) {
  book = book.substr(0, 25);  // records 1 and 2, half of 3
  term.type("5\r");
  RunResult result = stock_take();
  EXPECT_TRUE(result.script_ended);
  EXPECT_TRUE(shown_at(6, "AB00005      31 --   R    0.00    --- - already collected."));
  EXPECT_EQ(read_file("AB00001.txt"), book);
}

TEST_F(CheckStockTest, ABookFileThatCannotBeOpenedIsRefused) {
  state = state_with_book();
  std::remove("AB00001.txt");
  state.nMenuOption = 7;
  term.type("\r");
  RunResult result = run([&] { check_stock(console(), state); });
  ASSERT_FALSE(result.script_ended);
  EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{600, 5}}));
  ASSERT_EQ(box_log.boxes.size(), 1u);
  EXPECT_EQ(box_log.boxes[0].text, "ERROR: Could not open AB00001.txt");
  EXPECT_EQ(state.nMenuOption, 7);
  EXPECT_FALSE(file_exists("AB00001.txt"));
}

TEST_F(CheckStockTest, NoCurrentBookSendsTheMenuToOptionTwo) {
  state.nMenuOption = 7;
  term.type("\r");
  RunResult result = run([&] { check_stock(console(), state); });
  ASSERT_FALSE(result.script_ended);
  ASSERT_EQ(box_log.boxes.size(), 1u);
  EXPECT_EQ(box_log.boxes[0].text, "Data invalid.");
  EXPECT_EQ(state.nMenuOption, 2);
}

}  // namespace
}  // namespace qv::testing
