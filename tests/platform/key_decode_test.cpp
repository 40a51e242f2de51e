/*
 * Checks how terminal bytes, each with its arrival time, are turned into the program's key codes.
 * The tests build byte lists by hand or with burst(), and keys_of() calls decode_key() again and
 * again, moving on by the number of bytes used until the input is gone. An answer with no bytes
 * used means undecided, and it carries the time at which asking again will settle it. Time decides
 * whether an Esc byte stands alone, makes Alt+C or opens a sequence, so the last tests set arrival
 * times and the current time themselves.
 */
#include "platform/key_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace qv {
namespace {

// Bytes that arrived together at time 1000 ms.
std::vector<InputByte> burst(const std::string& bytes, long at_ms = 1000) {
  std::vector<InputByte> out;
  // The cast goes through the unsigned type because plain char may be signed, and bytes such as
  // 0xC3 would then be negative.
  for (char c : bytes) out.push_back({static_cast<std::uint8_t>(c), at_ms});
  return out;
}

// Every key that `input` gives once the terminal has gone quiet, in order.
std::vector<int> keys_of(const std::vector<InputByte>& input, long now_ms = 5000) {
  // The default time is four seconds after a burst, so nothing can still be waiting for more
  // bytes.
  std::vector<int> keys;
  std::size_t at = 0;
  while (at < input.size()) {
    Decoded d = decode_key(input.data() + at, input.size() - at, now_ms);
    // Without this exit the loop would ask about the same bytes for ever, as nothing was used up.
    if (d.used == 0) {
      ADD_FAILURE() << "undecided long after the input ended";
      break;
    }
    // Bytes can be used up without giving a key, as with unused function keys and broken
    // characters; they still have to be stepped over.
    if (d.key != kNoKey) keys.push_back(d.key);
    at += d.used;
  }
  return keys;
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  // An empty list means that the bytes are swallowed whole and nothing is typed.
  std::vector<int> keys;
};

TEST(KeyDecode, TerminalBytesBecomeTheProgramsKeys) {
  // Unused sequences must vanish completely, or F5 would type 15~ into a field. A UTF-8 character
  // becomes one code page byte, C3 A9 giving 0x82, or nothing if the page lacks it. Broken UTF-8
  // is dropped without taking the good byte behind it: E9 announces a longer character, but the 7
  // or Ctrl+C that follows still counts. Some strings are written in two pieces because a hex
  // escape would otherwise take in the digit after it.
  const DecodeCase cases[] = {
      {"Up, cursor mode", "\033[A", {kUp}},
      {"Down, cursor mode", "\033[B", {kDown}},
      {"Right, cursor mode", "\033[C", {kRight}},
      {"Left, cursor mode", "\033[D", {kLeft}},
      {"Up, application cursor mode", "\033OA", {kUp}},
      {"Down, application cursor mode", "\033OB", {kDown}},
      {"Right, application cursor mode", "\033OC", {kRight}},
      {"Left, application cursor mode", "\033OD", {kLeft}},
      {"Home as CSI H", "\033[H", {kHome}},
      {"Home as SS3 H", "\033OH", {kHome}},
      {"Home as CSI 1~", "\033[1~", {kHome}},
      {"Home as CSI 7~", "\033[7~", {kHome}},
      {"End as CSI F", "\033[F", {kEnd}},
      {"End as SS3 F", "\033OF", {kEnd}},
      {"End as CSI 4~", "\033[4~", {kEnd}},
      {"End as CSI 8~", "\033[8~", {kEnd}},
      {"Ins", "\033[2~", {kIns}},
      {"Del", "\033[3~", {kDel}},
      {"PgUp", "\033[5~", {kPgUp}},
      {"PgDn", "\033[6~", {kPgDn}},
      {"Shift+Tab", "\033[Z", {kShiftTab}},
      {"F1, not used", "\033OP", {}},
      {"F5, not used", "\033[15~", {}},
      {"F1 of the Linux console, not used", "\033[[A", {}},
      {"Ctrl+Up, not used", "\033[1;5A", {}},
      {"Shift+Del, not used", "\033[3;2~", {}},
      {"a sequence we do not know", "\033[?1;2c", {}},
      {"Backspace as ^H", "\b", {kBackspace}},
      {"Backspace as DEL", "\x7f", {kBackspace}},
      {"Enter as CR", "\r", {kEnter}},
      {"Enter as LF", "\n", {kEnter}},
      {"Tab", "\t", {kTab}},
      {"Ctrl+U", "\x15", {kCtrlU}},
      {"Ctrl+W", "\x17", {kCtrlW}},
      {"Ctrl+C is the cancel key", "\x03", {kCtrlBreak}},
      {"other control key keeps its code", "\x01", {1}},
      {"letters and digits", "a7 Z", {'a', '7', ' ', 'Z'}},
      {"Alt+C", "\033c", {kAltC}},
      {"Alt+C with Shift", "\033C", {kAltC}},
      {"Alt with another letter is Esc and the letter", "\033x", {kEsc, 'x'}},
      {"Esc Esc", "\033\033", {kEsc, kEsc}},
      {"e acute", "\xC3\xA9", {0x82}},
      {"pound sign", "\xC2\xA3", {0x9C}},
      {"medium shade", "\xE2\x96\x92", {0xB1}},
      {"full block", "\xE2\x96\x88", {0xDB}},
      {"character outside the code page", "\xE4\xB8\xAD", {}},
      {"euro sign, not in the code page", "\xE2\x82\xAC", {}},
      {"four-byte character, not in the code page", "\xF0\x9F\x98\x80x", {'x'}},
      {"Latin-1 e acute then 7",
       "\xE9"
       "7",
       {'7'}},
      {"Latin-1 e acute then Ctrl+C", "\xE9\x03", {kCtrlBreak}},
      {"lone continuation byte", "\x80q", {'q'}},
      {"lead byte broken off after one continuation", "\xE2\x96q", {'q'}},
      {"overlong slash", "\xC0\xAF/", {'/'}},
      {"encoded surrogate", "\xED\xA0\x80z", {'z'}},
      {"byte never in UTF-8",
       "\xFF"
       "1",
       {'1'}},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(keys_of(burst(c.bytes)), c.keys) << c.name;
}

// The numeric keypad must type what is printed on it in both of its modes.
TEST(KeyDecode, NumericKeypadTypesItsCharactersInKeypadMode) {
  const std::string printed = "0123456789";
  for (int i = 0; i < 10; ++i) {
    // In keypad mode the digits 0 to 9 arrive as the letters p to y after Esc O, so 5 comes as u.
    const std::string sent = std::string("\033O") + static_cast<char>('p' + i);
    EXPECT_EQ(keys_of(burst(sent)), std::vector<int>{printed[i]}) << "keypad " << printed[i];
  }
  // The last case has the keypad in its other mode, where it sends the plain characters and needs
  // no translation.
  const DecodeCase cases[] = {
      {"keypad Enter", "\033OM", {kEnter}},
      {"keypad +", "\033Ok", {'+'}},
      {"keypad -", "\033Om", {'-'}},
      {"keypad *", "\033Oj", {'*'}},
      {"keypad /", "\033Oo", {'/'}},
      {"keypad .", "\033On", {'.'}},
      {"a docket number and Enter", "\033Oq\033Or\033Os\033OM", {'1', '2', '3', kEnter}},
      {"keypad in numeric mode", "45.\r", {'4', '5', '.', kEnter}},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(keys_of(burst(c.bytes)), c.keys) << c.name;
}

// Esc, Alt+C and escape sequences are told apart by when their bytes
// arrived, whenever they are read.
TEST(KeyDecode, ArrivalTimesSeparateEscFromWhatFollows) {
  struct TimedCase {
    const char* name;
    std::vector<InputByte> input;
    std::vector<int> keys;
  } cases[] = {
      {"c at the limit", {{27, 1000}, {'c', 1000 + kAltGapMs}}, {kAltC}},
      {"c typed just after", {{27, 1000}, {'c', 1001 + kAltGapMs}}, {kEsc, 'c'}},
      {"c 120 ms later, read together later on", {{27, 1000}, {'c', 1120}}, {kEsc, 'c'}},
      {"Up typed as Esc, [ and A by hand",
       {{27, 1000}, {'[', 1200}, {'A', 1400}},
       {kEsc, '[', 'A'}},
      {"sequence whose end came late", {{27, 1000}, {'[', 1000}, {'A', 1200}}, {kEsc, '[', 'A'}},
      {"keypad 5 split across two reads", {{27, 1000}, {'O', 1002}, {'u', 1003}}, {'5'}},
      {"a clock gone backwards", {{27, 1000}, {'c', 990}}, {kEsc, 'c'}},
  };
  // All inputs are read at the same late time, so only the gaps between bytes can make the
  // difference. A c exactly kAltGapMs after Esc still gives Alt+C, one millisecond more gives Esc
  // and c. A sequence whose last byte is late falls apart into separate keys, even if its
  // beginning came together.
  for (const TimedCase& c : cases) EXPECT_EQ(keys_of(c.input), c.keys) << c.name;
}

// What more bytes may still complete is left undecided until it cannot be.
TEST(KeyDecode, UnfinishedInputWaitsForItsRestOnlyBriefly) {
  struct WaitCase {
    const char* name;
    std::string bytes;
    int key_when_quiet;  // what it is once nothing more came
  } cases[] = {
      {"Esc", "\033", kEsc},
      {"Esc [", "\033[", kEsc},
      {"Esc [ 1", "\033[1", kEsc},
      {"Esc O", "\033O", kEsc},
      {"Esc [ [", "\033[[", kEsc},
      {"first byte of e acute", "\xC3", kNoKey},
      {"two bytes of a full block", "\xE2\x96", kNoKey},
  };
  for (const WaitCase& c : cases) {
    std::vector<InputByte> input = burst(c.bytes, 1000);
    // A byte arriving exactly at the limit would still belong to the Esc, so the decision has to
    // wait one millisecond longer, until 1001 + kAltGapMs.
    Decoded early = decode_key(input.data(), input.size(), 1000 + kAltGapMs);
    EXPECT_EQ(early.used, 0u) << c.name;
    EXPECT_EQ(early.decide_at_ms, 1001 + kAltGapMs) << c.name;
    // Asks at the very time the first answer named, which must be enough for a decision; otherwise
    // a caller that sleeps until then would have to wait again.
    Decoded late = decode_key(input.data(), input.size(), early.decide_at_ms);
    // Only the first byte is given up. Of Esc [ 1 the Esc becomes a key, and the other two stay
    // for the next calls; of an unfinished character the first byte goes without giving a key.
    EXPECT_EQ(late.used, 1u) << c.name;
    EXPECT_EQ(late.key, c.key_when_quiet) << c.name;
  }
}

TEST(KeyDecode, OnlyAQuickCAfterEscIsAltC) {
  struct AltCase {
    const char* name;
    int next;
    // Time from Esc to the next byte. It is negative when the clock was set back, and that counts
    // as not being together.
    long gap_ms;
    bool alt_c;
  } cases[] = {
      {"c in the same burst", 'c', 0, true},
      {"C (shift held)", 'C', 3, true},
      {"c at the limit", 'c', kAltGapMs, true},
      {"c typed just after", 'c', kAltGapMs + 1, false},
      {"c typed a second later", 'c', 1000, false},
      {"another letter", 'x', 0, false},
      {"another Esc", kEsc, 0, false},
      {"a clock gone backwards", 'c', -5, false},
  };
  for (const AltCase& c : cases) EXPECT_EQ(makes_alt_c(c.next, c.gap_ms), c.alt_c) << c.name;
}

}  // namespace
}  // namespace qv
