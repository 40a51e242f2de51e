#pragma once
// Small text helpers shared by the menu functions.
#include <string>
#include <string_view>

#include "bookfile/text_basics.h"
#include "platform/clock.h"

namespace qv {

// a to z become A to Z; every other byte stays.
std::string upper_case(std::string_view text);

// Leading and trailing blanks (0x20) removed.
std::string trim_blanks(std::string_view text);

// A date in the program's date form "dd/mm/yy".
std::string date_text(const Date& date);

// Whether `text` begins with `prefix`.
inline bool begins_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace qv
