// Key reads of the console: type-ahead, poll, wait, the last key, stuffing,
// the any-key wait and the cancel keys.
#include "platform/keys.h"

#include <gtest/gtest.h>

#include "platform/call_chain.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "support/app_test.h"

namespace qv {
namespace {

using testing::AppTest;
using testing::RunResult;

// Feeds the console from a scripted terminal and checks where each key comes from and what the
// last key becomes. The terminal has two scripts: ahead() holds keys that a poll can take at once,
// keys() holds keys that arrive only when the program waits. Keys given to stuff() are read before
// either, and stuffing discards those typed ahead. Console calls mostly go through run(), which
// turns a program end into a RunResult. The script and the last key outlive a run(), so a loop
// over cases must use up its keys before the next case starts.
class KeysTest : public AppTest {};

TEST_F(KeysTest, KeyWaitTakesTheScriptedKeysInOrderAndSetsTheLastKey) {
  term.keys({'a', kUp});
  run([&] {
    EXPECT_EQ(console().key_wait(), 'a');
    EXPECT_EQ(console().last_key(), 'a');
    EXPECT_EQ(console().key_wait(), kUp);
    EXPECT_EQ(console().last_key(), kUp);
  });
}

TEST_F(KeysTest, KeyPollGivesZeroAtOnceAndLeavesTheLastKey) {
  term.keys({'b'});  // typed only when the program waits
  run([&] {
    // A last key set beforehand shows whether the empty poll overwrites it.
    console().set_last_key(kEsc);
    EXPECT_EQ(console().key_poll(), kNoKey);
    EXPECT_EQ(console().last_key(), kEsc);
    EXPECT_EQ(console().key_wait(), 'b');
  });
  // The one wait is the key_wait(); the poll that found nothing did not count as one.
  EXPECT_EQ(term.waits.size(), 1u);
}

TEST_F(KeysTest, KeyPollTakesAKeyTypedAhead) {
  term.ahead({kEsc, 'x'});
  run([&] {
    EXPECT_EQ(console().key_poll(), kEsc);
    EXPECT_EQ(console().last_key(), kEsc);
    EXPECT_EQ(console().key_wait(), 'x');
  });
}

// The terminal's "input may wait" flag is what lets a poll skip the
// terminal: it must be set exactly while a poll would find a key there.
TEST_F(KeysTest, ScriptedTerminalSaysInputWaitsOnlyWhileAPollWouldTakeAKey) {
  EXPECT_FALSE(term.input_may_wait());
  term.keys({'a'});
  EXPECT_FALSE(term.input_may_wait()) << "a key for a wait is not typed ahead";
  run([&] { EXPECT_EQ(console().key_wait(), 'a'); });
  // Only 'b' and 'c' can be polled. The flag drops once 'c' is taken, although 'd' is still in the
  // script for a later wait.
  term.ahead({'b', 'c'}).keys({'d'});
  EXPECT_TRUE(term.input_may_wait());
  run([&] {
    EXPECT_EQ(console().key_poll(), 'b');
    EXPECT_TRUE(term.input_may_wait());
    EXPECT_EQ(console().key_poll(), 'c');
    EXPECT_FALSE(term.input_may_wait());
    EXPECT_EQ(console().key_poll(), kNoKey);
    EXPECT_EQ(console().key_wait(), 'd');
  });
  term.ahead({'e'});
  // 'e' is lost here. The flag speaks for the terminal alone, so it is false even though the next
  // poll still gives the stuffed 's'.
  run([&] { console().stuff({'s'}); });
  EXPECT_FALSE(term.input_may_wait()) << "stuffing drops the keys typed ahead";
  run([&] { EXPECT_EQ(console().key_poll(), 's'); });
}

TEST(KeyPollTest, APollDrawsNothingAndTheNextWaitShowsTheScreen) {
  ScriptTerminal term;
  Files files;
  FixedClock clock{{28, 12, 2016}, 32707};
  FixedHostName host{"FRONTDESK2"};
  RecordingShell shell;
  // A console of its own keeps the draw count to what the calls below cause.
  Console console{term, files, clock, host, shell};
  console.say(3, 0, "changed");
  term.ahead({'k'});
  EXPECT_EQ(console.key_poll(), 'k');
  EXPECT_EQ(console.key_poll(), kNoKey);
  console.stuff({'m'});
  EXPECT_EQ(console.key_poll(), 'm');
  // The three polls met a typed key, no key and a stuffed key, and none of them drew; "changed" is
  // so far only in the screen model.
  EXPECT_EQ(term.draws, 0);
  term.keys({'w'});
  EXPECT_EQ(console.key_wait(), 'w');
  EXPECT_EQ(term.draws, 1);
  ASSERT_EQ(term.waits.size(), 1u);
  EXPECT_EQ(term.waits[0].text(3, 0, 7), "changed");
}

TEST_F(KeysTest, StuffedKeysComeFirstAndReplaceTheTypeAhead) {
  term.keys({'z'});
  run([&] {
    console().stuff({'a', 'b'});
    // The second call replaces the first, so 'a' and 'b' are never read; 'z' comes last because it
    // needs a real wait.
    console().stuff({kEnter, 'c'});
    EXPECT_EQ(console().key_poll(), kEnter);
    EXPECT_EQ(console().key_wait(), 'c');
    EXPECT_EQ(console().key_wait(), 'z');
  });
}

TEST_F(KeysTest, StuffedZeroOnlyClearsAndTheNextReadSetsTheLastKeyToZero) {
  run([&] {
    console().stuff({'a', 'b'});
    // Leaves a single zero in place of 'a' and 'b'. The first poll takes that zero and stores it
    // as the last key; the second finds nothing and leaves 'q'. Both return kNoKey, so only the
    // last key tells them apart.
    console().stuff({kNoKey});
    console().set_last_key('q');
    EXPECT_EQ(console().key_poll(), kNoKey);
    EXPECT_EQ(console().last_key(), kNoKey);
    console().set_last_key('q');
    EXPECT_EQ(console().key_poll(), kNoKey);  // nothing left: 'a' and 'b' are gone
    EXPECT_EQ(console().last_key(), 'q');
  });
}

TEST_F(KeysTest, StuffingDropsKeysTypedAhead) {
  term.ahead({'a', 'b'});
  term.keys({'z'});
  run([&] {
    console().stuff({'c'});
    EXPECT_EQ(console().key_wait(), 'c');
    EXPECT_EQ(console().key_wait(), 'z');
  });
}

TEST_F(KeysTest, StuffedZeroIsNoKeyPressForAKeyWait) {
  term.keys({'k'});
  run([&] {
    // A poll would hand this zero back, but a wait passes over it and goes on to the terminal.
    console().stuff({kNoKey});
    EXPECT_EQ(console().key_wait(), 'k');
  });
}

TEST_F(KeysTest, StuffedEnterEndsAForm) {
  long option = 1;
  run([&] {
    console().stuff({kEnter});
    Form form(console());
    form.number(14, 18, "", option, "9");
    form.read();
  });
  // The stuffed Enter was enough to end the form, so the terminal was never asked for a key.
  EXPECT_TRUE(term.waits.empty());
  EXPECT_EQ(console().last_key(), kEnter);
}

TEST_F(KeysTest, FormsAndBoxesSetTheLastKey) {
  long n = 0;
  // '7' fills the one-digit field and ends the form without Enter, which leaves 'n' for the box,
  // where it picks "No" by its first letter.
  term.keys({'7', 'n'});
  run([&] {
    Form form(console());
    form.number(1, 0, "", n, "9");
    form.read();
    EXPECT_EQ(console().last_key(), '7');
    message_box(console(), "Exit Quorvan?", {"No", "Yes"});
    EXPECT_EQ(console().last_key(), 'n');
  });
}

struct AnyKeyCase {
  int key;
  const char* echo;  // at (6,28)
};

TEST_F(KeysTest, AnyKeyWaitWritesItsLineAndEchoesPrintableKeys) {
  // 32 (space) and 255 are the ends of the echoed range; 31, just below it, and the control and
  // arrow keys leave a blank. The prompt is 28 characters long, so the echo lands in column 28.
  const AnyKeyCase cases[] = {{'x', "x"},    {' ', " "}, {255, "\xFF"}, {0xB1, "\xB1"},
                              {kEnter, " "}, {31, " "},  {kUp, " "},    {kEsc, " "}};
  for (const AnyKeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    // Clearing homes the cursor and wipes the previous echo. The say() then leaves the cursor on
    // row 5, so the prompt, being line output, opens row 6.
    console().screen().clear();
    console().say(5, 0, "above");
    term.keys({c.key});
    run([&] { console().any_key_wait(); });
    EXPECT_EQ(text_at(6, 0, 28), "Press any key to continue...");
    EXPECT_EQ(text_at(6, 28, 1), c.echo);
    EXPECT_EQ(console().last_key(), c.key);
  }
}

TEST_F(KeysTest, AnyKeyWaitEchoGoesWithLineOutput) {
  console().set_screen_echo(false);
  term.keys({'x'});
  run([&] { console().any_key_wait(); });
  EXPECT_FALSE(was_shown("Press any key"));
  EXPECT_EQ(term.waits.size(), 1u);
}

// ---- the cancel keys end the program at any key read ----

void inner_routine(Console& console, int how) {
  QV_ROUTINE("INNER");
  long n = 0;
  Form form(console);
  // The numbers are those in the `how` column of the cases in
  // CancelKeysEndTheProgramWithTheCallChain; keep the two in step.
  switch (how) {
    case 0: console.key_wait(); break;
    case 1: console.key_poll(); break;
    case 2: console.key_peek_wait(); break;
    case 3:
      form.number(1, 0, "", n, "99");
      form.read();
      break;
    case 4: message_box(console, "Box"); break;
    case 5: console.any_key_wait(); break;
  }
}

void outer_routine(Console& console, int how) {
  // Gives the chain a second frame, so that its order can be checked.
  QV_ROUTINE("OUTER");
  inner_routine(console, how);
}

TEST_F(KeysTest, CancelKeysEndTheProgramWithTheCallChain) {
  struct Case {
    const char* read;
    int how;
    int key;
    // Forms and boxes put a frame of their own in front of INNER; the plain key reads do not.
    const char* innermost;
  };
  const Case cases[] = {
      {"key wait", 0, kAltC, "INNER("},    {"key wait", 0, kCtrlBreak, "INNER("},
      {"key poll", 1, kAltC, "INNER("},    {"peek", 2, kCtrlBreak, "INNER("},
      {"form", 3, kAltC, "READFORM("},     {"message box", 4, kCtrlBreak, "MESSAGEBOX("},
      {"any-key wait", 5, kAltC, "INNER("}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    // Typed ahead, because the poll case would not see a key that waits in keys().
    term.ahead({c.key});
    term.keys({'x'});  // never reached
    RunResult r = run([&] { outer_routine(console(), c.how); });
    ASSERT_TRUE(r.program_ended);
    EXPECT_EQ(r.exit_code, 1);
    const std::string& t = r.error_text;
    EXPECT_EQ(t.rfind("Cancelled at: ", 0), 0u) << t;
    // The prefix is 14 characters long, so the innermost name must start at position 14, with
    // nothing in between.
    EXPECT_EQ(t.find(c.innermost), std::string("Cancelled at: ").size()) << t;
    const std::size_t inner = t.find("INNER(");
    const std::size_t outer = t.find("OUTER(");
    // Both must be found before they are compared: a missing OUTER would be npos, the largest
    // value, and would pass the less-than check.
    ASSERT_NE(inner, std::string::npos) << t;
    ASSERT_NE(outer, std::string::npos) << t;
    EXPECT_LT(inner, outer) << "innermost first: " << t;
    EXPECT_TRUE(CallChain::frames().empty()) << "the chain unwinds with the end";
    // Leave the 'x' for nothing: start the next case with an empty script.
    run([&] { console().key_wait(); });
  }
}

TEST_F(KeysTest, CancelKeyIsNotTheLastKeyAndNotReturned) {
  term.keys({'a', kCtrlBreak});
  int got = 0;
  RunResult r = run([&] {
    got = console().key_wait();
    // The cancel key leaves the lambda from inside this call, so the last key stays at the 'a' of
    // the wait before.
    console().key_wait();
  });
  EXPECT_TRUE(r.program_ended);
  EXPECT_EQ(got, 'a');
  EXPECT_EQ(console().last_key(), 'a');
}

}  // namespace
}  // namespace qv
