#include <gtest/gtest.h>

#include "bookfile/book_file.h"
#include "console/big_letters.h"
#include "console/menu.h"
#include "platform/keys.h"
#include "support/app_test.h"

namespace qv::testing {
namespace {

const std::vector<ToneRecord> kOldTones = {{1000, 1}, {600, 2}};

class EditDataTest : public AppTest {
 protected:
  void SetUp() override {
    state = state_with_book();
    book = read_file(state.book_file);
  }
  // Puts records into the book file before the capture.
  void with_records(std::initializer_list<std::pair<long, const char*>> records) {
    for (const auto& [n, record] : records) set_record(book, n, record);
    write_file(state.book_file, book);
  }
  RunResult capture(std::string_view keys) {
    term.type(keys);
    last_ = run([&] { edit_data(console(), state); });
    return last_;
  }
  // The option returned with every key taken, none missing.
  bool finished() const {
    return !last_.script_ended && !last_.program_ended && term.script_done();
  }
  std::vector<std::string> box_texts() {
    std::vector<std::string> texts;
    for (const auto& box : box_log.boxes) texts.push_back(box.text);
    return texts;
  }
  // The prefix block as SHOWPREFIX draws it on a screen of its own.
  std::string prefix_block(const Screen& s) {
    std::string cells;
    for (int r = 4; r <= 11; ++r) cells += s.text(r, 63, 17) + "\n";
    return cells;
  }
  std::string reference_prefix_block() {
    ScriptTerminal other;
    Files files;
    Console c(other, files, clock, host, shell);
    SHOWPREFIX(c, state.cPrefix);
    return prefix_block(c.screen());
  }

