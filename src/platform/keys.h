#pragma once
// Key codes of the program. A typed character is its CP437 byte (1 to 255);
// control keys keep their control codes; the named keys lie above 255.

namespace qv {

enum Key : int {
  kNoKey = 0,
  kCtrlC = 3,
  kBackspace = 8,
  kTab = 9,
  kEnter = 13,
  kCtrlU = 21,
  kCtrlW = 23,
  kEsc = 27,
  kUp = 0x100,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kShiftTab,
  kAltC,
  kCtrlBreak,
};

// Alt+C and Ctrl+Break end the program at any key read.
inline bool is_cancel_key(int key) {
  return key == kAltC || key == kCtrlBreak;
}

// A key that types a character into a field.
inline bool is_char_key(int key) {
  return key >= 32 && key <= 255;
}

}  // namespace qv
