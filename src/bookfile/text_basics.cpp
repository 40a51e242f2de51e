/*
 * Parses numbers from the start of a text and formats numbers and text for output. The readers
 * skip blanks and one sign, then stop at the first character that does not fit. They report no
 * error, so a text without a number reads as 0. The functions share no state and can be called in
 * any order.
 */
#include "bookfile/text_basics.h"

#include <cmath>
#include <cstdio>

namespace qv {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Where the number begins: behind the leading blanks and an optional sign.
std::size_t skip_to_digits(std::string_view text, bool& negative) {
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  negative = false;
  // One sign at most, and blanks behind it are not skipped: "- 5" reads as 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  return i;
}

}  // namespace

long long scaled_number_at_start(std::string_view text, int decimals) {
  bool negative = false;
  std::size_t i = skip_to_digits(text, negative);
  long long value = 0;
  while (i < text.size() && is_digit(text[i])) value = value * 10 + (text[i++] - '0');
  int places = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && is_digit(text[i]); ++i) {
      // Surplus digits are passed over without rounding: "1.239" with 2 decimals gives 123.
      if (places == decimals) continue;
      value = value * 10 + (text[i] - '0');
      ++places;
    }
  }
  // Pads the places the text did not give: "12.5" with 3 decimals stands at 125 here and becomes
  // 12500.
  for (; places < decimals; ++places) value *= 10;
  return negative ? -value : value;
}

bool zero_at_start_slow(std::string_view text) {
  bool negative = false;
  std::size_t i = skip_to_digits(text, negative);
  bool point = false;
  for (; i < text.size(); ++i) {
    // A second point ends the number, so "0.0.5" counts as zero.
    if (text[i] == '.' && !point) {
      point = true;
    } else if (text[i] == '0') {
      continue;
    } else {
      // A digit other than 0 makes a number; anything else ends it.
      return !is_digit(text[i]);
    }
  }
  return true;
}

double number_at_start(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() &&
         (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  double value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    value = value * 10 + (text[i++] - '0');
  if (i < text.size() && text[i] == '.') {
    ++i;
    // Each digit adds a binary fraction, so the sum may be slightly inexact;
    // scaled_number_at_start() avoids that.
    double scale = 0.1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value += (text[i++] - '0') * scale;
      scale /= 10;
    }
  }
  return negative ? -value : value;
}

std::string right_aligned(double value, int width, int decimals) {
  double scale = std::pow(10.0, decimals);
  long long scaled = std::llround(value * scale);  // halves away from zero
  bool negative = scaled < 0;
  // Negated as unsigned, because the lowest long long has no positive counterpart.
  unsigned long long magnitude = negative ? -static_cast<unsigned long long>(scaled) : scaled;
  std::string digits = std::to_string(magnitude);
  if (decimals > 0) {
    auto places = static_cast<std::size_t>(decimals);
    // Keeps a digit before the point: 0.05 with 2 decimals is "5", padded to "005", then "0.05".
    if (digits.size() <= places) digits = std::string(places + 1 - digits.size(), '0') + digits;
    digits = digits.substr(0, digits.size() - places) + "." + digits.substr(digits.size() - places);
  }
  // The sign takes up width too: -12345 in width 5 becomes "*****".
  if (negative) digits = "-" + digits;
  if (digits.size() > static_cast<std::size_t>(width))
    return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::string five_digits(long number) {
  char buffer[32];
  // Five is a minimum: 123456 keeps its six digits.
  std::snprintf(buffer, sizeof buffer, "%05ld", number);
  return buffer;
}

std::string trim_trailing_blanks(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace qv