  RunState state;
  std::string book;  // what the book file is expected to hold
  RunResult last_;
};

// A capture through the main paths with the printer echo on.
TEST_F(EditDataTest, CaptureSessionWritesRecordsAndEchoesEachToThePrinter) {
  with_records({{7, "03221255"}, {8, "36920500"}});
  write_file("LPT1", "");
  capture(
      "\r"
      "Y"  // the date as offered, echo on
      "00123\r"
      "1250\r"  // new docket by cents alone
      "\r"
      "Y"
      "3\r"
      "\r"  // the same docket again: code 3, amount kept
      "4\r"
      "\r"
      "5\r"
      "\x1b"  // 124: the code menu, code 5, Esc at "Cents: "
      "00007\r"
      "Y"
      "N"
      "355\r"  // captured on another day, date kept
      "8\r"
      "Y"
      "-1\r"
      "Y"
      "\r"  // captured today, cleared
      "E\r");
  EXPECT_TRUE(finished());
  EXPECT_EQ(state.nMenuOption, 5);
  EXPECT_TRUE(state.lPrint);

  set_record(book, 123, "36930125");
  set_record(book, 124, "36950000");
  set_record(book, 7, "03210036");
  set_record(book, 8, "00000000");
  EXPECT_TRUE(read_file(state.book_file) == book) << "the book differs";

  EXPECT_EQ(read_file("LPT1"),
            "\r\nAB00123      28 DEC   R   12.50    DRY"
            "\r\nAB00123      28 DEC   R   12.50    CUR"
            "\r\nAB00124      28 DEC   R    0.00    SPE"
            "\r\nAB00007       1 FEB   R    3.60    DRY");
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Clear record?", "Record 8 cleared."}));
  EXPECT_EQ(box_log.boxes[0].buttons, (std::vector<std::string>{"No", "Yes"}));
  std::vector<ToneRecord> tones;
  for (int i = 0; i < 3; ++i) tones.insert(tones.end(), kOldTones.begin(), kOldTones.end());
  EXPECT_EQ(term.tones, tones);
  EXPECT_TRUE(console().screen_echo());
  EXPECT_FALSE(console().confirm());
}

TEST_F(EditDataTest, RowsOfOneDocket) {
  capture(
      "\r"
      "N"
      "00123\r"
      "1250\r"
      "\r");  // runs out at the change question
  EXPECT_EQ(text_at(1, 4, 23), "****** EDIT DATA ******");
  EXPECT_EQ(text_at(4, 0, 21), "       Date:  28 DEC ");
  EXPECT_EQ(text_at(5, 0, 21), "Verify to printer?  N");
  EXPECT_EQ(text_at(7, 0, 23), "Number(00123)?     123 ");
  EXPECT_EQ(text_at(8, 0, 23), "Code or cents:    1250 ");
  EXPECT_EQ(text_at(9, 0, 40), " AB00123      28 DEC   R   12.50    DRY ");
  EXPECT_EQ(text_at(10, 0, 23), "Number(00123)?     123 ");
  EXPECT_EQ(text_at(11, 0, 46), "(OLD)  AB00123      28 DEC   R   12.50    DRY ");
  EXPECT_EQ(text_at(12, 0, 30), "Do you wish to change data?  N");
  EXPECT_EQ(screen().cell(12, 29).colour, kYellowOnRed);
  EXPECT_EQ(screen().cell(7, 0).colour, kWhiteOnBlue);
  EXPECT_EQ(term.tones, kOldTones);
  EXPECT_EQ(prefix_block(screen()), reference_prefix_block());
}

// What the operator sees at each entry of one docket captured on another
// day, with the printer echo on: each screen is the one at the first key
// wait with the cursor at the start of that entry's field.
TEST_F(EditDataTest, ScreensAtTheKeyWaits) {
  with_records({{5, "03221255"}});
  write_file("LPT1", "");
  capture(
      "\r"
      "Y"
      "5\r"
      "Y"
      "N"
      "3\r"
      "\r"
      "E\r");
  EXPECT_TRUE(finished());
  struct Case {
    const char* what;
    int cursor_row, cursor_col;  // where the field being edited starts
    int row;
    std::string text;  // from column 0 of that row
  };
  const Case cases[] = {
      {"the date field", 4, 15, 4, "Date (DD/MM):  28/12"},
      {"the print question", 5, 20, 5, "Verify to printer?  N"},
      {"the print question, below the date", 5, 20, 4, "       Date:  28 DEC "},
      {"the first prompt", 7, 16, 7, "Number(00000)?       "},
      {"the old docket", 9, 29, 8, "(OLD)  AB00005       1 FEB   R  125.50    LAU "},
      {"the change question", 9, 29, 9, "Do you wish to change data?  N "},
      {"the date question over it", 9, 37, 9, "Do you wish to change date as well?  N "},
      {"the code entry", 10, 16, 10, "Code or cents:       0 "},
      {"the amount, the old one offered", 11, 16, 11, "        Cents:   12550 "},
      {"the docket line", 13, 16, 12,
       " AB00005       1 FEB   R  125.50    CUR" + std::string(22, ' ')},
      {"the next prompt, nothing of the echo", 13, 16, 13, "Number(00005)?" + std::string(47, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Screen* seen = nullptr;
    for (const Screen& s : term.waits) {
      if (s.cursor_row() == c.cursor_row && s.cursor_col() == c.cursor_col) {
        seen = &s;
        break;
      }
    }
    ASSERT_NE(seen, nullptr) << "no key wait with the cursor there";
    EXPECT_EQ(seen->text(c.row, 0, static_cast<int>(c.text.size())), c.text);
    EXPECT_EQ(seen->cell(c.row, 0).colour, kWhiteOnBlue);
    EXPECT_EQ(seen->cell(c.cursor_row, c.cursor_col).colour, kYellowOnRed);
  }
  EXPECT_EQ(read_file("LPT1"), "\r\nAB00005       1 FEB   R  125.50    CUR");
}

TEST_F(EditDataTest, CodeMenuAndTheSecondEntry) {
  capture(
      "\r"
      "N"
      "00001\r"
      "\r");  // runs out at the second "Code or cents: "
  EXPECT_EQ(text_at(9, 0, 40), " 1 = Drycleaning          2 = Laundry   ");
  EXPECT_EQ(text_at(10, 0, 40), " 3 = Curtains             4 = Mending   ");
  EXPECT_EQ(text_at(11, 0, 40), " 5 = Specials             6 = Shoes     ");
  EXPECT_EQ(text_at(12, 0, 40), " 7 = Suede                8 = Prepayment");
  EXPECT_EQ(text_at(13, 0, 42), " 9 = Cancelled           -1 = Clear record");
  for (int r = 9; r <= 13; ++r) EXPECT_EQ(screen().cell(r, 28).ch, '=') << "row " << r;
  EXPECT_EQ(text_at(14, 0, 22), "Code or cents:       0");
}

// Dockets that take two rows each, until the list scrolls; the prompt
// refused on row 23 comes back on row 23 without a scroll.
TEST_F(EditDataTest, ListScrollsFromRow23AndARefusedPromptStaysOnItsRow) {
  std::string keys =
      "\r"
      "N";
  for (int n = 1; n <= 9; ++n) keys += std::to_string(n) + "\r" + "-1\r";
  keys += "A\r\r";      // invalid character on row 23
  keys += "99999\r\r";  // above 32000 on row 23
  keys += "E\r";
  capture(keys);
  EXPECT_TRUE(finished());
  EXPECT_EQ(state.nMenuOption, 5);
  // The ninth prompt stood on row 23 and went up by one with its entry.
  EXPECT_EQ(text_at(21, 0, 23), "Number(00009)?       9 ");
  EXPECT_EQ(text_at(22, 0, 22), "Code or cents:      -1");
  EXPECT_EQ(text_at(23, 0, 15), "Number(99999)? ");
  // Two scrolls took the first docket's prompt off the list.
  EXPECT_EQ(text_at(6, 0, 22), "Code or cents:      -1");
  EXPECT_EQ(text_at(7, 0, 23), "Number(00002)?       2 ");
  EXPECT_EQ(prefix_block(screen()), reference_prefix_block());
  EXPECT_EQ(box_texts(),
            (std::vector<std::string>{"ERROR: Invalid character.;Enter 0-9 or E to exit.",
                                      "Invalid docket number.;Range is 1 to 32000."}));
  EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{400, 5}, {1000, 1}, {600, 1}, {400, 1}}));
  EXPECT_TRUE(read_file(state.book_file) == book);
}

TEST_F(EditDataTest, EndsOfTheCapture) {
  struct Case {
    const char* name;
    const char* keys;
  };
  const Case cases[] = {
      {"Enter alone at the first prompt",
       "\r"
       "N"
       "\r"},
      {"e in the first position",
       "\r"
       "N"
       "e12\r"},
      {"Esc at the prompt",
       "\r"
       "N"
       "12\x1b"},
      {"7 and then 0 typed",
       "\r"
       "N"
       "7\r"
       "-1\r"
       "0\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.nMenuOption = 3;
    term.waits.clear();
    box_log.boxes.clear();
    capture(c.keys);
    EXPECT_TRUE(finished());
    EXPECT_EQ(state.nMenuOption, 5);
    EXPECT_TRUE(box_log.boxes.empty());
    EXPECT_FALSE(console().confirm());
  }
  EXPECT_TRUE(read_file(state.book_file) == book);
}

TEST_F(EditDataTest, DocketsThatWriteNothing) {
  with_records({{5, "36910100"}});
  struct Case {
    const char* name;
    const char* keys;  // after the date and the print question
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"never captured, 0 twice",
       "00004\r"
       "\r"
       "\r",
       {}},
      {"never captured, Esc twice",
       "00004\r"
       "\x1b"
       "\x1b",
       {}},
      {"never captured, -1",
       "00004\r"
       "-1\r",
       {}},
      {"captured, N to the change",
       "00005\r"
       "N",
       {}},
      {"captured, Esc at the change",
       "00005\r"
       "\x1b",
       {}},
      {"captured, -1 and No",
       "00005\r"
       "Y"
       "-1\r"
       "N",
       {"Clear record?"}},
      {"captured, 0 twice and Esc at the box",
       "00005\r"
       "Y"
       "\r\r"
       "\x1b",
       {"Clear record?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box_log.boxes.clear();
    capture(std::string("\r"
                        "N") +
            c.keys + "E\r");
    EXPECT_TRUE(finished());
    EXPECT_EQ(box_texts(), c.boxes);
    EXPECT_TRUE(read_file(state.book_file) == book);
  }
}

TEST_F(EditDataTest, RecordsBuilt) {
  struct Case {
    const char* name;
    const char* before;  // record 5 before, "00000000" for never captured
    const char* keys;    // from the docket number on
    const char* after;
  };
  const Case cases[] = {
      {"355 cents is type 1, rounded", "00000000",
       "5\r"
       "355\r",
       "36910036"},
      {"10 cents", "00000000",
       "5\r"
       "10\r",
       "36910001"},
      {"code 9 asks for cents", "00000000",
       "5\r"
       "9\r"
       "1255\r",
       "36990126"},
      {"other day, date kept", "03221255",
       "5\r"
       "Y"
       "N"
       "3\r"
       "1250\r",
       "03230125"},
      {"other day, date changed", "03221255",
       "5\r"
       "Y"
       "Y"
       "3\r"
       "1250\r",
       "36930125"},
      {"other day, Esc at the date question", "03221255",
       "5\r"
       "Y"
       "\x1b"
       "4\r"
       "\r",
       "03241255"},
      {"cents replace the old type", "36950500",
       "5\r"
       "Y"
       "777\r",
       "36910078"},
      {"the largest amount", "00000000",
       "5\r"
       "99994\r",
       "36919999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    with_records({{5, c.before}});
    capture(std::string("\r"
                        "N") +
            c.keys + "E\r");
    EXPECT_TRUE(finished());
    EXPECT_EQ(READRECORD(console().files(), state.book_file, 5), c.after);
    set_record(book, 5, c.after);
    EXPECT_TRUE(read_file(state.book_file) == book) << "only record 5 changes";
  }
}

TEST_F(EditDataTest, CaptureDate) {
  struct Case {
    const char* name;
    const char* keys;  // a refused date's box is closed by one more Enter
    long option;       // nMenuOption afterwards
    const char* date;  // cDate afterwards
    bool refused;      // tone and "Invalid date"
  };
  const Case cases[] = {
      {"Esc", "5\x1b", 3, "28/12", false},
      {"month 0", "1500\r", 3, "15/00", false},
      {"day 0", "0012\r\r", 3, "00/12", true},
      {"month 13", "2813\r\r", 3, "28/13", true},
      {"day 32", "3212\r\r", 3, "32/12", true},
      {"one digit overwrites the first position only", "5\r\r", 3, "58/12", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.cDate = "28/12";
    state.nMenuOption = 3;
    term.tones.clear();
    box_log.boxes.clear();
    capture(c.keys);
    EXPECT_TRUE(finished());
    EXPECT_EQ(state.nMenuOption, c.option);
    EXPECT_EQ(state.cDate, c.date);
    EXPECT_FALSE(console().confirm());
    if (c.refused) {
      EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{600, 5}}));
      EXPECT_EQ(box_texts(), std::vector<std::string>{"Invalid date"});
    } else {
      EXPECT_TRUE(term.tones.empty());
      EXPECT_TRUE(box_log.boxes.empty());
    }
  }
}

TEST_F(EditDataTest, ThirtyFirstOfFebruaryIsADate) {
  capture(
      "3102\r"
      "N"
      "00001\r"
      "500\r"
      "E\r");
  EXPECT_EQ(state.cDate, "31/02");
  EXPECT_TRUE(was_shown("       Date:  31 FEB"));
  EXPECT_EQ(READRECORD(console().files(), state.book_file, 1), "06210050");
}

TEST_F(EditDataTest, NoBook) {
  state = RunState{};
  state.nMenuOption = 3;
  capture("\r");
  EXPECT_TRUE(finished());
  EXPECT_EQ(state.nMenuOption, 2);
  EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{600, 5}}));
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Data invalid."});
  ASSERT_FALSE(term.waits.empty());
  EXPECT_EQ(term.waits[0].text(1, 4, 23), "****** EDIT DATA ******");
}

