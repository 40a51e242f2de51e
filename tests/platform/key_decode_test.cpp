#include "platform/key_decode.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

// Last: curses.h defines macros (move, clear, ...) that would break the headers above.
#include <curses.h>

namespace qv {
namespace {

struct DecodeCase {
  const char* name;
  CursesInput input;
  int expected;
};

CursesInput fkey(int code) { return {true, static_cast<std::uint32_t>(code)}; }
CursesInput ch(std::uint32_t code) { return {false, code}; }

TEST(KeyDecode, CursesInputBecomesTheProgramsKeys) {
  const DecodeCase cases[] = {
      {"Up", fkey(KEY_UP), kUp},
      {"Down", fkey(KEY_DOWN), kDown},
      {"Left", fkey(KEY_LEFT), kLeft},
      {"Right", fkey(KEY_RIGHT), kRight},
      {"Home", fkey(KEY_HOME), kHome},
      {"End", fkey(KEY_END), kEnd},
      {"PgUp", fkey(KEY_PPAGE), kPgUp},
      {"PgDn", fkey(KEY_NPAGE), kPgDn},
      {"Ins", fkey(KEY_IC), kIns},
      {"Del", fkey(KEY_DC), kDel},
      {"Shift+Tab", fkey(KEY_BTAB), kShiftTab},
      {"Backspace key code", fkey(KEY_BACKSPACE), kBackspace},
      {"Backspace as ^H", ch(8), kBackspace},
      {"Backspace as DEL", ch(127), kBackspace},
      {"keypad Enter", fkey(KEY_ENTER), kEnter},
      {"Enter as CR", ch(13), kEnter},
      {"Enter as LF", ch(10), kEnter},
      {"Tab", ch(9), kTab},
      {"Esc", ch(27), kEsc},
      {"Ctrl+U", ch(21), kCtrlU},
      {"Ctrl+W", ch(23), kCtrlW},
      {"Ctrl+C is the cancel key", ch(3), kCtrlBreak},
      {"other control key keeps its code", ch(1), 1},
      {"letter", ch('a'), 'a'},
      {"digit", ch('7'), '7'},
      {"blank", ch(' '), ' '},
      {"e acute", ch(0x00E9), 0x82},
      {"pound sign", ch(0x00A3), 0x9C},
      {"medium shade", ch(0x2592), 0xB1},
      {"full block", ch(0x2588), 0xDB},
      {"small square", ch(0x25A0), 0xFE},
      {"character outside the code page", ch(0x4E2D), kNoKey},
      {"euro sign, not in the code page", ch(0x20AC), kNoKey},
      {"resize", fkey(KEY_RESIZE), kNoKey},
      {"function key we do not use", fkey(KEY_F(1)), kNoKey},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(decode_key(c.input), c.expected) << c.name;
}

TEST(KeyDecode, OnlyAQuickCAfterEscIsAltC) {
  struct AltCase {
    const char* name;
    int next;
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
