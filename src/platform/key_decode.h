#pragma once
// Turning the bytes that a terminal sends into the program's key codes.
// The real terminal reads the raw bytes itself and stamps each with the time
// it arrived; this pure function then decides what they mean, so that the
// tests can pin every decision, the timing of Esc and Alt among them.
//
// What it knows: UTF-8 characters (mapped to CP437; a character outside the
// code page, or a byte that is no UTF-8, is dropped), the control keys, and
// the escape sequences of the cursor and editing keys and of the numeric
// keypad, as terminals send them in both cursor and keypad modes.
#include <cstddef>
#include <cstdint>

namespace qv {

// One byte of the terminal's input and when it arrived (milliseconds on a
// steady clock).
struct InputByte {
  std::uint8_t value;
  long at_ms;
};

// Alt+C reaches a terminal as Esc followed by "c", and a key's escape
// sequence as Esc followed by the rest of it, in one burst. A byte that
// arrives this soon after an Esc came with it; a later one was typed on its
// own. A character's UTF-8 bytes come in one burst as well: a character
// still unfinished this long after its first byte never will be.
inline constexpr long kAltGapMs = 25;

// Whether `next_key`, arrived `gap_ms` after an Esc, makes Alt+C with that Esc.
bool makes_alt_c(int next_key, long gap_ms);

struct Decoded {
  // How many bytes from the front make the key; 0 when the bytes so far do
  // not decide it yet (an Esc or a character that more bytes may follow).
  std::size_t used;
  // The program's key code (keys.h); kNoKey for bytes that mean nothing to
  // the program (a byte that is no UTF-8, a key we do not use): the caller
  // drops them and reads on.
  int key;
  // When `used` is 0: the time by which the bytes are decided however the
  // input goes on. Asking again then decides them.
  long decide_at_ms;
};

// Decodes the key at the front of `bytes` (`count` of them, at least one),
// as of the time `now_ms`.
Decoded decode_key(const InputByte* bytes, std::size_t count, long now_ms);

}  // namespace qv
