#pragma once
// What MAIN keeps for the whole run and the menu functions share.
#include <string>

#include "bookfile/book_file.h"

namespace qv {

struct RunState {
  long nMenuOption = 2;
  std::string cPrefix = "  ";
  std::string book_file;  // cPrefix + "00001.txt" while a book is current
  std::string cDate = "01/01";
  std::string cDFrom = "01/01";
  std::string cDTo = "31/12";
  bool lPrint = false;
  bool lShowDetail = false;
};

// Blank: empty or only blanks, tabs, CR and LF.
bool is_blank(const std::string& text);

// A book is current when there is a book file name and the prefix is not blank.
inline bool book_current(const RunState& state) {
  return !state.book_file.empty() && !is_blank(state.cPrefix);
}

}  // namespace qv
