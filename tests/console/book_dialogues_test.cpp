// Options 1 and 2: creating a book, checking an existing one and choosing
// the current book, on the screen model with real files in a scratch folder.
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/menu.h"
#include "platform/keys.h"
#include "support/app_test.h"

namespace qv::testing {
namespace {

constexpr const char* kSettings = "FRONTDES.cfg";
// The remembered book as an older copy of the program left it, a line end
// behind the end mark: any rewrite, even with the same prefix, shows.
const std::string kOldSettings = "AB\x1A\r\n";
const ToneRecord kRefusalTone{600, 5};

// A file whose every write stops after `limit` bytes, as on a full disk.
class ShortWriteFile : public File {
 public:
  ShortWriteFile(std::unique_ptr<File> inner, std::size_t limit)
      : inner_(std::move(inner)), limit_(limit) {}
  bool seek(long offset) override { return inner_->seek(offset); }
  long read(char* buffer, std::size_t size) override { return inner_->read(buffer, size); }
  long write(const char* data, std::size_t size) override {
    return inner_->write(data, std::min(size, limit_));
  }

 private:
  std::unique_ptr<File> inner_;
  std::size_t limit_;
};

// A disk that fills up after `limit` bytes of each new file; with
// `can_remove` false a file cannot be deleted either.
class FullDiskFiles : public Files {
 public:
  FullDiskFiles(std::size_t limit, bool can_remove) : limit_(limit), can_remove_(can_remove) {}
  std::unique_ptr<File> create(std::string_view name, bool exclusive) override {
    auto file = Files::create(name, exclusive);
    if (!file) return file;
    return std::make_unique<ShortWriteFile>(std::move(file), limit_);
  }
  bool remove(std::string_view name) override { return can_remove_ && Files::remove(name); }

 private:
  std::size_t limit_;
  bool can_remove_;
};

// A file that another workstation makes between the existence test and the
// creation: the test does not see it yet.
class LateFileFiles : public Files {
 public:
  explicit LateFileFiles(std::string hidden) : hidden_(std::move(hidden)) {}
  bool exists(std::string_view pattern) override {
    return pattern != hidden_ && Files::exists(pattern);
  }

 private:
  std::string hidden_;
};

// Files that can be read but never opened for writing (read-only share).
class ReadOnlyFiles : public Files {
 public:
  std::unique_ptr<File> open(std::string_view name, OpenMode mode) override {
    if (mode != OpenMode::kRead) return nullptr;
    return Files::open(name, mode);
  }
};

// Notes what the terminal showed at (17,20) when a book was opened for
// reading, that is while the size test read it.
class ReadWatchingFiles : public Files {
 public:
  explicit ReadWatchingFiles(const ScriptTerminal& term) : term_(term) {}
  std::unique_ptr<File> open(std::string_view name, OpenMode mode) override {
    if (mode == OpenMode::kRead) shown_at_read = term_.shown.text(17, 20, 11);
    return Files::open(name, mode);
  }
  std::string shown_at_read;

 private:
  const ScriptTerminal& term_;
};

class BookDialoguesTest : public AppTest {
 protected:
  RunResult option1() {
    return run([&] { initialise_book(console(), state); });
  }
  RunResult option2() {
    return run([&] { set_prefix(console(), state); });
  }

  // Book "AB" current and remembered, as after an earlier choice.
  void with_book_ab() {
    state = state_with_book("AB");
    write_file(kSettings, kOldSettings);
  }

  std::vector<std::string> box_texts() {
    std::vector<std::string> texts;
    for (const auto& box : box_log.boxes) texts.push_back(box.text);
    return texts;
  }

  void expect_state(const std::string& prefix, const std::string& book_file, long option) {
    EXPECT_EQ(state.cPrefix, prefix);
    EXPECT_EQ(state.book_file, book_file);
    EXPECT_EQ(state.nMenuOption, option);
  }