// No amount the amount field cannot hold is taken.
TEST_F(EditDataTest, AmountsAboveTheFieldAreRefused) {
  capture(
      "\r"
      "N"
      "00001\r"
      "99995\r"
      "\x1b"
      "-1\r"  // refused, then Esc, the menu and -1
      "00002\r"
      "2\r"
      "99995\r"
      "\x1b"  // refused at "Cents: ", Esc keeps 0
      "E\r");
  EXPECT_TRUE(finished());
  EXPECT_TRUE(was_shown("Range: -1 - 99994"));
  EXPECT_TRUE(was_shown("Range: 0 - 99994"));
  EXPECT_EQ(READRECORD(console().files(), state.book_file, 1), "00000000");
  EXPECT_EQ(READRECORD(console().files(), state.book_file, 2), "36920000");
}

TEST_F(EditDataTest, RecordThatCannotBeReadWholeIsNotEdited) {
  struct Case {
    const char* name;
    std::string file;  // the book file's bytes; empty: no file
    const char* docket;
  };
  std::string zero = empty_book();
  zero[23] = '\0';
  const Case cases[] = {
      {"beyond the end of a short book", empty_book().substr(0, 100), "00050\r"},
      {"inside the last record", empty_book().substr(0, 95), "00010\r"},
      {"a zero byte", zero, "00003\r"},
      {"no book file", "", "00005\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(state.book_file.c_str());
    if (!c.file.empty()) write_file(state.book_file, c.file);
    term.tones.clear();
    box_log.boxes.clear();
    // The box is closed, and the next pass takes the same docket again.
    capture(std::string("\r"
                        "N") +
            c.docket +
            "\r"
            "\r"
            "\r"
            "E\r");
    EXPECT_TRUE(finished());
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"ERROR: Failed to read record",
                                                     "ERROR: Failed to read record"}));
    EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{600, 5}, {600, 5}}));
    if (c.file.empty()) {
      EXPECT_FALSE(file_exists(state.book_file));
    } else {
      EXPECT_TRUE(read_file(state.book_file) == c.file);
    }
  }
}

