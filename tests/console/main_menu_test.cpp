/*
 * Runs the program's start and first menu on a scripted terminal and checks the recorded screens,
 * message boxes, exit codes and files. Settings and book files are laid out first, because the
 * start reads them to choose the current book. Then run_main() plays the queued keys, or
 * start_up() is called directly where the RunState itself is checked. A run whose keys give out at
 * a key wait ends with script_ended, which several tests use to look at the screen standing there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "console/big_letters.h"
#include "console/menu.h"
#include "platform/keys.h"
#include "support/app_test.h"

namespace qv {
namespace {

using testing::AppTest;
using testing::RunResult;

class MainMenu : public AppTest {
 protected:
  // The name must be the one the start derives from the fixture's workstation; under another name
  // the settings would not be found.
  void remember(const std::string& settings_bytes) { write_file("FRONTDES.cfg", settings_bytes); }
  void with_book(const std::string& prefix) { write_file(prefix + "00001.txt", empty_book()); }
  // The screen the operator saw at the first key wait: the first menu.
  const Screen& first_menu() { return term.waits.at(0); }
};

TEST_F(MainMenu, WithoutSettingsNoBookIsCurrent) {
  RunResult r = run_main();
  ASSERT_TRUE(r.script_ended);
  const Screen& s = first_menu();
  EXPECT_EQ(s.text(1, 9, 32), "Q U O R V A N   -   Version 4.3c");
  // The 51st character must be blank: the line of dashes covers columns 9 to 58 and no more.
  EXPECT_EQ(s.text(2, 9, 51), std::string(50, '-') + " ");
  const std::string options[] = {"1 = Initialise/check file", "2 = Set prefix",    "3 = Edit data",
                                 "4 = Examine record",        "5 = Analyse sales", "6 = List stock",
                                 "7 = Check stock",           "8 = Exit"};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(s.text(4 + i, 18, static_cast<int>(options[i].size())), options[i]);
  EXPECT_EQ(s.text(14, 0, 17), "Select function: ");
  EXPECT_EQ(s.text(14, 18, 1), "2");
  EXPECT_EQ(s.cell(14, 18).colour, kYellowOnRed);  // the cursor is in it
  EXPECT_EQ(s.text(11, 62, 12), "Data invalid");
  EXPECT_EQ(s.cell(11, 62).colour, kYellowOnRed);
  // "Data invalid" takes columns 62 to 73, so this is the first cell behind it, back in the menu's
  // colour.
  EXPECT_EQ(s.cell(11, 74).colour, kWhiteOnBlue);
  // The big letters of the prefix stand here once a book is current.
  EXPECT_EQ(s.text(4, 63, 17), std::string(17, ' '));
}

TEST_F(MainMenu, SplashBoxIsBlueOnBlackInDoubleLines) {
  run_main();
  const Screen& s = first_menu();
  // The bytes are double-line box characters of code page 437. Corner, sixteen characters and
  // corner make a box 18 columns wide, 61 to 78.
  EXPECT_EQ(s.text(19, 61, 18), "\xC9" + std::string(16, '\xCD') + "\xBB");
  EXPECT_EQ(s.text(20, 61, 18), "\xBA  Q U O R V A N \xBA");
  EXPECT_EQ(s.text(21, 61, 18), "\xBA" + std::string(16, ' ') + "\xBA");
  EXPECT_EQ(s.text(23, 61, 18), "\xC8" + std::string(16, '\xCD') + "\xBC");
  EXPECT_EQ(s.cell(19, 61).colour, kBlueOnBlack);
  EXPECT_EQ(s.cell(20, 70).colour, kBlueOnBlack);
  EXPECT_EQ(s.cell(21, 62).colour, kWhiteOnBlue);  // the inside is not filled
  EXPECT_EQ(s.cell(1, 9).colour, kWhiteOnBlue);
}

TEST_F(MainMenu, RememberedBookBecomesCurrent) {
  // 0x1A is the DOS end-of-file mark; it closes the prefix and is no part of it.
  remember("AB\x1A");
  with_book("AB");
  run_main();
  const Screen& s = first_menu();
  EXPECT_EQ(s.text(14, 18, 1), "3");
  // The expected text comes from BIGLETTERS() itself, so this checks where the letters stand, not
  // their shape.
  EXPECT_EQ(s.text(4, 63, 15), BIGLETTERS("AB", 1));
  EXPECT_EQ(s.text(10, 63, 15), "Book prefix: AB");
  EXPECT_EQ(s.text(11, 62, 16), " Nos: 1 to 32000");
}

// Each case must fall back to the state of a start without a book. Two cases lay out a file that a
// careless start would find: "  00001.txt" fits the blank default prefix, and "a/00001.txt" is
// what the prefix "a/" would open. The zero byte needs a string of explicit length, since a plain
// literal would end there.
TEST_F(MainMenu, SettingsThatNameNoUsableBook) {
  struct Case {
    const char* name;
    std::string settings;
    std::string book;  // a book file laid out beside it, if any
  } cases[] = {
      {"book missing", "AB\x1A", ""},
      {"empty settings file", "", "  00001.txt"},
      {"prefix reaching into a folder", "a/\x1A", "a/00001.txt"},
      {"prefix with a zero byte", std::string("A\0\x1A", 3), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("a");
    write_file("FRONTDES.cfg", c.settings);
    if (!c.book.empty()) {
      if (c.book.rfind("a/", 0) == 0) std::filesystem::create_directory("a");
      write_file(c.book, empty_book());
    }
    RunState state = start_up(console());
    EXPECT_FALSE(book_current(state));
    EXPECT_EQ(state.nMenuOption, 2);
    EXPECT_EQ(state.cPrefix, "  ");
    EXPECT_EQ(state.book_file, "");
  }
}

// One character before the end mark gives a prefix of one, not padded to two, and the book's file
// name is built from it as it stands.
TEST_F(MainMenu, ShortSettingsFileGivesWhatItHolds) {
  remember("A\x1A");
  with_book("A");
  RunState state = start_up(console());
  EXPECT_EQ(state.cPrefix, "A");
  EXPECT_EQ(state.book_file, "A00001.txt");
  EXPECT_EQ(state.nMenuOption, 3);
}

TEST_F(MainMenu, StartValuesOfTheRunState) {
  // The fifth of March: "05/03" below shows that the day comes first.
  clock.set({5, 3, 2017}, 0);
  RunState state = start_up(console());
  EXPECT_EQ(state.cDate, "05/03");
  EXPECT_EQ(state.cDFrom, "01/01");
  EXPECT_EQ(state.cDTo, "31/12");
  EXPECT_FALSE(state.lPrint);
  EXPECT_FALSE(state.lShowDetail);
}

TEST_F(MainMenu, EightEndsWithExitCodeZeroAndAClearScreen) {
  term.type("8");
  RunResult r = run_main();
  ASSERT_TRUE(r.program_ended);
  EXPECT_EQ(r.exit_code, 0);
  // Option 8 ends without a question, unlike Esc in the next test.
  EXPECT_TRUE(box_log.boxes.empty());
  EXPECT_EQ(screen().row_text(1), std::string(80, ' '));
  EXPECT_EQ(screen().cell(1, 0).colour, kWhiteOnBlue);
  EXPECT_EQ(screen().cursor_row(), 0);
  EXPECT_EQ(screen().cursor_col(), 0);
}

TEST_F(MainMenu, EscThenYesEnds) {
  term.keys({kEsc}).type("Y");
  RunResult r = run_main();
  ASSERT_TRUE(r.program_ended);
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_EQ(box_log.boxes.size(), 1u);
  EXPECT_EQ(box_log.boxes[0].text, "Exit Quorvan?");
  EXPECT_EQ(box_log.boxes[0].buttons, (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(screen().row_text(14), std::string(80, ' '));
}

TEST_F(MainMenu, EscThenNoOrEscRunsTheProposedOption) {
  for (int answer : {int('N'), int(kEsc)}) {
    SCOPED_TRACE(answer);
    // The remembered book makes the menu propose 3: "Edit data" starts and
    // asks for its date, so the next wait shows that screen.
    remember("AB\x1A");
    with_book("AB");
    // Esc opens the question and the second key answers it. No key is left for the option that
    // then starts, so the run ends at its first wait.
    term.keys({kEsc, answer});
    RunResult r = run_main();
    ASSERT_TRUE(r.script_ended);
    ASSERT_EQ(box_log.boxes.size(), 1u);
    // "No" is the first button and gives 1, while Esc leaves the box with 0; both must lead to the
    // proposed option.
    EXPECT_EQ(box_log.boxes[0].result, answer == 'N' ? 1 : 0);
    ASSERT_GE(term.waits.size(), 3u);
    EXPECT_NE(term.waits.back().text(1, 4, 23), "Q U O R V A N   -   Ver");
    // Both logs grow from run to run within a test; without clearing them the counts for the
    // second answer would include the first.
    box_log.boxes.clear();
    term.waits.clear();
  }
}

TEST_F(MainMenu, NineAndZeroRunNothingAndRedraw) {
  remember("AB\x1A");
  with_book("AB");
  term.type("9").type("0");
  run_main();
  // One wait for the first menu and one after each digit. With a book current the digit typed
  // stays in the field; without one, as the next test shows, the menu returns to 2.
  ASSERT_EQ(term.waits.size(), 3u);
  EXPECT_EQ(term.waits[1].text(14, 18, 1), "9");
  EXPECT_EQ(term.waits[2].text(14, 18, 1), "0");
  EXPECT_EQ(term.waits[2].text(10, 63, 15), "Book prefix: AB");
}

TEST_F(MainMenu, NoBookMakesTheMenuProposeTwo) {
  term.type("9");
  run_main();
  ASSERT_EQ(term.waits.size(), 2u);
  EXPECT_EQ(term.waits[1].text(14, 18, 1), "2");
}

// A name is cut to eight characters, and ends before an "@" unless that is its first character:
// "@a@b" gives "@a". Nothing but blanks gives "user".
TEST_F(MainMenu, UserNameOfTheWorkstation) {
  struct Case {
    const char* host;
    const char* expected;
  } cases[] = {
      {"FRONTDESK2", "FRONTDES"},
      {"till@shop", "till"},
      {"@till", "@till"},
      {"", "user"},
      {"   ", "user"},
      {"abcd    xyz", "abcd"},
      {"x@", "x"},
      {"@", "@"},
      {"@a@b", "@a"},
  };
  for (const Case& c : cases) {
    FixedHostName fixed(c.host);
    Console local(term, console().files(), clock, fixed, shell);
    EXPECT_EQ(USERNAME(local), c.expected) << '"' << c.host << '"';
  }
}

TEST_F(MainMenu, SettingsFileHoldsThePrefixAndEndMark) {
  // The old text is longer than the new, so a write that did not cut the file would leave its tail
  // behind.
  write_file("FRONTDES.cfg", "something longer");
  write_settings(console(), "XY");
  EXPECT_EQ(read_file("FRONTDES.cfg"), "XY\x1A");
}

// A slash and a leading dot become "_", while later dots stay: in "../qvx" the first dot and the
// slash change, which gives "_._qvx.cfg".
TEST(SettingsFileName, StaysInTheFolderAndIsNeverHidden) {
  struct Case {
    const char* user;
    const char* file;
  } cases[] = {
      {"FRONTDES", "FRONTDES.cfg"},
      {"user", "user.cfg"},
      {"../qvx", "_._qvx.cfg"},
      {"a/b", "a_b.cfg"},
      {"/", "_.cfg"},
      {".hid", "_hid.cfg"},
      {".", "_.cfg"},
      {"..", "_..cfg"},
      {"till.2", "till.2.cfg"},
      {"@till", "@till.cfg"},
  };
  for (const Case& c : cases) EXPECT_EQ(settings_file_name(c.user), c.file) << '"' << c.user << '"';
}

// The book chosen on a workstation with an awkward name is written to a
// file in the folder and found again at the next start.
TEST_F(MainMenu, AwkwardComputerNamesKeepTheirBook) {
  struct Case {
    const char* host;
    const char* file;
  } cases[] = {{"../qvx", "_._qvx.cfg"}, {".hidden", "_hidden.cfg"}, {"/srv/pc", "_srv_pc.cfg"}};
  with_book("AB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    FixedHostName fixed(c.host);
    Console local(term, console().files(), clock, fixed, shell);
    // Writing and starting must use the same console, as the file name comes from its host name.
    write_settings(local, "AB");
    EXPECT_EQ(read_file(c.file), "AB\x1A");
    RunState state = start_up(local);
    EXPECT_EQ(state.cPrefix, "AB");
    EXPECT_EQ(state.nMenuOption, 3);
  }
  // These are the names that would result if the host name were used unchanged.
  EXPECT_FALSE(file_exists("../qvx.cfg"));
  EXPECT_FALSE(file_exists(".hidden.cfg"));
}

TEST_F(MainMenu, SettingsFileThatIsALinkIsNotWrittenThrough) {
  std::filesystem::create_directory("elsewhere");
  write_file("elsewhere/kept", "kept");
  std::filesystem::create_symlink("elsewhere/kept", "FRONTDES.cfg");
  // run() shows whether the write ended the program or waited for a key; it must do neither.
  RunResult r = run([&] { write_settings(console(), "XY"); });
  EXPECT_FALSE(r.program_ended || r.script_ended);
  EXPECT_TRUE(box_log.boxes.empty());  // a failed write is not reported
  EXPECT_EQ(read_file("elsewhere/kept"), "kept");
}

}  // namespace
}  // namespace qv
