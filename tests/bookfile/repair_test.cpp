/*
 * Runs REPAIR on the book file AB00001.txt and checks what it shows, sounds and leaves on disk. A
 * test writes a damaged book, scripts the keys that will answer the boxes, calls repair() and then
 * reads the box log, the tones, the screen and the files. The keys must be queued before repair(),
 * because nothing can be typed while it runs. Box log, tones and files live as long as the
 * fixture, so tests that loop over cases clear or rewrite what the next case will look at.
 */
#include "bookfile/repair.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "bookfile/book_file.h"
#include "bookfile/book_size.h"
#include "bookfile/faulty_files.h"
#include "bookfile/repair_fixture.h"

namespace qv {
namespace {

// The tones of one bad-digit alert. The tests expect them once for each such alert and expect
// silence at line-end alerts and the summary.
const std::vector<ToneRecord> kBadDigitTones = {{700, 3}, {500, 3}, {300, 5}};

using testing::difference;
using testing::sound_book;
using testing::Splice;
using testing::spliced;
using testing::summary;
using RepairTest = testing::RepairFixture;

// When no fault is counted no copy is written, so the text left under the copy's name must
// survive. The second round shows that blanks after the last record do not count as a fault,
// unlike the CR LF in TextAfterTheLastRecord.
TEST_F(RepairTest, BookInOrder) {
  for (const std::string tail : {"", "   "}) {
    box_log.boxes.clear();
    console().screen().clear();
    console().set_colour(kBrightWhiteOnBlue);
    write_file("AB00001.txt", sound_book() + tail);
    write_file("AB00002.txt", "an earlier copy");
    term.type("\r");
    auto result = repair();
    // script_ended is set when a box wants a key and the script has run out; false here means that
    // no more boxes came than the one Enter can close.
    EXPECT_FALSE(result.script_ended);
    EXPECT_EQ(text_at(20, 0, 21), "Checking AB00001.txt ");
    // The frame spans columns 21 to 34 in rows 19 to 21, drawn with the double-line characters of
    // code page 437; that leaves columns 22 to 33 for twelve dots.
    EXPECT_EQ(text_at(19, 21, 14), "\xC9" + std::string(12, '\xCD') + "\xBB");
    EXPECT_EQ(text_at(20, 21, 14), "\xBA" + std::string(12, '.') + "\xBA");
    EXPECT_EQ(text_at(21, 21, 14), "\xC8" + std::string(12, '\xCD') + "\xBC");
    // Text, frame and dots in the colour that the caller set.
    for (int col : {0, 20, 21, 22, 33, 34})
      EXPECT_EQ(screen().cell(20, col).colour, kBrightWhiteOnBlue) << col;
    // A place in the frame's top edge, since the loop above looks along the middle row only.
    EXPECT_EQ(screen().cell(19, 27).colour, kBrightWhiteOnBlue);
    EXPECT_EQ(box_heads(), std::vector<std::string>{"No errors detected."});
    EXPECT_TRUE(term.tones.empty());
    EXPECT_EQ(difference(read_file("AB00001.txt"), sound_book() + tail), "");
    EXPECT_EQ(read_file("AB00002.txt"), "an earlier copy");
  }
}

// One damaged book with the outcome it must have. Both splice lists start from sound_book():
// `faults` makes the input and `copy` the expected result, so an empty `copy` means that the
// repair must give back the sound book exactly.
struct FaultCase {
  const char* name;
  std::vector<Splice> faults;
  std::vector<Splice>
      copy;  // the copy's records, from sound_book(); more than 8 characters: spliced
  // The two counts differ in kind. A record adds one to `detected` for its bad digits, however
  // many, and one for its line end; `repaired` counts the single edits, and junk deleted before a
  // record counts there alone.
  long detected, repaired;
  std::vector<std::string> alerts;  // first lines, in order, before the summary
  // Kept apart from `alerts` because the line-end alerts listed there make no sound.
  int bad_digit_alerts;
};

TEST_F(RepairTest, RecordFaults) {
  // Record numbers are set right in five columns: 4 gets four blanks before it, 31999 none.
  const std::string bad4 = "Docket number:    4 was corrupted.";
  const std::string line4 = "Corruption repaired in record     4";
  // How "1234567X" comes to 2 and 3: no digit follows the X, so a "1" is put in before it (first
  // repair). The X now stands where the CR belongs, so a line end goes in at the ninth place
  // (second fault, second repair). The X is then junk before record 5 and is deleted (third
  // repair). The line-end alert is left out because the record has already had its bad-digit
  // alert. A missing LF takes two repairs likewise: the old CR is left over as junk before the
  // next record.
  const FaultCase cases[] = {
      {"letter in position 4", {{4, "123X5678\r\n"}}, {{4, "12315678\r\n"}}, 1, 1, {bad4}, 1},
      {"one letter too many", {{4, "123X45678\r\n"}}, {{4, "12345678\r\n"}}, 1, 1, {bad4}, 1},
      {"two letters too many", {{4, "1X23Y45678\r\n"}}, {{4, "12345678\r\n"}}, 1, 2, {bad4}, 1},
      {"letter in position 1", {{4, "X2345678\r\n"}}, {{4, "23456781\r\n"}}, 1, 2, {bad4}, 1},
      {"letter in position 8", {{4, "1234567X\r\n"}}, {{4, "12345671\r\n"}}, 2, 3, {bad4}, 1},
      {"seven digits", {{4, "1234567\r\n"}}, {{4, "12345671\r\n"}}, 1, 1, {bad4}, 1},
      // The first record's insertion must not lose sight of where the book
      // ends: the letter behind the last record still counts.
      {"seven digits in record 1, a letter after the last record",
       {{1, "1234567\r\n"}, {32000, "00032000\r\nX"}},
       {{1, "12345671\r\n"}},
       1,
       2,
       {"Docket number:    1 was corrupted."},
       1},
      {"missing line end", {{4, "00000004"}}, {}, 1, 1, {line4}, 0},
      {"missing LF", {{4, "00000004\r"}}, {}, 1, 2, {line4}, 0},
      {"missing CR", {{4, "00000004\n"}}, {}, 1, 2, {line4}, 0},
      {"bad digit and missing line end", {{4, "123X5678"}}, {{4, "12315678\r\n"}}, 2, 2, {bad4}, 1},
      // Leading junk alone is mended quietly, but the copy is still offered.
      {"empty line", {{4, "00000004\r\n\r\n"}}, {}, 0, 1, {}, 0},
      {"junk and a missing line end",
       {{5, "ab00000005\r\n"}, {10, "00000010"}},
       {},
       1,
       2,
       {"Corruption repaired in record    10"},
       0},
      // A zero byte is a bad digit like any other, and the dockets behind
      // it stay.
      {"zero byte",
       {{31999, std::string("000\0"
                            "1999\r\n",
                            10)}},
       {{31999, "00011999\r\n"}},
       1,
       1,
       {"Docket number:31999 was corrupted."},
       1},
      // The character that moves up after a deletion is looked at too.
      {"two letters side by side", {{4, "1XY456789\r\n"}}, {{4, "11456789\r\n"}}, 1, 2, {bad4}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box_log.boxes.clear();
    console().screen().clear();
    term.tones.clear();
    write_file("AB00001.txt", spliced(sound_book(), c.faults));
    // Longer than the new copy, so that bytes left over from the old file would show as a wrong
    // size below.
    write_file("AB00002.txt", "an earlier, longer copy" + sound_book());
    // One Enter closes each alert, and at a line-end alert it means "Continue". "N" then leaves
    // the copy under its own name, where it can be read.
    term.type(std::string(c.alerts.size(), '\r') + "N");
    auto result = repair();
    EXPECT_FALSE(result.script_ended);
    EXPECT_EQ(text_at(20, 22, 12), std::string(12, '.')) << "the dots go on after each box";
    std::vector<std::string> heads = c.alerts;
    // box_heads() stops at the first semicolon, and the summary's first line is 16 characters
    // long: a six-column number and " detected.".
    heads.push_back(summary(c.detected, c.repaired).substr(0, 16));
    EXPECT_EQ(box_heads(), heads);
    ASSERT_FALSE(box_log.boxes.empty());
    EXPECT_EQ(box_log.boxes.back().text, summary(c.detected, c.repaired));
    std::vector<ToneRecord> tones;
    for (int k = 0; k < c.bad_digit_alerts; ++k)
      tones.insert(tones.end(), kBadDigitTones.begin(), kBadDigitTones.end());
    EXPECT_EQ(term.tones, tones);
    EXPECT_EQ(difference(read_file("AB00002.txt"), spliced(sound_book(), c.copy)), "");
    EXPECT_EQ(difference(read_file("AB00001.txt"), spliced(sound_book(), c.faults)), "")
        << "the book is never written";
  }
}

TEST_F(RepairTest, AlertTexts) {
  // The two faults stand in different records because a record with bad digits gets no line-end
  // alert of its own.
  write_file("AB00001.txt", spliced(sound_book(), {{4, "123X5678\r\n"}, {7, "00000007"}}));
  term.type("\r\r\r");
  repair();
  ASSERT_EQ(box_log.boxes.size(), 3u);
  EXPECT_EQ(box_log.boxes[0].text,
            "Docket number:    4 was corrupted.;The record has been normalized but the;"
            "data may be incorrect.  Please check it.");
  EXPECT_EQ(box_log.boxes[0].buttons, std::vector<std::string>{"Ok"});
  EXPECT_EQ(box_log.boxes[1].text,
            "Corruption repaired in record     7;You may continue, run without reporting;"
            "repairs, or abort the process.");
  EXPECT_EQ(box_log.boxes[1].buttons,
            (std::vector<std::string>{"Continue", "Run non-stop", "Abort"}));
  EXPECT_EQ(box_log.boxes[2].buttons, (std::vector<std::string>{"Yes", "No"}));
}

TEST_F(RepairTest, TextAfterTheLastRecord) {
  // Left out of the copy and counted, so that the book gets its copy.
  write_file("AB00001.txt", sound_book() + "\r\n");
  // A single key is enough: the stray CR LF raises no alert, and the summary is the first box.
  term.type("N");
  repair();
  EXPECT_EQ(box_heads(), std::vector<std::string>{"     0 detected."});
  EXPECT_EQ(difference(read_file("AB00002.txt"), sound_book()), "");
}

// Records that the file lacks are made of a fill of digits without line ends, so each counts as
// one line-end fault with one repair. 10000 bytes hold 1000 records, which makes 1001 the first to
// alert and leaves 31000 faults.
TEST_F(RepairTest, EmptyAndShortBooksRunNonStop) {
  struct Case {
    std::string book;
    const char* first_alert;
    long faults;
  };
  const Case cases[] = {
      {"", "Corruption repaired in record     1", 32000},
      {sound_book().substr(0, 10000), "Corruption repaired in record  1001", 31000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first_alert);
    box_log.boxes.clear();
    write_file("AB00001.txt", c.book);
    // "R" at the first alert silences the thousands that would follow; "N" answers the summary.
    term.type("RN");
    auto result = repair();
    EXPECT_FALSE(result.script_ended);
    EXPECT_EQ(box_heads(),
              (std::vector<std::string>{c.first_alert, summary(c.faults, c.faults).substr(0, 16)}));
    EXPECT_EQ(box_log.boxes.back().text, summary(c.faults, c.faults));
    // Cutting the empty book at the old book's size works because both sizes used here are whole
    // multiples of ten, so the join falls between two records.
    std::string expected = c.book + empty_book().substr(c.book.size());
    EXPECT_EQ(difference(read_file("AB00002.txt"), expected), "");
  }
}

// Record 5 has the same fault as record 3 but shows no box after "R"; it is still mended and
// counted, which is why the summary says 3 and 3.
TEST_F(RepairTest, NonStopStillShowsBadDigits) {
  write_file("AB00001.txt",
             spliced(sound_book(), {{3, "00000003"}, {5, "00000005"}, {9, "0000X009\r\n"}}));
  term.type("R\rN");
  repair();
  EXPECT_EQ(box_heads(), (std::vector<std::string>{"Corruption repaired in record     3",
                                                   "Docket number:    9 was corrupted.",
                                                   summary(3, 3).substr(0, 16)}));
  EXPECT_EQ(term.tones, kBadDigitTones);
}

TEST_F(RepairTest, AbortWritesTheRecordsAsTheyStand) {
  std::string book = spliced(sound_book(), {{10, "00000010"}, {20, "0000020\r\n"}});
  write_file("AB00001.txt", book);
  // "A" stops the scan after record 10 has been mended, and Enter closes a summary that has just
  // "Ok".
  term.type("A\r");
  auto result = repair();
  EXPECT_FALSE(result.script_ended);
  EXPECT_EQ(box_heads(), (std::vector<std::string>{"Corruption repaired in record    10",
                                                   summary(1, 1).substr(0, 16)}));
  // Record 20 was not reached: such a copy may not replace the book.
  EXPECT_EQ(box_log.boxes.back().text, summary(1, 1, testing::kStillFaulty));
  EXPECT_EQ(box_log.boxes.back().buttons, std::vector<std::string>{"Ok"});
  EXPECT_EQ(difference(read_file("AB00001.txt"), book), "");
  // Record 10 gets its line end, record 20 keeps its seven digits and all
  // after it stands one character early; the fill makes up the end.
  std::string expected = spliced(sound_book(), {{20, "0000020\r\n"}}) + "00000";
  // The damaged book is three bytes short: two in record 10, one in record 20. The line end put in
  // gives two back, 319999 in all, so one "0" of the fill completes the 320000; the cut drops the
  // other four.
  EXPECT_EQ(difference(read_file("AB00002.txt"), expected.substr(0, 320000)), "");
}

// Unlike "Abort", which still writes a copy and shows the summary, Esc at a poll ends the run with
// no box and no copy. It must be taken before record 1's line-end alert, which an empty book would
// otherwise raise.
TEST_F(RepairTest, EscAtAKeyPollEndsTheScan) {
  write_file("AB00001.txt", "");
  // Letters where the dots will go, to show that drawing the frame leaves its inside alone.
  console().say(20, 22, "abcdefghijkl");
  // Keys given to ahead() are already waiting when the scan polls the keyboard; those given to
  // type() or keys() are for the boxes.
  term.ahead({kEsc});
  auto result = repair();
  EXPECT_FALSE(result.script_ended);
  EXPECT_EQ(text_at(20, 21, 14),
            "\xBA"
            "abcdefghijkl"
            "\xBA")
      << "the frame's inside is not cleared";
  EXPECT_TRUE(box_log.boxes.empty());
  EXPECT_FALSE(file_exists("AB00002.txt"));
  EXPECT_EQ(read_file("AB00001.txt"), "");
}

TEST_F(RepairTest, EscAtALaterKeyPollStopsBeforeTheNextBox) {
  // Records are mended ahead of their polls, but the poll of record 2600
  // still comes after the dot of record 2500 and before the alert of
  // record 3000, which never shows.
  write_file("AB00001.txt", spliced(sound_book(), {{3000, "123X5678\r\n"}}));
  // Each record's poll takes one key, so 2599 keys that mean nothing carry the scan to record
  // 2600, whose poll finds the Esc.
  std::vector<int> keys(2599, 'x');
  keys.push_back(kEsc);
  for (int key : keys) term.ahead({key});
  auto result = repair();
  EXPECT_FALSE(result.script_ended);
  // One dot and a blank after it: the scan got past record 2500 but not to the next dot.
  EXPECT_EQ(text_at(20, 22, 2), ". ");
  EXPECT_TRUE(box_log.boxes.empty());
  EXPECT_TRUE(term.tones.empty());
  EXPECT_FALSE(file_exists("AB00002.txt"));
}

TEST_F(RepairTest, OtherKeysAtAKeyPollAreDropped) {
  // Typed during the scan, "A" must not answer the alert to come:
  // the polls of records 1 and 2 take them, one each.
  write_file("AB00001.txt", spliced(sound_book(), {{2, "00000002"}}));
  term.ahead({'A', 'A'}).type("\rN");
  auto result = repair();
  EXPECT_FALSE(result.script_ended);
  ASSERT_EQ(box_log.boxes.size(), 2u);
  // The results number the buttons from the left: 1 is "Continue" here, and 2 below is "No". A
  // leftover "A" would have chosen "Abort".
  EXPECT_EQ(box_log.boxes[0].result, 1);
  EXPECT_EQ(box_log.boxes[1].result, 2);
  EXPECT_TRUE(file_exists("AB00002.txt"));
}

TEST_F(RepairTest, EscInABadDigitAlertClosesItOnly) {
  write_file("AB00001.txt", spliced(sound_book(), {{4, "123X5678\r\n"}, {6, "123X5678\r\n"}}));
  // The order of the two calls matters. The first Esc waits for record 4's alert and closes it;
  // the second then lies ready for a later poll, which ends the scan before record 6 can alert.
  term.keys({kEsc}).ahead({kEsc});
  auto result = repair();
  EXPECT_FALSE(result.script_ended);
  EXPECT_EQ(box_heads(), std::vector<std::string>{"Docket number:    4 was corrupted."});
  EXPECT_FALSE(file_exists("AB00002.txt"));
}

TEST_F(RepairTest, EscInTheLineEndAlertGoesOn) {
  write_file("AB00001.txt", spliced(sound_book(), {{4, "00000004"}, {6, "00000006"}}));
  // One Esc for each alert and one for the summary. That record 6 alerts too shows that Esc acts
  // as "Continue", neither as "Run non-stop" nor as "Abort".
  term.keys({kEsc, kEsc, kEsc});
  repair();
  EXPECT_EQ(box_heads(), (std::vector<std::string>{"Corruption repaired in record     4",
                                                   "Corruption repaired in record     6",
                                                   summary(2, 2).substr(0, 16)}));
  EXPECT_EQ(difference(read_file("AB00002.txt"), sound_book()), "")
      << "Esc at the summary leaves the copy";
  EXPECT_EQ(difference(read_file("AB00001.txt"),
                       spliced(sound_book(), {{4, "00000004"}, {6, "00000006"}})),
            "");
}

TEST_F(RepairTest, YesPutsTheCopyInPlace) {
  const std::string book = spliced(sound_book(), {{4, "00000004"}});
  write_file("AB00001.txt", book);
  // Enter for the alert, "Y" for the summary, Enter for the closing message.
  term.type("\rY\r");
  repair();
  EXPECT_EQ(box_heads().back(), "Repair complete.  Old file saved as AB32707.txt");
  EXPECT_EQ(difference(read_file("AB32707.txt"), book), "");
  EXPECT_EQ(difference(read_file("AB00001.txt"), sound_book()), "");
  EXPECT_FALSE(file_exists("AB00002.txt"));
  Files files;
  EXPECT_TRUE(TESTSIZE(files, "AB00001.txt"));
}

// Renames that cannot be made: nothing is replaced, and every file keeps
// its name and its bytes.
TEST_F(RepairTest, FirstRenameFails) {
  const std::string book = spliced(sound_book(), {{4, "00000004"}});
  struct Case {
    const char* name;
    // The clock's seconds become the number in the backup's name: 32707 gives AB32707.txt, while 1
    // and 2 give names that the book and its copy already hold.
    long seconds;
    const char* other_file;  // already there under the backup name
  };
  const Case cases[] = {{"backup name taken", 32707, "AB32707.txt"},
                        {"stamp gives the book's own name", 1, nullptr},
                        {"stamp gives the copy's name", 2, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box_log.boxes.clear();
    term.tones.clear();
    clock.set({28, 12, 2016}, c.seconds);
    write_file("AB00001.txt", book);
    // This file stays on disk for the later cases, whose stamps lead to other names.
    if (c.other_file) write_file(c.other_file, "other");
    term.type("\rY\r");
    repair();
    EXPECT_EQ(box_heads().back(), "ERROR: Could not rename AB00001.txt");
    EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{600, 5}}));
    EXPECT_EQ(difference(read_file("AB00001.txt"), book), "");
    // The finished copy is kept under its own name when the book cannot be moved aside.
    EXPECT_EQ(difference(read_file("AB00002.txt"), sound_book()), "");
    if (c.other_file) {
      EXPECT_EQ(read_file(c.other_file), "other");
    }
  }
}

// Refuses to move the copy and passes other renames on, so that the book can still be moved to its
// backup name and back again.
class CopyStaysFiles : public Files {
 public:
  bool rename(std::string_view from, std::string_view to) override {
    if (from == "AB00002.txt") return false;
    return Files::rename(from, to);
  }
};

TEST_F(RepairTest, SecondRenameFailsAndTheBookIsPutBack) {
  set_files(std::make_unique<CopyStaysFiles>());
  const std::string book = spliced(sound_book(), {{4, "00000004"}});
  write_file("AB00001.txt", book);
  term.type("\rY\r");
  repair();
  EXPECT_EQ(box_heads().back(), "ERROR: Could not rename AB00002.txt");
  EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{600, 5}}));
  EXPECT_EQ(difference(read_file("AB00001.txt"), book), "");
  EXPECT_EQ(difference(read_file("AB00002.txt"), sound_book()), "");
  // The backup name is free again, which shows that the old book was moved back and not copied.
  EXPECT_FALSE(file_exists("AB32707.txt"));
}

