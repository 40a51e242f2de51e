// The message box: where it stands, its colours, its keys and what it gives
// back when it closes.
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "support/app_test.h"

namespace qv {
namespace {

using testing::AppTest;

// Opens message boxes on a scripted terminal and examines the screens captured at each key wait,
// since the box is gone once the call returns. show() queues the keys, runs the box and returns
// its result: the button's number counted from 1, or 0 for Esc. find_box() then recovers the frame
// from its corner characters, and find_on_row() looks for text on rows counted from that frame, so
// the tests need no fixed positions. box_log separately keeps the text, buttons and result of each
// box.
struct Box {
  int top = -1, left = -1, bottom = -1, right = -1;
};

// The frame of the box on a screen, found by its corners.
Box find_box(const Screen& s) {
  Box b;
  // The break leaves only the inner loop; the test on b.top stops the outer one, so the first
  // top-left corner from the top wins.
  for (int r = 0; r < kRows && b.top < 0; ++r)
    for (int c = 0; c < kCols; ++c)
      if (s.cell(r, c).ch == 0xC9) {
        b.top = r;
        b.left = c;
        break;
      }
  // Without a corner, top and left are still -1 and must not be used to read cells below.
  if (b.top < 0) return b;
  for (int c = b.left + 1; c < kCols; ++c)
    if (s.cell(b.top, c).ch == 0xBB) b.right = c;
  for (int r = b.top + 1; r < kRows; ++r)
    if (s.cell(r, b.left).ch == 0xC8) b.bottom = r;
  return b;
}

class MessageBoxTest : public AppTest {
 protected:
  int show(const std::string& text, const std::vector<std::string>& buttons,
           const std::vector<int>& keys) {
    for (int k : keys) term.keys({k});
    // Stays -1 when the keys run out before the box closes, a value that neither a button nor Esc
    // gives.
    int result = -1;
    auto r = run([&] { result = message_box(console(), text, buttons); });
    EXPECT_FALSE(r.script_ended) << "the box did not close";
    return result;
  }
  // The column of a button's text (" No ") on a wait screen's button row.
  static int find_on_row(const Screen& s, int row, const std::string& text) {
    // A missing text gives npos, which the cast turns into -1.
    return static_cast<int>(s.row_text(row).find(text));
  }
};

TEST_F(MessageBoxTest, IsCentredWithTextAndFrameBrightWhiteOnRed) {
  show("Exit Quorvan?", {"No", "Yes"}, {kEnter});
  ASSERT_EQ(term.waits.size(), 1u);
  const Screen& s = term.waits[0];
  Box b = find_box(s);
  ASSERT_GE(b.top, 0);
  ASSERT_GT(b.right, b.left);
  ASSERT_GT(b.bottom, b.top);
  // The margins may differ by one when the spare columns are odd: a box from column 31 to 47
  // leaves 31 on the left and 32 on the right.
  EXPECT_LE(std::abs(b.left - (kLastCol - b.right)), 1);
  EXPECT_LE(std::abs(b.top - (kLastRow - b.bottom)), 1);
  EXPECT_EQ(s.cell(b.top, b.left).colour, kBrightWhiteOnRed);
  EXPECT_EQ(s.cell(b.bottom, b.right).colour, kBrightWhiteOnRed);
  const int text_col = find_on_row(s, b.top + 1, "Exit Quorvan?");
  ASSERT_GT(text_col, b.left);
  // The text has 13 characters, so its last one stands at text_col + 12.
  EXPECT_LE(std::abs((text_col - b.left) - (b.right - (text_col + 12))), 1);
  EXPECT_EQ(s.cell(b.top + 1, text_col).colour, kBrightWhiteOnRed);
  EXPECT_EQ(s.cell(b.top + 1, b.left + 1).colour, kBrightWhiteOnRed);  // inside blank
}

TEST_F(MessageBoxTest, HighlightedButtonIsBrightWhiteOnBlue) {
  show("Exit Quorvan?", {"No", "Yes"}, {kRight, kEnter});
  // One screen per key: the first was captured before kRight took effect, the second after it.
  ASSERT_EQ(term.waits.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const Screen& s = term.waits[static_cast<std::size_t>(i)];
    Box b = find_box(s);
    int row = b.bottom - 1;
    // The search includes the blanks around the label, so the letters start one column further on,
    // hence the + 1 below.
    int no = find_on_row(s, row, " No ");
    int yes = find_on_row(s, row, " Yes ");
    ASSERT_GT(no, b.left);
    ASSERT_GT(yes, no);
    EXPECT_EQ(s.cell(row, no + 1).colour, i == 0 ? kBrightWhiteOnBlue : kBrightWhiteOnRed);
    EXPECT_EQ(s.cell(row, yes + 1).colour, i == 1 ? kBrightWhiteOnBlue : kBrightWhiteOnRed);
  }
}

TEST_F(MessageBoxTest, SemicolonStartsANewLine) {
  show("Data corruption detected.;Run repair utility - option 1", {}, {kEnter});
  const Screen& s = term.waits[0];
  Box b = find_box(s);
  EXPECT_NE(find_on_row(s, b.top + 1, "Data corruption detected."), -1);
  EXPECT_NE(find_on_row(s, b.top + 2, "Run repair utility - option 1"), -1);
  EXPECT_EQ(s.row_text(b.top + 1).find(';'), std::string::npos);
}

TEST_F(MessageBoxTest, NoButtonsShowsOk) {
  // An empty button list becomes a single "Ok", and the log records that list rather than the
  // empty one passed in.
  EXPECT_EQ(show("Data invalid.", {}, {kEnter}), 1);
  Box b = find_box(term.waits[0]);
  EXPECT_NE(find_on_row(term.waits[0], b.bottom - 1, " Ok "), -1);
  ASSERT_EQ(box_log.boxes.size(), 1u);
  EXPECT_EQ(box_log.boxes[0].buttons, (std::vector<std::string>{"Ok"}));
  EXPECT_EQ(box_log.boxes[0].text, "Data invalid.");
  EXPECT_EQ(box_log.boxes[0].result, 1);
}

struct BoxKeysCase {
  // Becomes part of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  std::vector<int> keys;
  int result;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of BoxKeysCase;
// failures then show the name instead of raw bytes.
void PrintTo(const BoxKeysCase& c, std::ostream* os) {
  *os << c.name;
}

class MessageBoxKeys : public MessageBoxTest, public ::testing::WithParamInterface<BoxKeysCase> {};

TEST_P(MessageBoxKeys, ChooseAButton) {
  const BoxKeysCase& c = GetParam();
  EXPECT_EQ(show("Choose", {"Quit", "Retry", "Default"}, c.keys), c.result);
  // Keys left over would mean that the box closed too early, which the result alone might not
  // show.
  EXPECT_TRUE(term.script_done());
  ASSERT_EQ(box_log.boxes.size(), 1u);
  EXPECT_EQ(box_log.boxes[0].result, c.result);
  // The key that closes the box is the last key; back() needs at least one key in each case.
  EXPECT_EQ(console().last_key(), c.keys.back());
}

// The highlight starts on button 1. In LeftMovesBack it goes 1, 2, 3, 2, so Enter gives 2. A first
// letter counts in either case and ignores the highlight.
const BoxKeysCase kBoxKeys[] = {
    {"EnterChoosesTheFirst", {kEnter}, 1},
    {"SpaceChoosesTheHighlighted", {kRight, ' '}, 2},
    {"RightMovesOn", {kRight, kRight, kEnter}, 3},
    {"TabMovesOn", {kTab, kEnter}, 2},
    {"LeftMovesBack", {kRight, kRight, kLeft, kEnter}, 2},
    {"ShiftTabMovesBack", {kTab, kTab, kShiftTab, kEnter}, 2},
    {"FirstLetterChoosesAtOnce", {'r'}, 2},
    {"FirstLetterInUpperCase", {'D'}, 3},
    {"FirstLetterWhateverIsHighlighted", {kRight, kRight, 'q'}, 1},
    {"OtherKeysAreIgnored", {'x', kUp, kDown, '1', kEnter}, 1},
    {"EscGivesZero", {kRight, kEsc}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxKeys, ::testing::ValuesIn(kBoxKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, ScreenCursorShapeAndColourComeBack) {
  // A different letter on each row makes a row restored to the wrong place show up.
  for (int r = 0; r < kRows; ++r)
    console().say(r, 0, std::string(kCols, static_cast<char>('a' + r)));
  console().set_colour(kYellowOnRed);
  console().screen().move_cursor(7, 33);
  console().screen().set_cursor_shape(CursorShape::kInsert);
  const Screen before = screen();
  show("Exit Quorvan?", {"No", "Yes"}, {'y'});
  EXPECT_EQ(screen().dump(), before.dump());
  // ASSERT stops at the first wrong cell instead of reporting up to 24 x 80 of them.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) ASSERT_EQ(screen().cell(r, c), before.cell(r, c));
  EXPECT_EQ(screen().cursor_row(), 7);
  EXPECT_EQ(screen().cursor_col(), 33);
  EXPECT_EQ(screen().cursor_shape(), CursorShape::kInsert);
  EXPECT_EQ(screen().colour(), kYellowOnRed);
  // While it was open the box covered the middle of the screen.
  EXPECT_NE(term.waits[0].dump(), before.dump());
}

TEST_F(MessageBoxTest, TextTooWideOrTooManyLinesStaysOnTheScreen) {
  // Too big both ways: 120 characters against 80 columns, and 31 lines against 24 rows.
  std::string text(120, 'w');
  for (int i = 0; i < 30; ++i) text += ";line";
  EXPECT_EQ(show(text, {"Ok"}, {kEnter}), 1);
  Box b = find_box(term.waits[0]);
  EXPECT_GE(b.left, 0);
  EXPECT_LE(b.right, kLastCol);
  EXPECT_GE(b.top, 0);
  EXPECT_LE(b.bottom, kLastRow);
  // However much text is cut, the button row must remain just above the lower border.
  EXPECT_NE(find_on_row(term.waits[0], b.bottom - 1, " Ok "), -1);
}

}  // namespace
}  // namespace qv
