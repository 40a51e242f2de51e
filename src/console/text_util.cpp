/*
 * Text helpers that hand back fresh values and leave their arguments unchanged.
 */
#include "console/text_util.h"

#include <cstdio>

#include "console/run_state.h"

namespace qv {

bool is_blank(const std::string& text) {
  // Empty text is blank too, since the search finds nothing.
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string trim_blanks(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  // All blanks end here: substr() from npos would throw.
  if (start == std::string_view::npos) return "";
  std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(start, end - start + 1));
}

std::string date_text(const Date& date) {
  char buffer[16];
  // The remainders keep two digits each, so 2024 prints as 24.
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d", date.day % 100, date.month % 100,
                date.year % 100);
  return buffer;
}

}  // namespace qv
