#pragma once
// Mapping between the console's code page 437 bytes and Unicode.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qv {

extern const std::array<char32_t, 256> kCp437ToUnicode;

// The character a UTF-8 terminal draws for a screen byte.
inline char32_t cp437_to_unicode(std::uint8_t byte) {
  return kCp437ToUnicode[byte];
}

// The byte for a typed character; none when the code page has no such character.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);

// UTF-8 text of one code point.
std::string utf8_encode(char32_t ch);

}  // namespace qv
