#pragma once
// The few text and number forms that the book file store and the menu
// functions share: a number read from the start of a text, a number written
// right-aligned, five-digit docket numbers and trailing blanks.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qv {

// Number at the start of a text: leading blanks, tabs, CR and LF skipped,
// then an optional sign, digits and at most one decimal point with digits;
// 0 when there is no number there.
double number_at_start(std::string_view text);

// The same number read as a whole number of units of 10^-decimals, with no
// floating point: "12.5" with 3 decimals is 12500, "-7" is -7000, "abc" 0.
// Digits behind the point beyond `decimals` are dropped. Meant for the
// fields of a record (a few characters), where nothing can overflow.
long long scaled_number_at_start(std::string_view text, int decimals);

// Whether the eight characters at `p` are all digits, tested at once: a
// digit is 0x30 to 0x39, so its high half is 3 and adding 6 to its low half
// carries nothing into the high half.
inline bool eight_digits(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u;
  constexpr std::uint64_t kThrees = 0x3030303030303030u;
  return (word & kHigh) == kThrees && ((word + 0x0606060606060606u) & kHigh) == kThrees;
}

// Eight digits at `p` (eight_digits() is true) as two numbers of four:
// "03221255" gives 322 and 1255. The digits are combined in pairs and then
// in fours within one machine word, with no loop over the characters.
struct EightDigits {
  unsigned first;
  unsigned second;
};
inline EightDigits eight_digit_halves(const char* p) {
  static_assert(std::endian::native == std::endian::little, "the first character is the low byte");
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  word -= 0x3030303030303030u;
  word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FFu;    // pairs: up to 99
  word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFFu;  // fours: up to 9999
  return {static_cast<unsigned>(word & 0xFFFF), static_cast<unsigned>(word >> 32)};
}

// The eight characters at `p` as one word, the first character in the low
// byte, for the tests below.
inline std::uint64_t eight_chars(const char* p) {
  static_assert(std::endian::native == std::endian::little, "the first character is the low byte");
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// eight_chars() of eight characters known when compiling.
constexpr std::uint64_t eight_chars_word(std::string_view text) {
  std::uint64_t word = 0;
  for (std::size_t i = 8; i-- > 0;) word = word << 8 | static_cast<unsigned char>(text[i]);
  return word;
}

// Nonzero when a character of the word is no digit. The byte of a digit
// less '0' is 0 to 9, plus 0x46 it is 0x76 to 0x7F: the high bit of
// neither is set. The lowest byte that is no digit sets one of them (no
// borrow or carry reaches it from below), whatever the bytes above it do.
inline std::uint64_t non_digits(std::uint64_t word) {
  return ((word - 0x3030303030303030u) | (word + 0x4646464646464646u)) & 0x8080808080808080u;
}

// The number of four digit values (0 to 9, the first in the low byte).
inline unsigned four_digit_value(std::uint32_t digits) {
  digits = (digits * 10 + (digits >> 8)) & 0x00FF00FFu;  // pairs: up to 99
  return (digits * 100 + (digits >> 16)) & 0xFFFFu;      // up to 9999
}

// The first four characters at `p` as a number whose first character is
// the most significant byte: two texts of digits of one length then compare
// as their numbers do, with no conversion.
inline std::uint32_t leading_four(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return __builtin_bswap32(word);
}

// zero_at_start() read character by character, for any text.
bool zero_at_start_slow(std::string_view text);

// Whether the number at the start of a text is 0: no number there at all,
// or one of zeros only ("000", "-0.0", " 0x").
inline bool zero_at_start(std::string_view text) {
  // Nearly every record is eight digits: zero only when all are "0".
  if (text.size() == 8 && eight_digits(text.data()))
    return std::memcmp(text.data(), "00000000", 8) == 0;
  return zero_at_start_slow(text);
}

// A number right-aligned in `width` with `decimals` decimals, rounded half
// away from zero; asterisks filling the width when it does not fit.
std::string right_aligned(double value, int width, int decimals = 0);

// Five digits with leading zeros: 7 gives "00007".
std::string five_digits(long number);

// Trailing blanks (0x20 only) removed.
std::string trim_trailing_blanks(std::string_view text);

}  // namespace qv