TEST_F(RepairTest, ShortWriteOfTheCopy) {
  // Stands in for a disk that takes 1000 bytes of the copy and no more.
  set_files(std::make_unique<testing::ShortWriteFiles>(1000));
  const std::string book = spliced(sound_book(), {{4, "00000004"}});
  write_file("AB00001.txt", book);
  // Enter for the line-end alert, for the error and for the summary, which still appears after a
  // short write.
  term.type("\r\r\r");
  auto result = repair();
  EXPECT_FALSE(result.script_ended);
  EXPECT_EQ(box_heads(), (std::vector<std::string>{"Corruption repaired in record     4",
                                                   "ERROR:       1000 bytes written.",
                                                   summary(1, 1).substr(0, 16)}));
  EXPECT_EQ(box_log.boxes[1].text, "ERROR:       1000 bytes written.;(Faulty file: AB00002.txt)");
  // No "Yes": a short copy never takes the book's place.
  EXPECT_EQ(box_log.boxes[2].text, summary(1, 1, testing::kIncomplete));
  EXPECT_EQ(box_log.boxes[2].buttons, std::vector<std::string>{"Ok"});
  EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{600, 10}}));
  EXPECT_EQ(difference(read_file("AB00002.txt"), sound_book().substr(0, 1000)), "");
  EXPECT_EQ(difference(read_file("AB00001.txt"), book), "");
}