// Opens for reading and writing fail, as on a book that has been made
// read-only.
class ReadOnlyFiles : public Files {
 public:
  std::unique_ptr<File> open(std::string_view name, OpenMode mode) override {
    if (mode == OpenMode::kReadWrite) {
      last_error_ = 13;
      return nullptr;
    }
    return Files::open(name, mode);
  }
};

TEST_F(EditDataTest, FailedWrites) {
  set_files(std::make_unique<ReadOnlyFiles>());
  with_records({{5, "36910100"}});
  capture(
      "\r"
      "N"
      "00005\r"
      "Y"
      "-1\r"
      "Y"
      "\r"  // the clearing fails; the capture goes on
      "6\r"
      "500\r"
      "\r"  // the write fails; the capture ends
  );
  EXPECT_TRUE(finished());
  EXPECT_EQ(state.nMenuOption, 5);
  EXPECT_EQ(box_texts(),
            (std::vector<std::string>{"Clear record?", "ERROR: Failed to update record.",
                                      "ERROR: Failed to write record"}));
  std::vector<ToneRecord> tones = kOldTones;
  tones.push_back({600, 5});
  tones.push_back({600, 5});
  EXPECT_EQ(term.tones, tones);
  EXPECT_TRUE(read_file(state.book_file) == book);
}

