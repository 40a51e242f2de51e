/*
 * Checks the docket number entry at three levels: the arithmetic that merges typed digits into the
 * previous number, the choice of the next list row, and the whole prompt driven by scripted keys.
 * The prompt gives back an outcome and also updates the caller's previous number, so its tests
 * check both, along with the tones, the boxes and the keys consumed. The table-driven prompt test
 * builds a new terminal and console for each case, while the other console tests use the ones of
 * the fixture.
 */
#include "console/docket_prompt.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "support/app_test.h"

namespace qv::testing {
namespace {

TEST(TailDigitEntry, DigitsReplaceTheLastDigitsOfThePreviousNumber) {
  struct Case {
    long previous;
    const char* digits;
    long expected;
  };
  // With n digits typed, the last n digits of the previous number give way and the rest stay:
  // 12345 with "67" is 12300 + 67 = 12367. Leading zeros count towards n, so "05" gives 12305 and
  // the five digits "00123" replace all of 99912. No digits leave the number as it was.
  const Case cases[] = {
      {12345, "67", 12367},
      {250, "60", 260},
      {12345, "05", 12305},
      {0, "4711", 4711},
      {12345, "", 12345},
      {7, "0", 0},
      {10, "0", 10},
      {12345, "99999", 99999},
      {99999, "12", 99912},
      {99912, "00123", 123},
      {0, "", 0},
      {5, "3", 3},
      {98765, "432", 98432},
      {98765, "4321", 94321},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tail_digit_entry(c.previous, c.digits), c.expected)
        << "previous " << c.previous << ", typed \"" << c.digits << "\"";
}

class ListArea : public AppTest {};

TEST_F(ListArea, GivesTheNextRowAndScrollsOnlyTheListFromRow23On) {
  EXPECT_EQ(FINDNEXTROW(console(), 5), 6);
  EXPECT_EQ(FINDNEXTROW(console(), 22), 23);
  for (int r = 6; r <= 23; ++r) console().say(r, 0, "line " + std::to_string(r));
  console().say(23, 63, "BLOCK");
  console().say(23, 70, "99");
  console().say(5, 0, "row five");
  console().set_colour(kWhiteOnBlue);

  EXPECT_EQ(FINDNEXTROW(console(), 23), 23);
  EXPECT_EQ(text_at(6, 0, 7), "line 7 ");
  EXPECT_EQ(text_at(22, 0, 7), "line 23");
  EXPECT_EQ(text_at(23, 0, 61), std::string(61, ' '));
  // Columns 61 to 79 and the rows above the list stay where they were.
  EXPECT_EQ(text_at(23, 63, 5), "BLOCK");
  EXPECT_EQ(text_at(23, 70, 2), "99");
  EXPECT_EQ(text_at(5, 0, 8), "row five");
}

}  // namespace
}  // namespace qv::testing

