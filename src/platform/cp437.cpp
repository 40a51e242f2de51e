/*
 * Finds the code page 437 byte of a typed character by searching the table that also serves
 * drawing, and writes code points as UTF-8.
 */
#include "platform/cp437.h"

namespace qv {

std::optional<std::uint8_t> unicode_to_cp437(char32_t ch) {
  // Plain ASCII stands for itself; control characters are keys, not glyphs.
  if (ch >= 0x20 && ch < 0x7F) return static_cast<std::uint8_t>(ch);
  // Searched upwards, so the lowest matching byte wins.
  for (int b = 0x80; b < 256; ++b) {
    if (kCp437ToUnicode[b] == ch) return static_cast<std::uint8_t>(b);
  }
  return std::nullopt;
}

std::string utf8_encode(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    // The lead byte takes the bits above the low six: U+00E9 gives C3 A9.
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    // Splits 4, 6 and 6 bits: U+2588 gives E2 96 88.
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

}  // namespace qv
