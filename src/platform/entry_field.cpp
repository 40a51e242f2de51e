/*
 * Lays values into a picture mask, reads them back, and applies editing keys to the text in
 * between. The editing rests on one list of offsets, the picture positions that take input: k_
 * counts along that list, not along columns, so edits skip the fixed characters. A typed character
 * must pass picture_accepts first; a refused one leaves text, cursor and pending clear as they
 * were.
 */
#include "platform/entry_field.h"

#include <algorithm>

namespace qv {

namespace {

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::vector<int> editable_positions(std::string_view picture) {
  std::vector<int> out;
  for (std::size_t i = 0; i < picture.size(); ++i)
    if (picture_editable(picture[i])) out.push_back(static_cast<int>(i));
  return out;
}

}  // namespace

bool picture_editable(char pic) {
  return pic == '9' || pic == '!' || pic == 'X' || pic == 'Y';
}

char picture_accepts(char pic, FieldKind kind, char ch) {
  switch (pic) {
    case '9':
      if (is_digit(ch)) return ch;
      // A sign is taken at any "9" of a numeric field, but number_value honours only a leading
      // one: "1-2" reads as 1.
      return (kind == FieldKind::kNumber && (ch == '+' || ch == '-')) ? ch : 0;
    case '!': return upper(ch);
    case 'X': return ch;
    case 'Y': return (upper(ch) == 'Y' || upper(ch) == 'N') ? upper(ch) : 0;
    default: return 0;
  }
}

std::string number_text(long value, std::string_view picture) {
  std::vector<int> pos = editable_positions(picture);
  std::string digits = std::to_string(value);
  std::string text(picture);
  std::size_t width = pos.size();
  // In "9999", 12345 becomes "****" and -5 becomes "  -5". Replacing the digits here also keeps
  // the subtraction below from wrapping.
  if (digits.size() > width) digits = std::string(width, '*');
  digits.insert(0, width - digits.size(), ' ');
  for (std::size_t i = 0; i < width; ++i) text[static_cast<std::size_t>(pos[i])] = digits[i];
  return text;
}

long number_value(std::string_view text, std::string_view picture) {
  std::string chars;
  // Fixed characters drop out here: "1,234" under "9,999" gives "1234". Asterisks yield no digits
  // and so read as 0.
  for (int p : editable_positions(picture))
    if (static_cast<std::size_t>(p) < text.size()) chars += text[static_cast<std::size_t>(p)];
  std::size_t i = 0;
  while (i < chars.size() && is_space(chars[i])) ++i;
  bool negative = false;
  if (i < chars.size() && (chars[i] == '+' || chars[i] == '-')) negative = chars[i++] == '-';
  long value = 0;
  // A field is far narrower than a long; the cap only guards odd pictures.
  for (int digits = 0; i < chars.size() && is_digit(chars[i]) && digits < 18; ++i, ++digits)
    value = value * 10 + (chars[i] - '0');
  return negative ? -value : value;
}

std::string fitted_text(std::string_view value, std::string_view picture) {
  std::string text(value.substr(0, picture.size()));
  text.resize(picture.size(), ' ');
  for (std::size_t i = 0; i < picture.size(); ++i)
    if (!picture_editable(picture[i])) text[i] = picture[i];
  return text;
}

FieldBuffer::FieldBuffer(FieldKind kind, std::string picture, std::string shown)
    : kind_(kind), picture_(std::move(picture)), editable_(editable_positions(picture_)) {
  reset(std::move(shown));
}

void FieldBuffer::reset(std::string shown) {
  text_ = std::move(shown);
  // The text must be as long as the picture, since at() indexes it with the picture's offsets
  // unchecked.
  text_.resize(picture_.size(), ' ');
  k_ = 0;
  clear_pending_ = kind_ == FieldKind::kNumber;
}

int FieldBuffer::cursor() const {
  if (k_ < count()) return editable_[static_cast<std::size_t>(k_)];
  return count() == 0 ? 0 : static_cast<int>(picture_.size());
}

FieldBuffer::Typed FieldBuffer::type(char ch, bool insert) {
  if (k_ >= count()) return Typed::kRefused;  // the field is full
  char c = picture_accepts(
      picture_[static_cast<std::size_t>(editable_[static_cast<std::size_t>(k_)])], kind_, ch);
  if (c == 0) return Typed::kRefused;
  // A clear is pending only while k_ is 0, because every moving or deleting key drops it; the mask
  // character tested above is therefore the right one.
  if (clear_pending_) {
    for (int k = 0; k < count(); ++k) at(k) = ' ';
    k_ = 0;
    clear_pending_ = false;
  }
  if (insert) {
    // Shifts from the right end so that nothing is copied twice; the last character falls out.
    // Typing 5 at the start of "1234" gives "5123".
    for (int k = count() - 1; k > k_; --k) at(k) = at(k - 1);
  }
  at(k_) = c;
  ++k_;
  return k_ == count() ? Typed::kTypedLast : Typed::kTyped;
}

void FieldBuffer::left() {
  keep_shown();
  if (k_ > 0) --k_;
}

void FieldBuffer::right() {
  keep_shown();
  if (k_ < count()) ++k_;
}

void FieldBuffer::home() {
  keep_shown();
  k_ = 0;
}

void FieldBuffer::end() {
  keep_shown();
  // Behind the last character that is not blank.
  int k = count();
  while (k > 0 && at(k - 1) == ' ') --k;
  k_ = k;
}

void FieldBuffer::delete_at(int k) {
  // Covers the cursor behind the field and also an empty position list, for which at(count() - 1)
  // would be out of bounds.
  if (k >= count()) return;
  for (int j = k; j + 1 < count(); ++j) at(j) = at(j + 1);
  at(count() - 1) = ' ';
}

void FieldBuffer::backspace() {
  keep_shown();
  if (k_ == 0) return;
  --k_;
  delete_at(k_);
}

void FieldBuffer::del() {
  keep_shown();
  delete_at(k_);
}

}  // namespace qv