namespace qv::testing {
namespace {

const std::string kInvalidBox = "ERROR: Invalid character.;Enter 0-9 or E to exit.";
const std::string kRangeBox = "Invalid docket number.;Range is 1 to 32000.";
const std::vector<ToneRecord> kRangeTones = {{1000, 1}, {600, 1}, {400, 1}};

// The keys of a typed text, one a byte.
std::vector<int> typed(std::string_view text) {
  // Going through unsigned char keeps a byte above 127 from becoming a negative key code.
  std::vector<int> keys;
  for (unsigned char c : text) keys.push_back(c);
  return keys;
}

class DocketPromptTest : public AppTest {};

TEST_F(DocketPromptTest, JudgesTheEntry) {
  struct Case {
    const char* name;
    long previous;
    std::vector<int> keys;  // the box of a refused entry is closed by one more Enter
    DocketPrompt outcome;
    // A number above 32000 is stored even though it is refused: 99999 followed by "12" gives
    // 99912, refused in turn. Exits and invalid characters leave the number alone, even when
    // digits were typed before Esc.
    long after;  // the previous number afterwards
    std::vector<ToneRecord> tones;
    std::string box;
  };
  // Blanks before the digits are accepted, so two Rights and "60" on 250 give 260, but a blank
  // between digits is refused.
  const Case cases[] = {
      {"Enter alone at the first prompt", 0, typed("\r"), DocketPrompt::kNumber, 0, {}, ""},
      {"Enter alone repeats", 12345, typed("\r"), DocketPrompt::kNumber, 12345, {}, ""},
      {"tail digits", 12345, typed("67\r"), DocketPrompt::kNumber, 12367, {}, ""},
      {"digits anywhere in the field",
       250,
       {kRight, kRight, '6', '0', kEnter},
       DocketPrompt::kNumber,
       260,
       {},
       ""},
      {"a typed 0 replaces a digit", 7, typed("0\r"), DocketPrompt::kNumber, 0, {}, ""},
      {"10 and 0 typed", 10, typed("0\r"), DocketPrompt::kNumber, 10, {}, ""},
      {"32000 is a docket", 0, typed("32000\r"), DocketPrompt::kNumber, 32000, {}, ""},
      {"E exits", 500, typed("E\r"), DocketPrompt::kExit, 500, {}, ""},
      {"e exits whatever follows", 500, typed("e1234\r"), DocketPrompt::kExit, 500, {}, ""},
      {"Esc exits", 500, typed("12\x1b"), DocketPrompt::kExit, 500, {}, ""},
      {"a blank between digits",
       500,
       {'1', kRight, '2', kEnter, kEnter},
       DocketPrompt::kInvalid,
       500,
       {{400, 5}},
       kInvalidBox},
      {"a letter other than E",
       500,
       typed("A\r\r"),
       DocketPrompt::kInvalid,
       500,
       {{400, 5}},
       kInvalidBox},
      {"a sign", 500, typed("-\r\r"), DocketPrompt::kInvalid, 500, {{400, 5}}, kInvalidBox},
      {"above 32000 becomes the previous number", 12345, typed("99999\r\r"),
       DocketPrompt::kAboveRange, 99999, kRangeTones, kRangeBox},
      {"and the next digits build on it", 99999, typed("12\r\r"), DocketPrompt::kAboveRange, 99912,
       kRangeTones, kRangeBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptTerminal fresh;
    for (int key : c.keys) fresh.keys({key});
    Files files;
    Console con(fresh, files, clock, host, shell);
    BoxLog log;
    con.set_box_recorder(&log);
    long previous = c.previous;
    DocketPrompt outcome = DocketPrompt::kExit;
    try {
      outcome = docket_number_prompt(con, 9, previous);
    } catch (const ScriptEnded&) {
      // The failure is recorded without ending the test, and the remaining checks are skipped
      // because this case has no outcome to judge.
      ADD_FAILURE() << "keys ran out";
      continue;
    }
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(previous, c.after);
    EXPECT_EQ(fresh.tones, c.tones);
    if (c.box.empty()) {
      EXPECT_TRUE(log.boxes.empty());
    } else {
      // Stops the test here if the count is wrong, since the next line indexes the first box.
      ASSERT_EQ(log.boxes.size(), 1u);
      EXPECT_EQ(log.boxes[0].text, c.box);
    }
    // For a refused entry this also shows that the box took the extra Enter.
    EXPECT_TRUE(fresh.script_done()) << "every key was taken";
    EXPECT_FALSE(con.confirm());
  }
}

TEST_F(DocketPromptTest, ShowsThePreviousNumberAndNeedsEnterAfterTheFifthDigit) {
  long previous = 42;
  term.type("00123\r");
  // Starts as a value other than the expected one, so a prompt that never returns cannot pass the
  // check below.
  DocketPrompt outcome = DocketPrompt::kExit;
  run([&] { outcome = docket_number_prompt(console(), 12, previous); });
  EXPECT_EQ(outcome, DocketPrompt::kNumber);
  EXPECT_EQ(previous, 123);
  // Before the first key: the prompt, a gap, and the five blank positions
  // of the field in the colour of the field being edited.
  ASSERT_FALSE(term.waits.empty());
  // The screen kept from the first key wait, which the later typing does not alter.
  const Screen& first = term.waits.front();
  EXPECT_EQ(first.text(12, 0, 21), "Number(00042)?       ");
  EXPECT_EQ(first.cell(12, 0).colour, kWhiteOnBlue);
  EXPECT_EQ(first.cell(12, 16).colour, kYellowOnRed);
  EXPECT_EQ(first.cell(12, 20).colour, kYellowOnRed);
  EXPECT_EQ(first.cell(12, 21).colour, kWhiteOnBlue);
  // Confirm mode held the entry open after the fifth digit, until Enter.
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(text_at(12, 16, 5), "00123");
}

}  // namespace
}  // namespace qv::testing
