#pragma once
// What docket capture and the stock take share: the list area where each
// docket's lines go, the docket-number prompt, and the tail-digit entry by
// which the digits typed replace the last digits of the previous number.
#include <string_view>

#include "platform/console.h"

namespace qv {

// The list area: rows 6 to 23, columns 0 to 60. Columns 61 to 79 never
// scroll, so the prefix block stays where it is beside the list.
inline constexpr int kListTop = 6;
inline constexpr int kListBottom = 23;
inline constexpr int kListRight = 60;
// The highest docket number of a book.
inline constexpr long kHighestDocket = 32000;

// The row for the next line of the list area after `row`: row + 1, or, from
// row 23 on, `row` itself after scrolling the list area up by one line.
int FINDNEXTROW(Console& console, int row);

enum class DocketPrompt {
  kExit,        // "E"/"e" in the first position, or Esc
  kInvalid,     // a character that is not a digit (tone and box shown)
  kAboveRange,  // a number above 32000 (tones and box shown)
  kNumber,      // a docket number from 0 to 32000
};

// Shows "Number(" + previous as five digits + ")? " at (row,0) in colour 0
// with a five-position field "!9999" at (row,16), confirm mode on while it
// is open, and judges the answer. `previous` (0 to 99999) becomes the new
// number for kNumber and kAboveRange and is left alone otherwise; for
// kNumber it is the docket number. Writes nothing else on the row: the
// caller rewrites it for an accepted number.
DocketPrompt docket_number_prompt(Console& console, int row, long& previous);

// The new number from the previous one and the 0 to 5 digits typed: the
// digits replace as many last digits of `previous`; none repeats it.
long tail_digit_entry(long previous, std::string_view digits);

}  // namespace qv
