#pragma once
// Turning what the curses terminal reads into the program's key codes. Kept
// apart from the terminal itself, which only the program links, so that the
// tests can pin every decision, the timing of Esc and Alt among them.
#include <cstdint>

namespace qv {

// What one read of the wide-character curses input gives: a function key
// code (KEY_UP, KEY_BTAB, ...) or a typed character.
struct CursesInput {
  bool function_key;
  std::uint32_t value;
};

// The program's key code (keys.h) for one read; kNoKey for what has no
// meaning here (a resize, a character outside the code page, a key we do not
// know), so that the caller simply reads on.
int decode_key(CursesInput input);

// Alt+C reaches a terminal as Esc followed by "c". A "c" that comes this
// soon after an Esc was sent with it; a later one was typed on its own.
inline constexpr int kAltGapMs = 25;

// Whether `next_key`, read `gap_ms` after an Esc, makes Alt+C with that Esc.
bool makes_alt_c(int next_key, long gap_ms);

}  // namespace qv
