// Entry fields and forms on the screen model: what keys do to a field's
// value and to the screen, how a form is moved through and how it ends.
#include "platform/form.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "support/app_test.h"

namespace qv {
namespace {

using testing::AppTest;
using testing::RunResult;

// Tests queue their keys first and then call read(), because the form takes them from term while
// it runs. Afterwards they look at term.waits, which holds the screen at the form's waits for a
// key, at the final screen, and at the variables the form wrote to.
class FormTest : public AppTest {
 protected:
  void keys(const std::vector<int>& ks) {
    // Sent one by one so that the form comes to a wait before it takes a key; the five keys of the
    // cursor test below leave five screens in term.waits.
    for (int k : ks) term.keys({k});
  }
  // The result's script_ended is true when the keys ran out while the form was still waiting, so
  // false means the form ended by itself.
  RunResult read(Form& form) {
    return run([&] { form.read(); });
  }
  // Reads the form with these keys; true when it ended after the last one.
  ::testing::AssertionResult read_taking_all(Form& form, const std::vector<int>& ks) {
    // Checks both directions: a form that wants more keys fails, and so does one that ends with
    // keys left over. A case must therefore list exactly the keys it needs, such as x, y, z
    // without Enter where filling the field ends it.
    keys(ks);
    if (read(form).script_ended) return ::testing::AssertionFailure() << "the form did not end";
    if (!term.script_done())
      return ::testing::AssertionFailure() << "the form ended before all keys were taken";
    return ::testing::AssertionSuccess();
  }
  // The first wait screen that shows `text` at (row,col), or null.
  const Screen* wait_showing(int row, int col, const std::string& text) {
    // Goes through the waits in order. The result points into term.waits, so use it before another
    // read adds screens.
    for (const Screen& s : term.waits)
      if (s.text(row, col, static_cast<int>(text.size())) == text) return &s;
    return nullptr;
  }
  int colour_at(int row, int col) { return screen().cell(row, col).colour; }
};

// ---- one field, many keys: a table per field kind ----

struct TextCase {
  const char* name;
  const char* picture;
  // One character per position. The stored value takes this length, by padding or cutting: "ab"
  // under "XXXX" comes back with two blanks behind it.
  const char* start;
  // When false, a key in the last position leaves the field at once; when true, the cursor stops
  // behind the field and waits for Enter.
  bool confirm;
  std::vector<int> keys;
  // Expected both in the variable and on the screen, so the padding blanks belong in it.
  const char* value;
};

// GoogleTest finds this by argument type and prints the case name in failure messages in place of
// the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class TextFieldEditing : public FormTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextFieldEditing, GivesTheValueAndShowsIt) {
  const TextCase& c = GetParam();
  // A copy, since the form writes its result into the variable it is given. It is declared before
  // the form so that it outlives it.
  std::string value = c.start;
  console().set_confirm(c.confirm);
  Form form(console());
  form.text(5, 10, "", value, c.picture);
  ASSERT_TRUE(read_taking_all(form, c.keys));
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(text_at(5, 10, static_cast<int>(value.size())), c.value);
}

// Where a picture has a slash, only the other positions take part in editing. Deleting the first
// digit of 28/12 leaves 8, 1, 2 and a blank, shown as "81/2 "; inserting 9 pushes the last 2 out
// and gives "92/81". The value "2812" loses its third character to the slash and is padded to
// "28/2 ". Refused keys leave the cursor where it is: under "!9999" the b after A is dropped and 1
// still lands in the second position.
const TextCase kTextCases[] = {
    {"TypingOverwritesFromTheStart", "XXXXX", "abcde", false, {'1', '2', kEnter}, "12cde"},
    {"RightMovesWithoutChanging", "XXXXX", "abcde", false, {kRight, kRight, 'Z', kEnter}, "abZde"},
    {"LeftAndHome",
     "XXXXX",
     "abcde",
     false,
     {kRight, kRight, kRight, kLeft, 'Z', kHome, 'Y', kEnter},
     "YbZde"},
    {"EndGoesBehindTheLastCharacter", "XXXXX", "ab", false, {kEnd, 'c', kEnter}, "abc  "},
    {"BackspaceDeletesBeforeTheCursor",
     "XXXXX",
     "abcde",
     false,
     {kRight, kRight, kBackspace, kEnter},
     "acde "},
    {"BackspaceAtTheStartDoesNothing", "XXXXX", "abcde", false, {kBackspace, kEnter}, "abcde"},
    {"DelDeletesAtTheCursor", "XXXXX", "abcde", false, {kRight, kDel, kDel, kEnter}, "ade  "},
    {"InsInserts", "XXXXX", "abcde", false, {kIns, 'Z', kEnter}, "Zabcd"},
    {"InsTwiceOverwritesAgain", "XXXXX", "abcde", false, {kIns, kIns, 'Z', kEnter}, "Zbcde"},
    {"CtrlUUndoesTheField", "XXXXX", "abcde", false, {'1', '2', kDel, kCtrlU, kEnter}, "abcde"},
    {"LastPositionLeavesWithoutConfirm", "XXX", "abc", false, {'x', 'y', 'z'}, "xyz"},
    {"LastPositionNeedsEnterWithConfirm", "XXX", "abc", true, {'x', 'y', 'z', 'q', kEnter}, "xyz"},
    {"BackspaceBehindAFullField", "XXX", "abc", true, {'x', 'y', 'z', kBackspace, kEnter}, "xy "},
    {"ShortValueIsPadded", "XXXX", "ab", false, {kEnter}, "ab  "},
    {"LongValueIsCut", "XX", "abcd", false, {kEnter}, "ab"},
    {"BangUpperCases", "!!", "  ", false, {'a', 'b'}, "AB"},
    {"BangOneCharacterThenEnter", "!!", "XY", false, {'a', kEnter}, "AY"},
    {"BangLeavesOtherBytes", "!X", "  ", false, {'1', 'b'}, "1b"},
    {"NineTakesDigitsOnlyInText", "999", "000", false, {'a', '+', '-', '7', kEnter}, "700"},
    {"SlashIsSkippedAndKept", "99/99", "28/12", true, {'0', '1', '0', '2', kEnter}, "01/02"},
    {"SlashKeepsUntypedPositions", "99/99", "28/12", true, {'5', kEnter}, "58/12"},
    {"SlashCannotBeTyped", "99/99", "28/12", true, {'1', '1', '/', kEnter}, "11/12"},
    {"SlashIsForcedIntoTheValue", "99/99", "2812", true, {kEnter}, "28/2 "},
    {"DelShiftsAcrossTheSlash", "99/99", "28/12", true, {kDel, kEnter}, "81/2 "},
    {"InsertShiftsAcrossTheSlash", "99/99", "28/12", true, {kIns, '9', kEnter}, "92/81"},
    {"LetterAndDigits",
     "!9999",
     "     ",
     true,
     {'a', 'b', '1', '2', '3', '4', '5', kEnter},
     "A1234"},
    {"YPictureInText", "Y", "N", false, {'x', 'y'}, "Y"},
    {"YPictureEnterKeepsIt", "Y", "N", false, {kEnter}, "N"},
};

// The case name becomes part of the test name, so it must be unique within the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, TextFieldEditing, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
  const char* name;
  const char* picture;
  long start;
  std::vector<int> keys;
  long value;
  // Once the field is left, the number stands right-aligned in the picture's width, or as
  // asterisks when it does not fit.
  const char* shown;  // after the form
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.name;
}

