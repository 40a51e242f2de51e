#pragma once
// The working text of the integrity test written the plain way: one string
// edited in place, everything behind an edit moving with it, positions
// counted from 1 within the record in hand. The tests hold the real working
// text and the whole test against it. Where the book ends and its fill
// begins is kept by hand: an edit before that place moves it. The fill
// never runs out: each record finds more "0" behind the text than it can
// reach, and the text taken at the end is made up with "0".
#include <algorithm>
#include <cstddef>
#include <string>

namespace qv::testing {

inline bool digit(int ch) {
  return ch >= '0' && ch <= '9';
}

class PlainText {
 public:
  static constexpr int kNone = -1;  // what a position beyond the end holds

  // `reach`: how far beyond its start a record may look, leading junk
  // included.
  PlainText(std::string book, std::size_t fill, std::size_t length, std::size_t reach = 10020)
      : text_(std::move(book)), book_end_(text_.size()), length_(length), reach_(reach) {
    text_.append(fill, '0');
  }
  void begin_record(std::size_t start) {
    start_ = start;
    if (text_.size() < start + reach_) text_.resize(start + reach_, '0');
  }
  int at(std::size_t position) const {
    std::size_t i = start_ + position - 1;
    return i < text_.size() ? static_cast<unsigned char>(text_[i]) : kNone;
  }
  bool has(std::size_t count) const { return start_ + count <= text_.size(); }
  std::string first(std::size_t count) const { return text_.substr(start_, count); }
  // From `position` on, `count` characters or as many as there are.
  void erase(std::size_t position, std::size_t count = 1) {
    std::size_t i = start_ + position - 1;
    if (i >= text_.size()) return;
    count = std::min(count, text_.size() - i);
    text_.erase(i, count);
    if (i < book_end_) book_end_ -= std::min(count, book_end_ - i);
  }
  // The non-digits at position 1 deleted, at most `limit`; false when it
  // holds a digit. All of them at once: the same as one by one.
  bool erase_junk(std::size_t limit) {
    if (digit(at(1))) return false;
    std::size_t count = 0;
    while (count < limit && start_ + count < text_.size() && !digit(text_[start_ + count])) ++count;
    erase(1, count);
    return true;
  }
  void insert(std::size_t position, const std::string& text) {
    std::size_t i = start_ + position - 1;
    if (i >= text_.size()) {
      text_ += text;
      return;
    }
    text_.insert(i, text);
    if (i < book_end_) book_end_ += text.size();
  }
  void replace(std::size_t position, char ch) {
    std::size_t i = start_ + position - 1;
    if (i >= text_.size())
      text_ += ch;
    else
      text_[i] = ch;
  }
  // Where the first CR at or after `position` stands; 0 when there is none.
  std::size_t next_cr(std::size_t position) const {
    std::size_t cr = text_.find('\r', start_ + position - 1);
    return cr == std::string::npos ? 0 : cr - start_ + 1;
  }
  // After the last record: whether characters of the book lie behind it.
  bool book_left() const { return book_end_ > length_; }
  std::string take() const {
    std::string taken = text_.substr(0, length_);
    taken.resize(length_, '0');
    return taken;
  }

 private:
  std::string text_;
  std::size_t book_end_;
  std::size_t length_;
  std::size_t reach_;
  std::size_t start_ = 0;
};

}  // namespace qv::testing
