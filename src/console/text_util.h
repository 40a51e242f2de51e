#pragma once
// Small text helpers shared by the menu functions.
#include <string>
#include <string_view>

namespace qv {

// Number at the start of a text: leading blanks, tabs, CR and LF skipped,
// then an optional sign, digits and at most one decimal point with digits;
// 0 when there is no number there.
double number_at_start(std::string_view text);

// A number right-aligned in `width` with `decimals` decimals, rounded half
// away from zero; asterisks filling the width when it does not fit.
std::string right_aligned(double value, int width, int decimals = 0);

// Five digits with leading zeros: 7 gives "00007".
std::string five_digits(long number);

// a to z become A to Z; every other byte stays.
std::string upper_case(std::string_view text);

// Trailing blanks (0x20 only) removed.
std::string trim_trailing_blanks(std::string_view text);

// Leading and trailing blanks (0x20) removed.
std::string trim_blanks(std::string_view text);

// Whether `text` begins with `prefix`.
inline bool begins_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace qv