TEST_F(RepairTest, CopyThatCannotBeCreated) {
  // A folder under the copy's name, or a link planted there: the link's
  // target must not be emptied or written.
  ::mkdir("elsewhere", 0777);
  struct Case {
    const char* name;
    // Puts the obstacle under the copy's name; it runs anew for each case, after the last one has
    // been removed.
    std::function<void()> lay_out;
  } cases[] = {
      {"a folder", [] { ASSERT_EQ(::mkdir("AB00002.txt", 0777), 0); }},
      {"a link to a file",
       [this] {
         write_file("elsewhere/kept", "kept");
         ASSERT_EQ(::symlink("elsewhere/kept", "AB00002.txt"), 0);
       }},
      {"a dangling link", [] { ASSERT_EQ(::symlink("elsewhere/new", "AB00002.txt"), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes a link itself and not its target, and a folder if it is empty, so one call clears up
    // after each kind of case.
    std::filesystem::remove("AB00002.txt");
    std::filesystem::remove("elsewhere/kept");
    box_log.boxes.clear();
    term.tones.clear();
    c.lay_out();
    write_file("AB00001.txt", spliced(sound_book(), {{4, "00000004"}}));
    // Two keys, as no summary follows: without a copy there is nothing to offer.
    term.type("\r\r");
    auto result = repair();
    EXPECT_FALSE(result.script_ended);
    EXPECT_EQ(box_heads(), (std::vector<std::string>{"Corruption repaired in record     4",
                                                     "ERROR: Could not create AB00002.txt"}));
    EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{600, 5}}));
    // Only the link to a file has this target; the other two cases skip the check.
    if (file_exists("elsewhere/kept")) {
      EXPECT_EQ(read_file("elsewhere/kept"), "kept");
    }
    // Opening the dangling link for writing in the plain way would have created this file.
    EXPECT_FALSE(file_exists("elsewhere/new"));
  }
}

