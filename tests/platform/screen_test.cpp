// The screen model and the line output that reaches it.
#include "platform/screen.h"

#include <gtest/gtest.h>

#include "support/app_test.h"

namespace qv {
namespace {

// Every row filled with its own letter, so a move of a row shows.
Screen lettered() {
  Screen s;
  // Each string is exactly one row wide, so nothing is cut. The letters run from 'A' on row 0 to
  // 'X' on row 23, all in the initial colour.
  for (int r = 0; r < kRows; ++r) s.say(r, 0, std::string(kCols, static_cast<char>('A' + r)));
  return s;
}

TEST(Screen, StartsBlankInColourZeroWithTheCursorHome) {
  Screen s;
  EXPECT_EQ(s.row_text(0), std::string(kCols, ' '));
  EXPECT_EQ(s.cell(kLastRow, kLastCol), (Cell{' ', kWhiteOnBlue}));
  EXPECT_EQ(s.cursor_row(), 0);
  EXPECT_EQ(s.cursor_col(), 0);
}

TEST(Screen, PositionedTextIsCutAtTheLastColumn) {
  Screen s;
  // Columns 75 to 79 take "abcde" and "fgh" is dropped. The cursor stops at 79 instead of moving
  // off the row.
  s.say(3, 75, "abcdefgh");
  EXPECT_EQ(s.text(3, 75, 5), "abcde");
  EXPECT_EQ(s.row_text(4), std::string(kCols, ' '));  // no wrap
  EXPECT_EQ(s.cursor_col(), 79);
}

TEST(Screen, PositionedTextUsesTheCurrentColourAndLeavesTheCursorBehind) {
  Screen s;
  s.set_colour(kBrightWhiteOnBlue);
  // Fills columns 5 to 9; column 10 keeps its old colour and is where the cursor ends.
  s.say(10, 5, "Hello");
  EXPECT_EQ(s.text(10, 5, 5), "Hello");
  EXPECT_EQ(s.cell(10, 5).colour, kBrightWhiteOnBlue);
  EXPECT_EQ(s.cell(10, 9).colour, kBrightWhiteOnBlue);
  EXPECT_EQ(s.cell(10, 10).colour, kWhiteOnBlue);
  EXPECT_EQ(s.cursor_row(), 10);
  EXPECT_EQ(s.cursor_col(), 10);
}

TEST(Screen, PositionedTextKeepsEveryByte) {
  Screen s;
  // Built from a list of characters, because a plain literal would end at the zero byte.
  std::string bytes = {'\xDB', '\xB1', '\x00', '\xFE', '\xC9'};
  s.say(0, 0, bytes);
  EXPECT_EQ(s.text(0, 0, 5), bytes);
}

TEST(Screen, PutWrapsAtTheLastColumn) {
  Screen s;
  s.move_cursor(2, 75);
  // Unlike say(), put() carries on: five characters fit on row 2 and "fg" goes to the start of row
  // 3.
  s.put("abcdefg");
  EXPECT_EQ(s.text(2, 75, 5), "abcde");
  EXPECT_EQ(s.text(3, 0, 2), "fg");
  EXPECT_EQ(s.cursor_row(), 3);
  EXPECT_EQ(s.cursor_col(), 2);
}

TEST(Screen, NewLineOnTheLastRowScrollsTheWholeScreen) {
  Screen s = lettered();
  s.set_colour(kYellowOnRed);
  // Starting from column 10 shows that new_line() also returns to column 0.
  s.move_cursor(kLastRow, 10);
  s.new_line();
  EXPECT_EQ(s.row_text(0), std::string(kCols, 'B'));
  // 'X' was on the last row and has moved up by one; the row that opens below it takes the current
  // colour, not the old one.
  EXPECT_EQ(s.row_text(kLastRow - 1), std::string(kCols, 'X'));
  EXPECT_EQ(s.row_text(kLastRow), std::string(kCols, ' '));
  EXPECT_EQ(s.cell(kLastRow, 0).colour, kYellowOnRed);
  EXPECT_EQ(s.cursor_row(), kLastRow);
  EXPECT_EQ(s.cursor_col(), 0);
}

TEST(Screen, WrapOnTheLastRowScrolls) {
  Screen s = lettered();
  s.move_cursor(kLastRow, 78);
  // '1' and '2' fill columns 78 and 79. '3' then needs a new row, and the scroll lifts "12" to the
  // row above.
  s.put("123");
  EXPECT_EQ(s.text(kLastRow - 1, 78, 2), "12");
  EXPECT_EQ(s.text(kLastRow, 0, 2), "3 ");
  EXPECT_EQ(s.row_text(0), std::string(kCols, 'B'));
}

TEST(Screen, ClearFillsWithTheCurrentColourAndHomesTheCursor) {
  Screen s = lettered();
  s.set_colour(kBlueOnBlack);
  s.move_cursor(12, 40);
  s.clear();
  for (int r : {0, 12, kLastRow})
    for (int c : {0, 40, kLastCol}) EXPECT_EQ(s.cell(r, c), (Cell{' ', kBlueOnBlack}));
  EXPECT_EQ(s.cursor_row(), 0);
  EXPECT_EQ(s.cursor_col(), 0);
}

TEST(Screen, ClearRectTouchesOnlyTheRectangleAndNotTheCursor) {
  Screen s = lettered();
  s.set_colour(kYellowOnRed);
  s.move_cursor(20, 3);
  // The arguments are top, left, bottom and right, with both ends included: rows 5 to 7, columns
  // 10 to 12. The reads from column 9 take in one untouched cell on each side.
  s.clear_rect(5, 10, 7, 12);
  EXPECT_EQ(s.text(5, 9, 5), "F   F");
  EXPECT_EQ(s.text(7, 9, 5), "H   H");
  EXPECT_EQ(s.text(4, 10, 3), "EEE");
  EXPECT_EQ(s.text(8, 10, 3), "III");
  EXPECT_EQ(s.cell(6, 11).colour, kYellowOnRed);
  EXPECT_EQ(s.cell(6, 9).colour, kWhiteOnBlue);
  EXPECT_EQ(s.cursor_row(), 20);
  EXPECT_EQ(s.cursor_col(), 3);
}

TEST(Screen, ScrollRectMovesUpAndBlanksTheVacatedLines) {
  Screen s = lettered();
  s.set_colour(kBrightWhiteOnCyan);
  s.move_cursor(1, 1);
  // Moves rows 2 to 6 up by two within columns 10 to 14. Rows 2, 3 and 4 get the old rows 4, 5 and
  // 6 (E, F, G), and rows 5 and 6 are blanked in the current colour.
  s.scroll_rect(2, 10, 6, 14, 2);
  EXPECT_EQ(s.text(2, 9, 7), "CEEEEEC");
  EXPECT_EQ(s.text(3, 10, 5), "FFFFF");
  EXPECT_EQ(s.text(4, 10, 5), "GGGGG");
  EXPECT_EQ(s.text(5, 9, 7), "F     F");
  EXPECT_EQ(s.text(6, 10, 5), "     ");
  EXPECT_EQ(s.cell(6, 10).colour, kBrightWhiteOnCyan);
  EXPECT_EQ(s.text(7, 10, 5), "HHHHH");
  EXPECT_EQ(s.text(1, 10, 5), "BBBBB");
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
}

TEST(Screen, ScrollRectByItsHeightOrMoreBlanksIt) {
  Screen s = lettered();
  // Five lines are more than the two rows of the rectangle. Both go blank, and row 4 is not pulled
  // up into them.
  s.scroll_rect(2, 0, 3, kLastCol, 5);
  EXPECT_EQ(s.row_text(2), std::string(kCols, ' '));
  EXPECT_EQ(s.row_text(3), std::string(kCols, ' '));
  EXPECT_EQ(s.row_text(4), std::string(kCols, 'E'));
}

TEST(Screen, FrameDrawsDoubleLinesAndLeavesTheInside) {
  Screen s = lettered();
  s.set_colour(kBrightWhiteOnRed);
  s.frame(3, 5, 6, 10);
  EXPECT_EQ(s.text(3, 5, 6), "\xC9\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(s.text(4, 5, 6),
            "\xBA"
            "EEEE"
            "\xBA");
  EXPECT_EQ(s.text(5, 5, 6),
            "\xBA"
            "FFFF"
            "\xBA");
  EXPECT_EQ(s.text(6, 5, 6), "\xC8\xCD\xCD\xCD\xCD\xBC");
  EXPECT_EQ(s.text(2, 5, 6), "CCCCCC");
  EXPECT_EQ(s.cell(3, 5).colour, kBrightWhiteOnRed);
  EXPECT_EQ(s.cell(6, 10).colour, kBrightWhiteOnRed);
  // The inside keeps its colour as well as its letters; a caller that wants it blank has to clear
  // it.
  EXPECT_EQ(s.cell(4, 6).colour, kWhiteOnBlue);
  // The cursor is left on the first cell inside the frame, at top + 1 and left + 1.
  EXPECT_EQ(s.cursor_row(), 4);
  EXPECT_EQ(s.cursor_col(), 6);
}

TEST(Screen, FramePartlyOffTheScreenIsClipped) {
  Screen s;
  s.frame(20, 75, 30, 90);
  EXPECT_EQ(s.text(20, 75, 5), "\xC9\xCD\xCD\xCD\xCD");
  EXPECT_EQ(s.cell(kLastRow, 75).ch, 0xBA);
}

TEST(Screen, RestoreCellsPutsBackTheCellsOnly) {
  Screen s = lettered();
  const Screen saved = s;
  s.clear();
  // Moved after the copy was made, so a restore that also brought back the cursor would fail the
  // row check.
  s.move_cursor(5, 5);
  s.restore_cells(saved);
  EXPECT_EQ(s.dump(), saved.dump());
  EXPECT_EQ(s.cursor_row(), 5);
}

class LineOutput : public testing::AppTest {};

TEST_F(LineOutput, LineOutputStartsANewLineAtTheCursor) {
  console().say(5, 10, "abc");
  // The new line comes before the text, not after it: the cursor goes from row 5 to the start of
  // row 6. same_line_out() then continues there, and the 11 characters leave it in column 11.
  console().line_out("Hello");
  console().same_line_out(" world");
  EXPECT_EQ(text_at(5, 10, 3), "abc");
  EXPECT_EQ(text_at(6, 0, 12), "Hello world ");
  EXPECT_EQ(screen().cursor_row(), 6);
  EXPECT_EQ(screen().cursor_col(), 11);
}

TEST_F(LineOutput, LineOutputWrapsAndScrollsPastTheLastRow) {
  // Line output first moves down to the last row, which the 80 'x' fill. "yz" then wraps and
  // scrolls, so the 'x' row ends up back on the row where the cursor began.
  console().screen().move_cursor(kLastRow - 1, 0);
  console().line_out(std::string(kCols, 'x') + "yz");
  EXPECT_EQ(screen().row_text(kLastRow - 1), std::string(kCols, 'x'));
  EXPECT_EQ(text_at(kLastRow, 0, 3), "yz ");
}

TEST_F(LineOutput, ScreenEchoOffKeepsLineOutputOffTheScreen) {
  // The switch governs line output alone; say() and direct drawing on the screen still get
  // through.
  console().set_screen_echo(false);
  console().line_out("hidden");
  console().same_line_out("also");
  console().say(0, 0, "said");
  console().screen().frame(10, 10, 12, 12);
  EXPECT_FALSE(was_shown("hidden"));
  EXPECT_FALSE(was_shown("also"));
  EXPECT_EQ(text_at(0, 0, 4), "said");
  EXPECT_EQ(screen().cell(10, 10).ch, 0xC9);
}

TEST_F(LineOutput, TheTerminalIsShownTheModelBeforeAKeyWait) {
  console().say(2, 2, "before");
  term.keys({'a'});
  run([&] { console().key_wait(); });
  // waits[0] is the screen as the terminal had it when the wait began, so it shows that the say()
  // had been passed on by then.
  ASSERT_EQ(term.waits.size(), 1u);
  EXPECT_EQ(term.waits[0].text(2, 2, 6), "before");
}

}  // namespace
}  // namespace qv
