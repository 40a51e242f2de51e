#include "platform/key_decode.h"

#include <optional>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace qv {

namespace {

constexpr std::uint8_t kEscByte = 0x1B;

Decoded key_of(std::size_t used, int key) {
  return {used, key, 0};
}
Decoded undecided(long decide_at_ms) {
  return {0, kNoKey, decide_at_ms};
}

int control_or_ascii(std::uint8_t byte) {
  switch (byte) {
    // The terminal is raw, so Ctrl+C arrives as a character: it is the
    // cancel key of this keyboard.
    case 3: return kCtrlBreak;
    case 10: return kEnter;       // a terminal that sends LF for Enter
    case 127: return kBackspace;  // most terminals send DEL for Backspace
    default: return byte;         // control keys keep their codes, ASCII is itself
  }
}

// A sequence "Esc [ parameters intermediates final".
int csi_key(const InputByte* bytes, std::size_t params_end, std::size_t final_at) {
  // Parameters are bytes 2 .. params_end-1; anything between them and the
  // final byte is an intermediate, which no key we use carries.
  if (params_end != final_at) return kNoKey;
  int first = -1;     // the first parameter; -1 when there is none
  bool more = false;  // a second parameter: a key held with Shift, Ctrl or Alt
  for (std::size_t i = 2; i < params_end; ++i) {
    std::uint8_t b = bytes[i].value;
    if (b >= '0' && b <= '9' && !more) {
      first = (first < 0 ? 0 : first) * 10 + (b - '0');
      if (first > 1000) return kNoKey;
    } else {
      more = true;
    }
  }
  if (more) return kNoKey;
  const bool plain = first < 0 || first == 1;
  switch (bytes[final_at].value) {
    case 'A': return plain ? kUp : kNoKey;
    case 'B': return plain ? kDown : kNoKey;
    case 'C': return plain ? kRight : kNoKey;
    case 'D': return plain ? kLeft : kNoKey;
    case 'H': return plain ? kHome : kNoKey;
    case 'F': return plain ? kEnd : kNoKey;
    case 'Z': return first < 0 ? kShiftTab : kNoKey;
    case '~':
      switch (first) {
        case 1:
        case 7: return kHome;
        case 4:
        case 8: return kEnd;
        case 2: return kIns;
        case 3: return kDel;
        case 5: return kPgUp;
        case 6: return kPgDn;
        default: return kNoKey;  // function keys
      }
    default: return kNoKey;
  }
}

// A sequence "Esc O final": the cursor keys in the terminal's cursor mode
// and the numeric keypad in its keypad mode, where each key sends its own
// sequence rather than the character printed on it.
int ss3_key(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'M': return kEnter;
    case 'k': return '+';
    case 'm': return '-';
    case 'j': return '*';
    case 'o': return '/';
    case 'n': return '.';
    case 'l': return ',';
    case 'X': return '=';
    default: break;
  }
  if (final_byte >= 'p' && final_byte <= 'y') return '0' + (final_byte - 'p');
  return kNoKey;
}

Decoded decode_escape(const InputByte* bytes, std::size_t count, long now_ms) {
  const long esc_at = bytes[0].at_ms;
  const long decided_at = esc_at + kAltGapMs + 1;
  const bool may_grow = now_ms < decided_at;
  auto with_esc = [&](std::size_t i) { return i < count && bytes[i].at_ms - esc_at <= kAltGapMs; };

  if (count == 1) return may_grow ? undecided(decided_at) : key_of(1, kEsc);
  if (!with_esc(1)) return key_of(1, kEsc);
  const std::uint8_t second = bytes[1].value;

  if (second == '[' || second == 'O') {
    std::size_t i = 2;
    // The Linux console's function keys: "Esc [ [ A" and on.
    if (second == '[' && with_esc(2) && bytes[2].value == '[') {
      if (with_esc(3)) return key_of(4, kNoKey);
      if (count == 3 && may_grow) return undecided(decided_at);
      return key_of(1, kEsc);
    }
    while (with_esc(i) && bytes[i].value >= 0x30 && bytes[i].value <= 0x3F) ++i;
    const std::size_t params_end = i;
    if (second == '[')
      while (with_esc(i) && bytes[i].value >= 0x20 && bytes[i].value <= 0x2F) ++i;
    if (with_esc(i) && bytes[i].value >= 0x40 && bytes[i].value <= 0x7E) {
      if (second == '[') return key_of(i + 1, csi_key(bytes, params_end, i));
      return key_of(i + 1, params_end == 2 ? ss3_key(bytes[i].value) : kNoKey);
    }
    // Unfinished: the rest may still be on its way.
    if (i == count && may_grow) return undecided(decided_at);
    // Never finished: an Esc typed on its own, and what came after it is
    // read as typed.
    return key_of(1, kEsc);
  }
  if (makes_alt_c(control_or_ascii(second), bytes[1].at_ms - esc_at)) return key_of(2, kAltC);
  return key_of(1, kEsc);
}

Decoded decode_utf8(const InputByte* bytes, std::size_t count, long now_ms) {
  const std::uint8_t lead = bytes[0].value;
  std::size_t length = 0;
  char32_t ch = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1F;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0F;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07;
    lowest = 0x10000;
  } else {
    return key_of(1, kNoKey);  // no UTF-8 lead byte: dropped
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == count) {
      const long decided_at = bytes[0].at_ms + kAltGapMs + 1;
      if (now_ms < decided_at) return undecided(decided_at);
      return key_of(1, kNoKey);  // the rest never came
    }
    const std::uint8_t b = bytes[i].value;
    // The character is broken off: its lead goes, and what follows is read
    // for what it is.
    if ((b & 0xC0) != 0x80) return key_of(1, kNoKey);
    ch = (ch << 6) | (b & 0x3F);
  }
  if (ch < lowest || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return key_of(length, kNoKey);
  std::optional<std::uint8_t> byte = unicode_to_cp437(ch);
  return key_of(length, byte ? static_cast<int>(*byte) : static_cast<int>(kNoKey));
}

}  // namespace

bool makes_alt_c(int next_key, long gap_ms) {
  return (next_key == 'c' || next_key == 'C') && gap_ms >= 0 && gap_ms <= kAltGapMs;
}

Decoded decode_key(const InputByte* bytes, std::size_t count, long now_ms) {
  const std::uint8_t first = bytes[0].value;
  if (first == kEscByte) return decode_escape(bytes, count, now_ms);
  if (first < 0x80) return key_of(1, control_or_ascii(first));
  return decode_utf8(bytes, count, now_ms);
}

}  // namespace qv