  RunState state;
};

std::string not_valid(const std::string& prefix) {
  return "'" + prefix + "' is not a valid book prefix.";
}
std::string confirm_text(const std::string& prefix) {
  return "About to create file for book prefix: " + prefix + ";Are you sure?";
}
std::string exists_text(const std::string& prefix) {
  return "File " + prefix +
         "00001.txt already exists.;Would you like to run an integrity test &;"
         "repair any corruptions found?";
}

// ---------------------------------------------------------------------------
// Option 1: which prefixes may name a new book.

struct EntryCase {
  const char* name;
  std::string start;  // the prefix the field shows
  std::string keys;
  std::string entered;
  bool valid;
};
void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}

class CreatePrefixTest : public BookDialoguesTest,
                         public ::testing::WithParamInterface<EntryCase> {};

TEST_P(CreatePrefixTest, RefusedOrOfferedForCreation) {
  const EntryCase& c = GetParam();
  state.cPrefix = c.start;
  state.nMenuOption = 1;
  // "N" declines the creation; Enter takes the refusal's "Ok".
  term.type(c.keys).type(c.valid ? "N" : "\r");
  RunResult r = option1();
  ASSERT_FALSE(r.script_ended) << screen().dump();

  ASSERT_EQ(box_log.boxes.size(), 1u);
  if (c.valid) {
    EXPECT_EQ(box_log.boxes[0].text, confirm_text(c.entered));
    EXPECT_EQ(box_log.boxes[0].buttons, (std::vector<std::string>{"No", "Yes, create file"}));
    EXPECT_TRUE(term.tones.empty());
  } else {
    EXPECT_EQ(box_log.boxes[0].text, not_valid(c.entered));
    EXPECT_EQ(box_log.boxes[0].buttons, std::vector<std::string>{"Ok"});
    EXPECT_EQ(term.tones, std::vector<ToneRecord>{kRefusalTone});
  }
  // Either way the prefix the option started with comes back.
  expect_state(c.start, "", 1);
  EXPECT_FALSE(file_exists(c.entered + "00001.txt"));
  EXPECT_FALSE(file_exists(kSettings));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CreatePrefixTest,
    ::testing::Values(EntryCase{"LetterDash", "  ", "A-", "A-", true},
                      EntryCase{"UnderscoreDigit", "  ", "_1", "_1", true},
                      EntryCase{"TwoDigits", "  ", "42", "42", true},
                      EntryCase{"LowerCaseUpperCased", "  ", "cd", "CD", true},
                      EntryCase{"AboveAscii", "  ", "\x8E\x99", "\x8E\x99", true},
                      EntryCase{"OneKeyReplacesFirst", "XY", "C\r", "CY", true},
                      EntryCase{"EscKeepsShown", "XY", "\x1b", "XY", true},
                      EntryCase{"BlankField", "  ", "\r", "  ", false},
                      EntryCase{"TrailingBlank", "  ", "A\r", "A ", false},
                      EntryCase{"LeadingBlank", "  ", " A", " A", false},
                      EntryCase{"BlankBetween", "XY", " \r", " Y", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every forbidden character, in either position, is refused by option 1;
// option 2 tests the length only and looks for the book file.
class ForbiddenCharacterTest : public BookDialoguesTest,
                               public ::testing::WithParamInterface<char> {};

TEST_P(ForbiddenCharacterTest, RefusedByOptionOneInEitherPosition) {
  const char c = GetParam();
  for (const std::string& prefix : {std::string{c, '1'}, std::string{'A', c}}) {
    SCOPED_TRACE(prefix);
    box_log.boxes.clear();
    term.tones.clear();
    with_book_ab();
    term.type(prefix).type("\r");
    ASSERT_FALSE(option1().script_ended);
    EXPECT_EQ(box_texts(), std::vector<std::string>{not_valid(prefix)});
    EXPECT_EQ(term.tones, std::vector<ToneRecord>{kRefusalTone});
    expect_state("AB", "AB00001.txt", 2);
  }
}

TEST_P(ForbiddenCharacterTest, LookedForByOptionTwo) {
  const char c = GetParam();
  const std::string prefix{'A', c};
  // A current book whose name "*" and "?" cannot match.
  state = state_with_book("XY");
  term.type(prefix).type("\r");
  ASSERT_FALSE(option2().script_ended);
  // A "/" would name a file in another folder: refused like a bad length.
  EXPECT_EQ(box_texts(),
            std::vector<std::string>{c == '/' ? not_valid(prefix)
                                              : "File " + prefix + "00001.txt not found."});
  EXPECT_EQ(state.cPrefix, "  ");
}

INSTANTIATE_TEST_SUITE_P(All, ForbiddenCharacterTest,
                         ::testing::ValuesIn(std::string("!\"#$%&'()*+,./:;<=>?@[\\]^`{|}~")),
                         [](const auto& info) {
                           return "x" + std::to_string(static_cast<int>(info.param));
                         });

// ---------------------------------------------------------------------------
// Option 1 on a book that exists: the integrity test is offered.

struct RepairAnswer {
  const char* name;
  std::string entry;   // keys at the prefix entry
  std::string answer;  // keys at the question
  bool runs;
};
void PrintTo(const RepairAnswer& c, std::ostream* os) {
  *os << c.name;
}

class ExistingBookTest : public BookDialoguesTest,
                         public ::testing::WithParamInterface<RepairAnswer> {};

TEST_P(ExistingBookTest, OffersTheIntegrityTestAndKeepsTheCurrentBook) {
  const RepairAnswer& c = GetParam();
  with_book_ab();
  state.nMenuOption = 1;
  // A sound book: the test ends with one box, taken by the Enter at the end.
  term.type(c.entry).type(c.answer).type("\r");
  ASSERT_FALSE(option1().script_ended);

  ASSERT_FALSE(box_log.boxes.empty());
  EXPECT_EQ(box_log.boxes[0].text, exists_text("AB"));
  EXPECT_EQ(box_log.boxes[0].buttons, (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(was_shown("Checking AB00001.txt"), c.runs);
  EXPECT_EQ(box_log.boxes.size(), c.runs ? 2u : 1u);
  if (!c.runs) {
    EXPECT_TRUE(term.tones.empty());
  }
  expect_state("AB", "AB00001.txt", 1);
  EXPECT_EQ(read_file(kSettings), kOldSettings);
  EXPECT_EQ(read_file("AB00001.txt"), empty_book());
}

INSTANTIATE_TEST_SUITE_P(Answers, ExistingBookTest,
                         ::testing::Values(RepairAnswer{"Yes", "\r", "Y", true},
                                           RepairAnswer{"EscAtEntryThenYes", "\x1b", "Y", true},
                                           RepairAnswer{"No", "\r", "N", false},
                                           RepairAnswer{"EnterIsNo", "\r", "\r", false},
                                           RepairAnswer{"EscIsNo", "\r", "\x1b", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BookDialoguesTest, OptionOneShowsThePromptAndFieldOnRowSixteen) {
  with_book_ab();
  term.type("\rN");
  ASSERT_FALSE(option1().script_ended);
  ASSERT_FALSE(term.waits.empty());
  // The screen as the operator saw it at the question.
  const Screen& at_question = term.waits.back();
  EXPECT_EQ(at_question.text(16, 5, 32), "Book prefix to create or check: ");
  EXPECT_EQ(at_question.text(16, 37, 3), " AB");
  EXPECT_EQ(at_question.cell(16, 5).colour, kWhiteOnBlue);
  EXPECT_EQ(at_question.cell(16, 38).colour, kBrightWhiteOnCyan);
  EXPECT_TRUE(term.tones.empty());
}

TEST_F(BookDialoguesTest, IntegrityTestOfAnotherBookLeavesTheCurrentOne) {
  with_book_ab();
  write_file("CD00001.txt", empty_book());
  term.type("CDY\r");
  ASSERT_FALSE(option1().script_ended);
  EXPECT_EQ(box_log.boxes.at(0).text, exists_text("CD"));
  EXPECT_TRUE(was_shown("Checking CD00001.txt"));
  expect_state("AB", "AB00001.txt", 2);
}

// ---------------------------------------------------------------------------
// Option 1 on a new prefix: confirmation and creation.

class DeclinedCreationTest : public BookDialoguesTest,
                             public ::testing::WithParamInterface<std::string> {};

TEST_P(DeclinedCreationTest, CreatesNothing) {
  with_book_ab();
  state.nMenuOption = 1;
  term.type("CD").type(GetParam());
  ASSERT_FALSE(option1().script_ended);
  EXPECT_EQ(box_texts(), std::vector<std::string>{confirm_text("CD")});
  EXPECT_FALSE(file_exists("CD00001.txt"));
  expect_state("AB", "AB00001.txt", 1);
  EXPECT_EQ(read_file(kSettings), kOldSettings);
  EXPECT_TRUE(term.tones.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, DeclinedCreationTest, ::testing::Values("N", "\r", "\x1b"),
                         [](const auto& info) {
                           return info.index == 0 ? "No" : info.index == 1 ? "Enter" : "Esc";
                         });

TEST_F(BookDialoguesTest, CreatesTheBookAndRemembersIt) {
  with_book_ab();
  state.nMenuOption = 1;
  term.type("cdY\r");
  ASSERT_FALSE(option1().script_ended);
  EXPECT_EQ(box_texts(), (std::vector<std::string>{confirm_text("CD"), "Book prefix CD created."}));
  EXPECT_EQ(read_file("CD00001.txt"), empty_book());
  EXPECT_EQ(read_file(kSettings), "CD\x1A");
  expect_state("CD", "CD00001.txt", 3);
  EXPECT_TRUE(term.tones.empty());
}

TEST_F(BookDialoguesTest, NameThatCannotBeCreatedLeavesNoBookCurrent) {
  with_book_ab();
  state.nMenuOption = 1;
  // A folder of the book's name: the existence test does not see it, the
  // creation fails.
  ASSERT_EQ(::mkdir("CD00001.txt", 0755), 0);
  term.type("CDY\r");
  ASSERT_FALSE(option1().script_ended);
  EXPECT_EQ(box_texts(),
            (std::vector<std::string>{confirm_text("CD"), "ERROR: Could not create CD00001.txt"}));
  EXPECT_EQ(term.tones, std::vector<ToneRecord>{kRefusalTone});
  expect_state("AB", "", 1);
  EXPECT_EQ(read_file(kSettings), kOldSettings);
}

TEST_F(BookDialoguesTest, FileMadeAfterTheExistenceTestIsNeverOverwritten) {
  set_files(std::make_unique<LateFileFiles>("CD00001.txt"));
  with_book_ab();
  state.nMenuOption = 1;
  write_file("CD00001.txt", "another workstation's book");
  term.type("CDY\r");
  ASSERT_FALSE(option1().script_ended);
  EXPECT_EQ(box_log.boxes.back().text, "ERROR: Could not create CD00001.txt");
  EXPECT_EQ(read_file("CD00001.txt"), "another workstation's book");
  expect_state("AB", "", 1);
}

struct ShortWriteCase {
  const char* name;
  std::size_t limit;
  bool can_remove;
  std::string count_line;
  std::string last_line;
};
void PrintTo(const ShortWriteCase& c, std::ostream* os) {
  *os << c.name;
}

class ShortWriteTest : public BookDialoguesTest,
                       public ::testing::WithParamInterface<ShortWriteCase> {};

TEST_P(ShortWriteTest, ReportsTheCountAndLeavesNoBookCurrent) {
  const ShortWriteCase& c = GetParam();
  set_files(std::make_unique<FullDiskFiles>(c.limit, c.can_remove));
  with_book_ab();
  state.nMenuOption = 1;
  term.type("CDY\r");
  ASSERT_FALSE(option1().script_ended);
  EXPECT_EQ(box_texts(),
            (std::vector<std::string>{confirm_text("CD"), "ERROR CREATING BOOK FILE.;" +
                                                              c.count_line + ";" + c.last_line}));
  EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{600, 10}}));
  EXPECT_EQ(file_exists("CD00001.txt"), !c.can_remove);
  // nMenuOption says 3, but with no book current the menu proposes 2.
  expect_state("AB", "", 3);
  EXPECT_FALSE(book_current(state));
  EXPECT_EQ(read_file(kSettings), kOldSettings);
}

INSTANTIATE_TEST_SUITE_P(
    Disks, ShortWriteTest,
    ::testing::Values(
        ShortWriteCase{"Partly", 1000, true, "      1000 bytes written.", "(Faulty file deleted.)"},
        ShortWriteCase{"Nothing", 0, true, "         0 bytes written.", "(Faulty file deleted.)"},
        ShortWriteCase{"NotDeletable", 4096, false, "      4096 bytes written.",
                       "(Faulty file not deleted.)"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Option 2: choosing the current book.

struct LengthCase {
  const char* name;
  std::string start;
  std::string keys;
  std::string entered;
};
void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << c.name;
}

class SetPrefixRefusalTest : public BookDialoguesTest,
                             public ::testing::WithParamInterface<LengthCase> {};

TEST_P(SetPrefixRefusalTest, LeavesNoBookCurrent) {
  const LengthCase& c = GetParam();
  with_book_ab();
  state.cPrefix = c.start;
  term.type(c.keys).type("\r");
  ASSERT_FALSE(option2().script_ended);
  EXPECT_EQ(box_texts(), std::vector<std::string>{not_valid(c.entered)});
  EXPECT_EQ(term.tones, std::vector<ToneRecord>{kRefusalTone});
  expect_state("  ", "AB00001.txt", 2);
  EXPECT_EQ(read_file(kSettings), kOldSettings);
}

INSTANTIATE_TEST_SUITE_P(Prefixes, SetPrefixRefusalTest,
                         ::testing::Values(LengthCase{"BlankField", "  ", "\r", "  "},
                                           LengthCase{"TrailingBlank", "  ", "A\r", "A "},
                                           LengthCase{"LeadingBlank", "AB", " \r", " B"},
                                           LengthCase{"SlashFirst", "AB", "/A", "/A"},
                                           LengthCase{"SlashSecond", "AB", "A/", "A/"},
                                           LengthCase{"ZeroByte", std::string("A\0", 2), "\r",
                                                      std::string("A\0", 2)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BookDialoguesTest, BookNotFoundLeavesNoBookCurrent) {
  with_book_ab();
  term.type("CD\r");
  ASSERT_FALSE(option2().script_ended);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"File CD00001.txt not found."});
  EXPECT_EQ(term.tones, std::vector<ToneRecord>{kRefusalTone});
  expect_state("  ", "AB00001.txt", 2);
  EXPECT_FALSE(book_current(state));
  EXPECT_EQ(read_file(kSettings), kOldSettings);
}

TEST_F(BookDialoguesTest, BookThatCannotBeOpenedLeavesNoBookCurrent) {
  set_files(std::make_unique<ReadOnlyFiles>());
  with_book_ab();
  write_file("CD00001.txt", empty_book());
  term.type("CD\r");
  ASSERT_FALSE(option2().script_ended);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"ERROR: Could not open CD00001.txt"});
  EXPECT_EQ(term.tones, std::vector<ToneRecord>{kRefusalTone});
  expect_state("  ", "", 2);
  EXPECT_EQ(read_file(kSettings), kOldSettings);
}

TEST_F(BookDialoguesTest, WildcardFindsAnotherBookButIsNotOpened) {
  with_book_ab();
  write_file("CD00001.txt", empty_book());
  term.type("C?\r");
  ASSERT_FALSE(option2().script_ended);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"ERROR: Could not open C?00001.txt"});
  expect_state("  ", "", 2);
}

TEST_F(BookDialoguesTest, FailedSizeTestKeepsTheBookAndQueuesOneEnter) {
  with_book_ab();
  write_file("CD00001.txt", empty_book() + "\r\n");
  term.type("CD\r").ahead({'5'});
  int next = kNoKey;
  int after = -1;
  RunResult r = run([&] {
    set_prefix(console(), state);
    next = console().key_wait();
    after = console().key_poll();
  });
  ASSERT_FALSE(r.script_ended);
  EXPECT_EQ(box_texts(),
            std::vector<std::string>{"Data corruption detected.;Run repair utility - option 1"});
  EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{500, 5}}));
  // "Checking..." stood on the screen while the box was up.
  EXPECT_EQ(term.waits.back().text(17, 20, 11), "Checking...");
  expect_state("CD", "CD00001.txt", 1);
  EXPECT_EQ(read_file(kSettings), kOldSettings);
  // Only the Enter: the key typed ahead is thrown away.
  EXPECT_EQ(next, kEnter);
  EXPECT_EQ(after, kNoKey);
}

TEST_F(BookDialoguesTest, FailedSizeTestStartsOptionOneOnThatBook) {
  write_file("AB00001.txt", empty_book());
  write_file(kSettings, kOldSettings);
  write_file("CD00001.txt", empty_book() + "\r\n");
  // Option 2 on CD, "Ok"; no key for the menu; Enter on option 1's entry,
  // "No" to the integrity test, then option 8.
  term.type("2CD\r").type("\rN").type("8");
  RunResult r = run_main();
  ASSERT_TRUE(r.program_ended) << screen().dump();
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(box_texts(),
            (std::vector<std::string>{"Data corruption detected.;Run repair utility - option 1",
                                      exists_text("CD")}));
  // The first wait after the box is option 1's entry over the new menu:
  // a book current, 1 proposed, CD in the field.
  auto entry = std::find_if(term.waits.begin(), term.waits.end(), [](const Screen& s) {
    return s.text(16, 5, 32) == "Book prefix to create or check: ";
  });
  ASSERT_NE(entry, term.waits.end());
  EXPECT_EQ((entry - 1)->text(16, 5, 13), "Book prefix: ");
  EXPECT_EQ(entry->text(14, 18, 1), "1");
  EXPECT_EQ(entry->text(16, 38, 2), "CD");
  EXPECT_EQ(entry->row_text(11).find("Data invalid"), std::string::npos);
  // CD stayed current for the menu after option 1, but is not remembered.
  EXPECT_EQ(term.waits.back().text(14, 18, 1), "1");
  EXPECT_EQ(read_file(kSettings), kOldSettings);
}

TEST_F(BookDialoguesTest, CheckingStandsOnTheTerminalWhileTheBookIsRead) {
  auto files = std::make_unique<ReadWatchingFiles>(term);
  ReadWatchingFiles& watch = *files;
  set_files(std::move(files));
  with_book_ab();
  write_file("CD00001.txt", empty_book());
  term.type("CD");
  ASSERT_FALSE(option2().script_ended);
  EXPECT_EQ(watch.shown_at_read, "Checking...");
  expect_state("CD", "CD00001.txt", 3);
}

// A sound book, with whatever follows its last record.
class SoundBookTest : public BookDialoguesTest,
                      public ::testing::WithParamInterface<std::string> {};

TEST_P(SoundBookTest, BecomesCurrentAndIsRemembered) {
  with_book_ab();
  write_file("CD00001.txt", empty_book() + GetParam());
  term.type("CD");
  ASSERT_FALSE(option2().script_ended);
  EXPECT_TRUE(box_log.boxes.empty());
  EXPECT_TRUE(term.tones.empty());
  expect_state("CD", "CD00001.txt", 3);
  EXPECT_EQ(read_file(kSettings), "CD\x1A");
}

INSTANTIATE_TEST_SUITE_P(Books, SoundBookTest, ::testing::Values("", " "), [](const auto& info) {
  return info.index == 0 ? "Exact" : "OneBlankMore";
});

TEST_F(BookDialoguesTest, SettingsThatCannotBeWrittenAreNotReported) {
  // A folder where the settings file should go: the write fails unseen.
  ASSERT_EQ(::mkdir(kSettings, 0755), 0);
  write_file("CD00001.txt", empty_book());
  term.type("CD");
  ASSERT_FALSE(option2().script_ended);
  expect_state("CD", "CD00001.txt", 3);
  term.type("EFY\r");
  ASSERT_FALSE(option1().script_ended);
  expect_state("EF", "EF00001.txt", 3);
  EXPECT_EQ(box_texts(), (std::vector<std::string>{confirm_text("EF"), "Book prefix EF created."}));
  EXPECT_TRUE(term.tones.empty());
}

TEST_F(BookDialoguesTest, EscAtTheEntryTestsTheShownBookAgain) {
  state = state_with_book("AB");
  term.type("\x1b");
  ASSERT_FALSE(option2().script_ended);
  EXPECT_EQ(screen().text(16, 5, 16), "Book prefix:  AB");
  EXPECT_EQ(screen().cell(16, 5).colour, kWhiteOnBlue);
  EXPECT_EQ(screen().cell(16, 19).colour, kBrightWhiteOnCyan);
  EXPECT_EQ(screen().cell(16, 20).colour, kBrightWhiteOnCyan);
  expect_state("AB", "AB00001.txt", 3);
  EXPECT_EQ(read_file(kSettings), "AB\x1A");
}

// ---------------------------------------------------------------------------
// Through the menu: what it proposes and shows after each way out of the two
// options, with book AB current and remembered before.

enum class Disk { kSound, kFull, kReadOnly };

struct MenuCase {
  const char* name;
  Disk disk;
  std::string cd_file;  // "book", "folder" or none: what stands as CD00001.txt
  std::string keys;     // from the menu's first field on
  std::string proposed;
  std::string prefix;  // the prefix block's prefix; blank for "Data invalid"
  std::string settings;
};
void PrintTo(const MenuCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuAfterDialogueTest : public BookDialoguesTest,
                              public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuAfterDialogueTest, ProposesTheNextOptionForTheBookLeftCurrent) {
  const MenuCase& c = GetParam();
  if (c.disk == Disk::kFull) set_files(std::make_unique<FullDiskFiles>(1000, true));
  if (c.disk == Disk::kReadOnly) set_files(std::make_unique<ReadOnlyFiles>());
  write_file("AB00001.txt", empty_book());
  write_file(kSettings, kOldSettings);
  if (c.cd_file == "book") write_file("CD00001.txt", empty_book());
  if (c.cd_file == "folder") {
    ASSERT_EQ(::mkdir("CD00001.txt", 0755), 0);
  }
  term.type(c.keys);
  // The script ends at the menu drawn after the option.
  ASSERT_TRUE(run_main().script_ended);
  const Screen& menu = term.waits.back();
  ASSERT_EQ(menu.text(14, 0, 17), "Select function: ");
  EXPECT_EQ(menu.text(14, 18, 1), c.proposed);
  if (c.prefix == "  ") {
    EXPECT_EQ(menu.text(11, 62, 12), "Data invalid");
    EXPECT_EQ(menu.text(10, 63, 15), std::string(15, ' '));
  } else {
    EXPECT_EQ(menu.text(10, 63, 15), "Book prefix: " + c.prefix);
  }
  EXPECT_EQ(read_file(kSettings), c.settings);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MenuAfterDialogueTest,
    ::testing::Values(
        MenuCase{"OneRefused", Disk::kSound, "", "1#1\r", "1", "AB", kOldSettings},
        MenuCase{"OneBookExists", Disk::kSound, "", "1\rN", "1", "AB", kOldSettings},
        MenuCase{"OneNotConfirmed", Disk::kSound, "", "1CDN", "1", "AB", kOldSettings},
        MenuCase{"OneCreated", Disk::kSound, "", "1CDY\r", "3", "CD", "CD\x1A"},
        MenuCase{"OneCannotCreate", Disk::kSound, "folder", "1CDY\r", "2", "  ", kOldSettings},
        MenuCase{"OneWriteFellShort", Disk::kFull, "", "1CDY\r", "2", "  ", kOldSettings},
        MenuCase{"TwoRefused", Disk::kSound, "", "2 \r\r", "2", "  ", kOldSettings},
        MenuCase{"TwoNotFound", Disk::kSound, "", "2CD\r", "2", "  ", kOldSettings},
        MenuCase{"TwoCannotOpen", Disk::kReadOnly, "book", "2CD\r", "2", "  ", kOldSettings},
        MenuCase{"TwoPassed", Disk::kSound, "book", "2CD", "3", "CD", "CD\x1A"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::testing
