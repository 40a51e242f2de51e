/*
 * Drives examine_record with scripted keys and checks the screens, boxes and tones it leaves
 * behind. A fixture writes a book with two captured dockets, feeds the keys, and keeps the result
 * of the run for the checks that follow. The option loops: it asks for a docket number, shows the
 * docket in a box and asks again until an empty or negative entry, zero or Esc ends it. Other
 * tests cover a missing book file and a run state without a book.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "bookfile/book_file.h"
#include "console/menu.h"
#include "platform/keys.h"
#include "support/app_test.h"

namespace qv::testing {
namespace {

class ExamineRecordTest : public AppTest {
 protected:
  void SetUp() override {
    state = state_with_book();
    std::string book = empty_book();
    // The last four digits come back as the amount in the expected box: 1255 is shown as 125.50,
    // and the 0000 of docket 12 as 0.00.
    set_record(book, 7, "03221255");
    set_record(book, 12, "36950000");
    write_file(state.book_file, book);
    state.nMenuOption = 4;
  }
  void examine(const std::vector<int>& keys) {
    for (int key : keys) term.keys({key});
    last_ = run([&] { examine_record(console(), state); });
  }
  // The option returned with every key taken, none missing.
  bool finished() const {
    // script_ended means the option wanted more keys than were given, and script_done() means no
    // key was left over. Together they pin the exact number of keys an entry consumes.
    return !last_.script_ended && !last_.program_ended && term.script_done();
  }
  RunState state;
  RunResult last_;
};

std::vector<int> typed(std::string_view text) {
  std::vector<int> keys;
  // Going through unsigned char keeps bytes above 127 from turning into negative key codes where
  // char is signed.
  for (unsigned char c : text) keys.push_back(c);
  return keys;
}

TEST_F(ExamineRecordTest, DecisionOnTheNumberEntered) {
  struct Case {
    const char* name;
    std::vector<int> keys;           // the Ok of each box is one Enter
    std::vector<std::string> boxes;  // the boxes shown, in order
    std::vector<ToneRecord> tones;
    int entries;  // how often the number was asked for
  };
  const std::string seven = "Prefix: AB, Record 7;AB00007       1 FEB   R  125.50    LAU";
  // A sixth character completes the entry without Enter, so "-99999" and "000000" carry no "\r",
  // while "-1" and "32001" need one. Numbers above 32000 are refused without box or tone.
  const Case cases[] = {
      {"Enter on the untouched field", typed("\r"), {}, {}, 1},
      {"Esc", typed("12\x1b"), {}, {}, 1},
      {"-1", typed("-1\r"), {}, {}, 1},
      {"-99999 ends after the sixth character", typed("-99999"), {}, {}, 1},
      {"six zeros", typed("000000"), {}, {}, 1},
      {"32001 asks again",
       typed("32001\r"
             "\r"),
       {},
       {},
       2},
      {"999999 asks again after the sixth digit",
       typed("999999"
             "\r"),
       {},
       {},
       2},
      {"000007 looks up docket 7",
       typed("000007"
             "\r"
             "\r"),
       {seven},
       {},
       2},
      {"a captured docket",
       typed("7\r"
             "\r"
             "\r"),
       {seven},
       {},
       2},
      {"a docket never captured",
       typed("8\r"
             "\r"
             "\r"),
       {"Record:    8 - not captured."},
       {{1000, 5}},
       2},
      {"docket 32000",
       typed("32000\r"
             "\r"
             "\r"),
       {"Record:32000 - not captured."},
       {{1000, 5}},
       2},
      {"one after another",
       typed("12\r"
             "\r"
             "+7\r"
             "\r"
             "\r"),
       {"Prefix: AB, Record 12;AB00012      28 DEC   R    0.00    SPE", seven},
       {},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the logs are emptied and the option number is set back to 4;
    // the run before left it at 0.
    term.waits.clear();
    term.tones.clear();
    box_log.boxes.clear();
    state.nMenuOption = 4;
    examine(c.keys);
    EXPECT_TRUE(finished());
    EXPECT_EQ(state.nMenuOption, 0);
    std::vector<std::string> boxes;
    for (const auto& box : box_log.boxes) {
      boxes.push_back(box.text);
      EXPECT_TRUE(box.buttons.empty() || box.buttons == std::vector<std::string>{"Ok"});
    }
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(term.tones, c.tones);
    int entries = 0;
    // A wait counts as an entry only while the field still shows its starting 0, so waits after
    // typed digits are not counted.
    for (const Screen& s : term.waits)
      if (s.text(16, 5, 15) == "Docket number: " && s.cell(16, 21).colour == kYellowOnRed &&
          s.text(16, 21, 6) == "     0")
        ++entries;
    EXPECT_EQ(entries, c.entries) << "the field shows 0 at every entry";
  }
}

TEST_F(ExamineRecordTest, RunsOverTheMenuScreen) {
  console().say(2, 10, "the menu screen");
  console().say(16, 40, "beside the entry");
  examine(
      typed("7\r"
            "\r"
            "\r"));
  EXPECT_TRUE(finished());
  ASSERT_GE(term.waits.size(), 2u);
  const Screen& at_entry = term.waits[0];
  EXPECT_EQ(at_entry.text(2, 10, 15), "the menu screen");
  EXPECT_EQ(at_entry.text(16, 40, 16), "beside the entry");
  // The six-place field covers columns 21 to 26, which puts its 0 in the last of the 27 columns
  // compared.
  EXPECT_EQ(at_entry.text(16, 0, 27), "     Docket number:       0");
  // The box has gone again at the next entry.
  EXPECT_EQ(term.waits[2].text(2, 10, 15), "the menu screen");
  EXPECT_EQ(text_at(2, 10, 15), "the menu screen");
}

// With the file gone, the lookup shows dashes for month and type instead of "not captured", sounds
// no tone, and must not create the file.
TEST_F(ExamineRecordTest, RecordsThatCannotBeReadWholeAreShownAsTheirLine) {
  ::unlink(state.book_file.c_str());
  examine(
      typed("5\r"
            "\r"
            "32000\r"
            "\r"
            "\r"));
  EXPECT_TRUE(finished());
  ASSERT_EQ(box_log.boxes.size(), 2u);
  EXPECT_EQ(box_log.boxes[0].text, "Prefix: AB, Record 5;AB00005      31 --   R    0.00    ---");
  EXPECT_EQ(box_log.boxes[1].text,
            "Prefix: AB, Record 32000;AB32000      31 --   R    0.00    ---");
  EXPECT_TRUE(term.tones.empty());
  EXPECT_FALSE(file_exists(state.book_file));
}

TEST_F(ExamineRecordTest, NoBook) {
  state = RunState{};
  state.nMenuOption = 4;
  console().say(2, 10, "the menu screen");
  examine(typed("\r"));
  EXPECT_TRUE(finished());
  // Without a book the option leaves 2 here, not the 0 of a normal return.
  EXPECT_EQ(state.nMenuOption, 2);
  EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{600, 5}}));
  ASSERT_EQ(box_log.boxes.size(), 1u);
  EXPECT_EQ(box_log.boxes[0].text, "Data invalid.");
  ASSERT_FALSE(term.waits.empty());
  EXPECT_EQ(term.waits[0].text(2, 10, 15), "the menu screen");
}

}  // namespace
}  // namespace qv::testing