class NumberFieldEditing : public FormTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberFieldEditing, GivesTheValueAndShowsIt) {
  const NumberCase& c = GetParam();
  long value = c.start;
  Form form(console());
  form.number(5, 10, "", value, c.picture);
  ASSERT_TRUE(read_taking_all(form, c.keys));
  EXPECT_EQ(value, c.value);
  // The width comes from the picture here, as the value is a number and says nothing about its
  // leading blanks.
  EXPECT_EQ(text_at(5, 10, static_cast<int>(std::string(c.picture).size())), c.shown);
}

// The first accepted character empties the field, so 1, 2 over 987654 gives 12. A refused letter
// does not use up that clearing, while moving the cursor does: End and Backspace on 123 leave 12.
// Ctrl+U brings back the old value and the clearing with it, so End, Ctrl+U, 7 on 10 gives 7.
// Reading the number stops at the first character that does not fit, which makes 12 of "12-3". No
// case switches confirm on, so a sixth character under "999999" leaves the field without Enter.
const NumberCase kNumberCases[] = {
    {"EnterKeepsTheValue", "999999", 42, {kEnter}, 42, "    42"},
    {"FirstKeyClears", "999999", 987654, {'1', '2', kEnter}, 12, "    12"},
    {"Minus", "999999", 0, {'-', '5', kEnter}, -5, "    -5"},
    {"Plus", "999999", 0, {'+', '7', kEnter}, 7, "     7"},
    {"LowestValue", "999999", 0, {'-', '9', '9', '9', '9', '9'}, -99999, "-99999"},
    {"SixthDigitLeaves", "999999", 0, {'1', '2', '3', '4', '5', '6'}, 123456, "123456"},
    {"LettersAreRefused", "999999", 0, {'a', '1', 'b', '2', kEnter}, 12, "    12"},
    {"RefusedKeyDoesNotClear", "999999", 5, {'a', kEnter}, 5, "     5"},
    {"NumberStopsAtAnotherCharacter", "999999", 0, {'1', '2', '-', '3', kEnter}, 12, "    12"},
    {"SignAloneIsZero", "999999", 3, {'-', kEnter}, 0, "     0"},
    {"EmptyIsZero", "999999", 3, {'7', kBackspace, kEnter}, 0, "     0"},
    {"MovingFirstKeepsTheValue", "999999", 123, {kEnd, kBackspace, kEnter}, 12, "    12"},
    {"DelFirstKeepsTheValue", "99999", 10, {kEnd, kLeft, kDel, kEnter}, 1, "    1"},
    {"CtrlUUndoes", "99999", 10, {'7', kCtrlU, kEnter}, 10, "   10"},
    {"CtrlUClearsOnTheNextKeyAgain", "99999", 10, {kEnd, kCtrlU, '7', kEnter}, 7, "    7"},
    {"InsThenTypeStillClears", "99999", 10, {kIns, '7', kEnter}, 7, "    7"},
    {"TooWideShowsAsterisksAndKeepsTheValue", "99", 123, {kEnter}, 123, "**"},
    {"OnePositionTakesOneKey", "9", 2, {'5'}, 5, "5"},
    {"OnePositionEnterKeeps", "9", 2, {kEnter}, 2, "2"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NumberFieldEditing, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct YesNoCase {
  const char* name;
  bool start;
  bool confirm;
  std::vector<int> keys;
  bool value;
};

void PrintTo(const YesNoCase& c, std::ostream* os) {
  *os << c.name;
}

class YesNoFieldEditing : public FormTest, public ::testing::WithParamInterface<YesNoCase> {};

TEST_P(YesNoFieldEditing, GivesTheValueAndShowsIt) {
  const YesNoCase& c = GetParam();
  bool value = c.start;
  console().set_confirm(c.confirm);
  Form form(console());
  form.yes_no(5, 10, "", value);
  // Looks before the read: defining the field already draws it with the variable's value.
  EXPECT_EQ(text_at(5, 10, 1), c.start ? "Y" : "N");
  ASSERT_TRUE(read_taking_all(form, c.keys));
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(text_at(5, 10, 1), c.value ? "Y" : "N");
}

// With confirm on, an answer puts the cursor behind the single position, where a further n is
// ignored; Backspace has to bring it back before n can replace y.
const YesNoCase kYesNoCases[] = {
    {"LowerYAnswers", false, false, {'y'}, true},
    {"UpperYAnswers", false, false, {'Y'}, true},
    {"LowerNAnswers", true, false, {'n'}, false},
    {"OtherKeysAreRefused", true, false, {'x', '1', ' ', 'n'}, false},
    {"EnterKeeps", true, false, {kEnter}, true},
    {"ConfirmNeedsEnter", false, true, {'y', 'n', kEnter}, true},
    {"ConfirmBackspaceToChangeTheAnswer", false, true, {'y', kBackspace, 'n', kEnter}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, YesNoFieldEditing, ::testing::ValuesIn(kYesNoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what the screen shows ----

TEST_F(FormTest, PromptAndFieldAreDrawnWhenDefined) {
  std::string value = "ab";
  console().set_colour(kWhiteOnBlue);
  Form form(console());
  // The prompt's 14 characters fill columns 0 to 13 and one blank follows, so the field covers
  // columns 15 and 16.
  form.text(4, 0, "Date (DD/MM): ", value, "XX");
  EXPECT_EQ(text_at(4, 0, 17), "Date (DD/MM):  ab");
  EXPECT_EQ(colour_at(4, 0), kWhiteOnBlue);
  EXPECT_EQ(colour_at(4, 14), kWhiteOnBlue);  // the prompt's trailing blank
  EXPECT_EQ(colour_at(4, 15), kBrightWhiteOnCyan);
  EXPECT_EQ(colour_at(4, 16), kBrightWhiteOnCyan);
  // Drawing the field in its own colour must not change the colour that later output uses.
  EXPECT_EQ(console().screen().colour(), kWhiteOnBlue);
}

TEST_F(FormTest, EmptyPromptPutsTheFieldAtTheGivenColumn) {
  long value = 7;
  Form form(console());
  // Without a prompt there is no separating blank either, so the field starts at column 18 itself
  // and not at 19.
  form.number(14, 18, "", value, "9");
  EXPECT_EQ(text_at(14, 18, 1), "7");
  EXPECT_EQ(colour_at(14, 18), kBrightWhiteOnCyan);
}

TEST_F(FormTest, FieldIsColourOneWhileEditedAndFourAfter) {
  long a = 1, b = 2;
  Form form(console());
  form.number(3, 0, "A", a, "99");
  form.number(4, 0, "B", b, "99");
  keys({kEnter, kEnter});
  read(form);
  // Has to be an ASSERT, since the lines below index into waits and would read past its end if the
  // form had waited less often.
  ASSERT_EQ(term.waits.size(), 2u);
  // A one-letter prompt at column 0 puts the field in columns 2 and 3. The first wait has A being
  // edited and B only drawn, the second has them the other way round.
  EXPECT_EQ(term.waits[0].cell(3, 2).colour, kYellowOnRed);
  EXPECT_EQ(term.waits[0].cell(4, 2).colour, kBrightWhiteOnCyan);
  EXPECT_EQ(term.waits[1].cell(3, 2).colour, kBrightWhiteOnCyan);
  EXPECT_EQ(term.waits[1].cell(4, 3).colour, kYellowOnRed);
  EXPECT_EQ(colour_at(3, 2), kBrightWhiteOnCyan);
  EXPECT_EQ(colour_at(4, 3), kBrightWhiteOnCyan);
}

TEST_F(FormTest, CursorFollowsTheEditPositionAndSkipsTheSlash) {
  std::string date = "28/12";
  // Needed for the fifth wait: without confirm, the last digit would end the form with Enter still
  // in the script.
  console().set_confirm(true);
  Form form(console());
  form.text(4, 0, "Date (DD/MM): ", date, "99/99");
  keys({'0', '1', '0', '2', kEnter});
  read(form);
  ASSERT_EQ(term.waits.size(), 5u);
  // The field starts at column 15. After the second digit the cursor jumps from 16 to 18, over the
  // slash at 17, and after the fourth it stands at 20, just behind the field.
  const int expected_cols[] = {15, 16, 18, 19, 20};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(term.waits[static_cast<std::size_t>(i)].cursor_row(), 4) << "wait " << i;
    EXPECT_EQ(term.waits[static_cast<std::size_t>(i)].cursor_col(), expected_cols[i])
        << "wait " << i;
  }
}

TEST_F(FormTest, NumberIsClearedOnTheScreenByTheFirstKey) {
  long n = 0;
  Form form(console());
  form.number(16, 5, "Docket number: ", n, "999999");
  EXPECT_EQ(text_at(16, 21, 6), "     0");
  keys({'4', '2', kEnter});
  read(form);
  ASSERT_EQ(term.waits.size(), 3u);
  // While being edited the digits stand at the left, where they are typed; the number moves to the
  // right edge only when the field is left.
  EXPECT_EQ(term.waits[1].text(16, 21, 6), "4     ");
  EXPECT_EQ(term.waits[2].text(16, 21, 6), "42    ");
  EXPECT_EQ(text_at(16, 21, 6), "    42");
  EXPECT_EQ(n, 42);
}

TEST_F(FormTest, FieldsShowTheirVariablesWhenTheReadStarts) {
  bool print = false;
  Form form(console());
  form.yes_no(5, 0, "Verify to printer?", print);
  // Changed after the field was drawn with N, so the Y at the first wait shows that read() fetches
  // the variable again.
  print = true;
  keys({kEnter});
  read(form);
  EXPECT_EQ(term.waits[0].text(5, 19, 1), "Y");
  EXPECT_TRUE(print);
}

// ---- moving through a form and ending it ----

class ThreeFields : public FormTest {
 protected:
  // The fields stand in rows 2, 3 and 4, which lets visited() turn a cursor row into a field
  // number by taking 2 off. Another layout would need both places changed.
  ThreeFields() : form(console()) {
    refs.push_back(form.number(2, 0, "A", a, "999"));
    refs.push_back(form.number(3, 0, "B", b, "999"));
    refs.push_back(form.number(4, 0, "C", c, "999"));
  }
  // The field the cursor was in at each key wait (0, 1, 2).
  std::vector<int> visited() {
    std::vector<int> rows;
    for (const Screen& s : term.waits) rows.push_back(s.cursor_row() - 2);
    return rows;
  }
  long a = 1, b = 2, c = 3;
  Form form;
  // Kept so that a test can attach its own check to a field after the form has been built.
  std::vector<FieldRef> refs;
};

TEST_F(ThreeFields, EnterGoesOnAndEndsAfterTheLast) {
  keys({'7', kEnter, '8', kEnter, '9', kEnter});
  RunResult r = read(form);
  EXPECT_FALSE(r.script_ended);
  // Puts three digits into one comparison: 7, 8 and 9 in fields A, B and C make 789.
  EXPECT_EQ(a * 100 + b * 10 + c, 789);
  EXPECT_EQ(console().last_key(), kEnter);
}

TEST_F(ThreeFields, UpAndShiftTabGoBackUpOnTheFirstStays) {
  keys({kDown, kTab, kUp, kShiftTab, kUp, kShiftTab, '5', kEnter, kEnter, kEnter});
  read(form);
  // The list gives the field before each key is taken. The run of four zeros covers the arrival in
  // A, the Up and the Shift+Tab that could not leave it, and the typed 5, which shows that A still
  // accepts input.
  EXPECT_EQ(visited(), (std::vector<int>{0, 1, 2, 1, 0, 0, 0, 0, 1, 2}));
  EXPECT_EQ(a, 5);
}

TEST_F(ThreeFields, DownAndTabOnTheLastFieldStayThereWithoutItsTest) {
  // Only Enter ends the form from the last field; Down and Tab have no
  // next field to go to.
  int tests = 0;
  // The comma expression counts the call and then passes the field, so the test can be counted
  // without holding the form up.
  refs[2].valid([&] { return ++tests, true; });
  keys({kEnter, kEnter, kDown, kTab, '9', kEnter});
  RunResult r = read(form);
  EXPECT_FALSE(r.script_ended);
  EXPECT_EQ(visited(), (std::vector<int>{0, 1, 2, 2, 2, 2}));
  // The one call belongs to the last Enter; Down and Tab were pressed in the same field before it
  // and did not run the test.
  EXPECT_EQ(tests, 1);
  EXPECT_EQ(c, 9);
  EXPECT_EQ(console().last_key(), kEnter);
}

TEST_F(ThreeFields, PgUpPgDnAndCtrlWEndTheFormFromAnyField) {
  for (int key : {kPgUp, kPgDn, kCtrlW}) {
    SCOPED_TRACE(key);
    // All three rounds use the same form and variables, and the round before left 6 in b. Without
    // the reset a key that failed to store the 6 would go unnoticed from the second round on.
    a = 1;
    b = 2;
    keys({kEnter, '6', key});
    RunResult r = read(form);
    EXPECT_FALSE(r.script_ended);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(console().last_key(), key);
  }
}

TEST_F(ThreeFields, EndingKeysRunOnlyTheCurrentFieldsTest) {
  int tests[3] = {0, 0, 0};
  // The index is captured by value because the tests run during read(), after the loop variable is
  // gone.
  for (int i = 0; i < 3; ++i)
    refs[static_cast<std::size_t>(i)].valid([&tests, i] {
      ++tests[i];
      return true;
    });
  keys({kEnter, kPgDn});
  read(form);
  // Enter tests A on the way to B, and PgDn tests B and ends the form, so C is left untested
  // although the form is accepted.
  EXPECT_EQ(tests[0], 1);
  EXPECT_EQ(tests[1], 1);
  EXPECT_EQ(tests[2], 0);
}

TEST_F(ThreeFields, EscPutsBackOnlyTheCurrentField) {
  keys({'7', kEnter, '8', kEnter, '9', kEsc});
  RunResult r = read(form);
  EXPECT_FALSE(r.script_ended);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  // Only C was being edited when Esc came, so it gets its 3 back, while 7 and 8 were stored when
  // Enter left their fields.
  EXPECT_EQ(c, 3);
  EXPECT_EQ(console().last_key(), kEsc);
  EXPECT_EQ(text_at(4, 2, 3), "  3");
  EXPECT_EQ(colour_at(4, 2), kBrightWhiteOnCyan);
}

TEST_F(ThreeFields, EscPutsBackTheValueOnEntryToTheField) {
  // Field B is left with 8, entered again, changed and abandoned: 8 comes back.
  keys({kEnter, '8', kEnter, kUp, '9', kEsc});
  read(form);
  // A result of 2 would mean that the value from the start of the read was put back.
  EXPECT_EQ(b, 8);
}

TEST_F(ThreeFields, ConfirmOffLastPositionOfTheLastFieldEndsTheForm) {
  keys({kEnter, kEnter, '1', '2', '3'});
  RunResult r = read(form);
  EXPECT_FALSE(r.script_ended);
  EXPECT_EQ(c, 123);
  // Filling the last position ended the form, so the last key is the digit itself. Code that looks
  // for Enter after a read would miss this way out.
  EXPECT_EQ(console().last_key(), '3');
}

TEST_F(ThreeFields, ConfirmOnLastPositionWaitsForEnter) {
  console().set_confirm(true);
  keys({'1', '2', '3', '4', kEnter, '5'});
  RunResult r = read(form);
  EXPECT_TRUE(r.script_ended);  // still in field B, waiting
  EXPECT_EQ(a, 123);
  // The 4 is ignored behind the full field, hence five waits in A. The second wait in B is the one
  // at which the keys ran out.
  EXPECT_EQ(visited(), (std::vector<int>{0, 0, 0, 0, 0, 1, 1}));
}

// ---- the field's test: range check and validity ----

TEST_F(FormTest, ValidityTestRunsOnAnUnchangedFieldAndSeesTheStoredValue) {
  long n = 5;
  std::vector<long> seen;
  Form form(console());
  form.number(3, 0, "", n, "99").valid([&] {
    seen.push_back(n);
    return true;
  });
  keys({kEnter});
  read(form);
  // Enter alone changes nothing, yet the test has to run, and run once.
  EXPECT_EQ(seen, (std::vector<long>{5}));
}

TEST_F(FormTest, FailedValidityKeepsTheCursorSilently) {
  long n = 5;
  std::vector<long> seen;
  Form form(console());
  form.number(3, 0, "", n, "99").valid([&] {
    seen.push_back(n);
    return n != 3;
  });
  keys({'3', kEnter, '4', kEnter});
  RunResult r = read(form);
  EXPECT_FALSE(r.script_ended);
  EXPECT_EQ(seen, (std::vector<long>{3, 4}));
  // After the refusal the next digit clears the field again, so the result is 4 and not 34.
  EXPECT_EQ(n, 4);
  // Telling the user is left to the test function: the form itself gives no tone and opens no box.
  EXPECT_TRUE(term.tones.empty());
  EXPECT_TRUE(box_log.boxes.empty());
}

TEST_F(FormTest, EscSkipsTheTest) {
  long n = 5;
  int tests = 0;
  Form form(console());
  // The second digit fills the field, and the range refuses 40 before the valid test is asked. Esc
  // then ends the range wait and goes on to abandon the field, which puts 5 back. Both checks
  // would refuse 40, so only Esc can end this form.
  form.number(3, 0, "", n, "99").range(1, 9).valid([&] { return ++tests, false; });
  keys({'4', '0', kEsc});
  read(form);
  EXPECT_EQ(tests, 0);
  EXPECT_EQ(n, 5);
}

TEST_F(FormTest, RangeCheckShowsItsTextWaitsAndErasesIt) {
  long n = 0;
  console().set_colour(kWhiteOnBlue);
  Form form(console());
  form.number(10, 0, "Code or cents: ", n, "999999").range(-1, 99999);
  // The sixth digit leaves the field; the range refuses it; the key that
  // ends the wait is not taken by the wait but typed into the field.
  keys({'1', '2', '3', '4', '5', '6', '7', kEnter});
  RunResult r = read(form);
  EXPECT_FALSE(r.script_ended);
  // The refused digits are gone: 7 started a new number instead of being added to 123456.
  EXPECT_EQ(n, 7);
  const Screen* shown = wait_showing(0, 60, "Range: -1 - 99999");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->cell(0, 60).colour, kWhiteOnBlue);
  // The refused number stays in view while the range text is shown.
  EXPECT_EQ(shown->text(10, 16, 6), "123456");
  EXPECT_EQ(shown->cursor_row(), 10);
  // The wait for Enter comes after the text was erased; '7' cleared the field.
  const Screen& last = term.waits.back();
  // "Range: -1 - 99999" is 17 characters long, and the whole of it must be blank again.
  EXPECT_EQ(last.text(0, 60, 17), std::string(17, ' '));
  EXPECT_EQ(last.text(10, 16, 6), "7     ");
  // Six digits, the range wait (which '7' ended), Enter: '7' itself was
  // taken from the type-ahead without a wait.
  EXPECT_EQ(term.waits.size(), 8u);
}

TEST_F(FormTest, RangeCheckStoresTheValueBeforeRefusingIt) {
  long n = 0;
  Form form(console());
  form.number(10, 0, "", n, "999999").range(-1, 99999);
  keys({'1', '2', '3', '4', '5', '6'});
  ASSERT_TRUE(read(form).script_ended);
  // Makes sure that the script stopped at the range wait; the value below is of interest only
  // while the refusal is on the screen.
  ASSERT_EQ(term.waits.back().text(0, 60, 17), "Range: -1 - 99999");  // ended at its wait
  // The variable already holds the refused number at this point, so it may be out of range until
  // the field is corrected or abandoned.
  EXPECT_EQ(n, 123456);
}

TEST_F(FormTest, RangeCheckPassesAnUnchangedFieldOutsideTheRange) {
  long n = 0;
  // Zero lies below the lower bound of 1, but range() lets a value pass that was not changed.
  // strict_range(), tested further down, does not.
  Form form(console());
  form.number(3, 0, "", n, "99999").range(1, 31999);
  keys({kEnter});
  RunResult r = read(form);
  EXPECT_FALSE(r.script_ended);
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(was_shown("Range:"));
}

TEST_F(FormTest, RangeBoundsAreTakenAndTheNextOnesRefused) {
  struct Case {
    std::vector<int> keys;
    bool refused;
  };
  const Case cases[] = {{{'1', kEnter}, false},
                        {{'3', '2', '0', '0', '0'}, false},
                        {{'0', kEnter}, true},
                        {{'3', '2', '0', '0', '1'}, true},
                        {{'-', '1', kEnter}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    // Differs from all the values typed, so each case counts as a change and the range is really
    // checked.
    long n = 5;
    Form form(console());
    form.number(3, 0, "", n, "99999").range(1, 32000);
    keys(c.keys);
    RunResult r = read(form);
    // A refusal ends in a wait for one more key, which the script does not have; an accepted value
    // ends the form. Running out of keys therefore stands for refused.
    EXPECT_EQ(r.script_ended, c.refused);
  }
}

TEST_F(FormTest, StrictRangeRefusesAnUnchangedStartValue) {
  long from = 0, to = 0;
  Form form(console());
  form.number(3, 28, "", from, "99999").strict_range(1, 31999);
  form.number(3, 37, "", to, "99999").strict_range(2, 32000);
  // The first Enter is refused because from is still 0; the 5 ends that wait and is typed, and
  // Enter moves on. In the second field Enter is refused, and PgDn ends the wait but is refused in
  // turn, as it cannot end the form past a failing test. Then 9 and Enter pass.
  keys({kEnter, '5', kEnter, kEnter, kPgDn, '9', kEnter});
  RunResult r = read(form);
  EXPECT_FALSE(r.script_ended);
  EXPECT_EQ(from, 5);
  EXPECT_EQ(to, 9);
  EXPECT_NE(wait_showing(0, 60, "Range: 1 - 31999"), nullptr);
  EXPECT_NE(wait_showing(0, 60, "Range: 2 - 32000"), nullptr);
}

TEST_F(FormTest, RefusedFieldCanBeUndoneOrAbandoned) {
  long n = 50;
  Form form(console());
  form.number(3, 0, "", n, "999").range(1, 99);
  // The third digit fills the field and 123 is refused. Ctrl+U both ends the wait and undoes the
  // field, back to 50 although 123 had been stored meanwhile.
  keys({'1', '2', '3', kCtrlU, kEnter});
  RunResult r = read(form);
  EXPECT_FALSE(r.script_ended);
  EXPECT_EQ(n, 50);
  keys({'1', '2', '3', kEsc});
  read(form);
  EXPECT_EQ(n, 50);
  EXPECT_EQ(console().last_key(), kEsc);
}

// ---- insert mode ----

TEST_F(FormTest, InsShowsAtTheTopAndIsErasedWhenSwitchedOff) {
  std::string v = "abc";
  // Text in the place of the insert sign, so that any early writing there would show.
  console().say(0, 60, "XYZ");
  Form form(console());
  form.text(5, 0, "", v, "XXX");
  keys({kIns, kIns, kEnter});
  read(form);
  ASSERT_EQ(term.waits.size(), 3u);
  EXPECT_EQ(term.waits[0].text(0, 60, 3), "XYZ");  // nothing written before Ins
  EXPECT_EQ(term.waits[0].cursor_shape(), CursorShape::kNormal);
  EXPECT_EQ(term.waits[1].text(0, 60, 3), "Ins");
  EXPECT_EQ(term.waits[1].cursor_shape(), CursorShape::kInsert);
  // Blanks, not XYZ: switching insert off clears the place and does not bring back what stood
  // there before.
  EXPECT_EQ(term.waits[2].text(0, 60, 3), "   ");
  EXPECT_EQ(term.waits[2].cursor_shape(), CursorShape::kNormal);
}

TEST_F(FormTest, InsertModeLastsAcrossFieldsAndEndsWithTheRead) {
  std::string a = "ab", b = "cd";
  Form form(console());
  form.text(5, 0, "", a, "XX");
  form.text(6, 0, "", b, "XX");
  keys({kIns, 'x', kEnter, 'y', kEnter});
  read(form);
  // The x pushes a to the right and b out of the two positions. The same happens to cd in the next
  // field without another Ins, which shows that the mode was carried over.
  EXPECT_EQ(a, "xa");
  EXPECT_EQ(b, "yc");
  EXPECT_EQ(text_at(0, 60, 3), "   ");
  EXPECT_EQ(screen().cursor_shape(), CursorShape::kNormal);
  // The next read starts overwriting.
  keys({'z', kEnter});
  read(form);
  // Overwriting replaces the x; if insert mode had survived the first read, the result would be
  // "zx".
  EXPECT_EQ(a, "za");
  EXPECT_EQ(term.waits.back().text(0, 60, 3), "   ");
}

TEST_F(FormTest, InsertModeLeavesTheCursorBehindTheLastFieldAsOverwritingDoes) {
  // Line output after a form goes on from where the form left the cursor.
  for (bool insert : {false, true}) {
    SCOPED_TRACE(insert);
    std::string v = "abc";
    Form form(console());
    form.text(5, 10, "", v, "XXX");
    if (insert) keys({kIns});
    keys({'x', kEnter});
    read(form);
    EXPECT_EQ(screen().cursor_row(), 5);
    // The three positions cover columns 10 to 12. Enter was pressed with the cursor at 11, so
    // leaving the field must move it behind the last position in both modes.
    EXPECT_EQ(screen().cursor_col(), 13);
  }
}

TEST_F(FormTest, InsIsShownAgainAfterARangeText) {
  long n = 5;
  Form form(console());
  form.number(3, 0, "", n, "999").range(1, 99);
  keys({kIns, '1', '2', '3', kCtrlU, kEnter});
  read(form);
  // The range text used the same place as Ins. Comparing 17 columns also catches remains of it
  // behind the sign.
  EXPECT_EQ(term.waits.back().text(0, 60, 17), "Ins              ");
  EXPECT_EQ(n, 5);
}

}  // namespace
}  // namespace qv
