#include "platform/key_decode.h"

#include <curses.h>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace qv {

namespace {

int decode_function_key(std::uint32_t code) {
  switch (code) {
    case KEY_UP: return kUp;
    case KEY_DOWN: return kDown;
    case KEY_LEFT: return kLeft;
    case KEY_RIGHT: return kRight;
    case KEY_HOME: return kHome;
    case KEY_END: return kEnd;
    case KEY_PPAGE: return kPgUp;
    case KEY_NPAGE: return kPgDn;
    case KEY_IC: return kIns;
    case KEY_DC: return kDel;
    case KEY_BTAB: return kShiftTab;
    case KEY_BACKSPACE: return kBackspace;
    case KEY_ENTER: return kEnter;  // Enter of the numeric keypad
    default: return kNoKey;
  }
}

int decode_char(std::uint32_t ch) {
  switch (ch) {
    // The terminal is raw, so Ctrl+C arrives as a character: it is the
    // cancel key of this keyboard.
    case 3: return kCtrlBreak;
    case 10: return kEnter;  // a terminal that sends LF for Enter
    case 127: return kBackspace;  // most terminals send DEL for Backspace
    default: break;
  }
  if (ch < 32) return static_cast<int>(ch);  // control keys keep their codes
  std::optional<std::uint8_t> byte = unicode_to_cp437(static_cast<char32_t>(ch));
  return byte ? static_cast<int>(*byte) : static_cast<int>(kNoKey);
}

}  // namespace

int decode_key(CursesInput input) {
  return input.function_key ? decode_function_key(input.value) : decode_char(input.value);
}

bool makes_alt_c(int next_key, long gap_ms) {
  return (next_key == 'c' || next_key == 'C') && gap_ms >= 0 && gap_ms <= kAltGapMs;
}

}  // namespace qv
