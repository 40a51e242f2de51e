#pragma once
// The few text and number forms that the book file store and the menu
// functions share: a number read from the start of a text, a number written
// right-aligned, five-digit docket numbers and trailing blanks.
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

// Whether the number at the start of a text is 0: no number there at all,
// or one of zeros only ("000", "-0.0", " 0x").
bool zero_at_start(std::string_view text);

// A number right-aligned in `width` with `decimals` decimals, rounded half
// away from zero; asterisks filling the width when it does not fit.
std::string right_aligned(double value, int width, int decimals = 0);

// Five digits with leading zeros: 7 gives "00007".
std::string five_digits(long number);

// Trailing blanks (0x20 only) removed.
std::string trim_trailing_blanks(std::string_view text);

}  // namespace qv