TEST_F(EditDataTest, EchoWithoutAPrinterShowsTheBoxTwicePerDocketAndKeepsTheRecords) {
  state.lPrint = true;
  capture(
      "\r"
      "\x1b"  // Esc at the print question keeps Y
      "00001\r"
      "500\r"
      "DD"
      "2\r"
      "600\r"
      "DD"
      "E\r");
  EXPECT_TRUE(finished());
  EXPECT_FALSE(file_exists("LPT1"));
  ASSERT_EQ(box_log.boxes.size(), 4u);
  for (const auto& box : box_log.boxes)
    EXPECT_EQ(box.text, "Error TERM/2014  Create error: LPT1;(DOS Error 2)");
  EXPECT_EQ(READRECORD(console().files(), state.book_file, 1), "36910050");
  EXPECT_EQ(READRECORD(console().files(), state.book_file, 2), "36910060");
  // The docket lines are on the screen once, at column 1.
  EXPECT_EQ(text_at(9, 0, 8), " AB00001");
  EXPECT_EQ(text_at(12, 0, 8), " AB00002");
  EXPECT_TRUE(console().screen_echo());
}

// "Quit" at the printer's box ends the program; the docket written before
// the echo stays written.
TEST_F(EditDataTest, QuitAtThePrinterBoxKeepsTheRecordWritten) {
  state.lPrint = true;
  RunResult r = capture(
      "\r"
      "\r"
      "00001\r"
      "500\r"
      "Q");
  EXPECT_TRUE(r.program_ended);
  EXPECT_EQ(r.exit_code, 1);
  const std::string head =
      "\r\nError TERM/2014  Create error: LPT1 (DOS Error 2)\r\nCalled from OPENPRINTER(";
  EXPECT_EQ(r.error_text.substr(0, head.size()), head);
  EXPECT_NE(r.error_text.find("\r\nCalled from EDITDATA("), std::string::npos);
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(READRECORD(console().files(), state.book_file, 1), "36910050");
  EXPECT_FALSE(file_exists("LPT1"));
}

}  // namespace
}  // namespace qv::testing
