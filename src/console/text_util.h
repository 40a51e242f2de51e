#pragma once
// Small text helpers shared by the menu functions.
#include <string>
#include <string_view>

#include "bookfile/text_basics.h"

namespace qv {

// a to z become A to Z; every other byte stays.
std::string upper_case(std::string_view text);

// Leading and trailing blanks (0x20) removed.
std::string trim_blanks(std::string_view text);

// Whether `text` begins with `prefix`.
inline bool begins_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace qv