TEST_F(RepairTest, JunkBeyondWhatTheScanDeletes) {
  // Each record loses 10000 characters of junk and still starts with one;
  // the book is used up in record 4, and the records after it are made of
  // the fill: empty records with their line ends put in. The copy is whole
  // but its first records are not, so it is not offered.
  const std::string book(40000, 'X');
  // Each of the first three records uses up 10007 letters: 10000 deleted, one kept at the front
  // and six turned into "1", with a seventh "1" put in at the eighth place. After 30021 letters
  // 9979 are left, fewer than the 10000 that record 4 may delete, so its digits come from the
  // fill.
  write_file("AB00001.txt", book);
  // Three bad-digit alerts, "R" at record 4 so that the records after it stay quiet, and Enter for
  // a summary without "Yes".
  term.type("\r\r\rR\r");
  auto result = repair();
  EXPECT_FALSE(result.script_ended);
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(box_heads(),
            (std::vector<std::string>{"Docket number:    1 was corrupted.",
                                      "Docket number:    2 was corrupted.",
                                      "Docket number:    3 was corrupted.",
                                      "Corruption repaired in record     4", " 32003 detected."}));
  // Records 1 to 3: junk, seven bad digits and the line end, two faults
  // each; record 4: junk and the line end; the rest: the line end.
  EXPECT_EQ(box_log.boxes.back().text,
            summary(3 * 2 + 1 + 31996, 3 * 9 + 2 + 31996, testing::kStillFaulty));
  std::string copy = read_file("AB00002.txt");
  ASSERT_EQ(copy.size(), 320000u);
  // The "X" stays because the digits are checked from the second place on; the first is left to
  // the deletion of junk, which has reached its limit.
  EXPECT_EQ(copy.substr(0, 10), "X1111111\r\n");
  EXPECT_EQ(difference(copy.substr(30), empty_book().substr(30)), "");
  EXPECT_EQ(read_file("AB00001.txt"), book);
}

}  // namespace
}  // namespace qv
