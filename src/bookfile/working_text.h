#pragma once
// The working text of the integrity test: the whole book, edited record by
// record. Edits only ever touch the record in hand and what follows it, so
// the text is held as three parts: the finished records (`done`), a few
// characters pulled out for editing (`head_`), and the part of the source
// not yet reached, which is only ever read. The fill of "0" that makes up a
// short book is counted, not stored. Every edit is then a cheap change near
// the front of a short string, however long the book.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

class WorkingText {
 public:
  // `source` must outlive the working text; `fill` "0" characters follow it.
  WorkingText(std::string_view source, std::size_t fill);

  // Positions are counted from 1 within the current record, whose start is
  // `record_start` characters into the whole text. A position beyond the end
  // of the text holds no character: at() gives 0 there.
  void begin_record(std::size_t record_start) { record_start_ = record_start; }
  char at(std::size_t position) const;
  bool beyond_end(std::size_t position) const { return index(position) >= rest_size(); }
  // Nothing happens beyond the end.
  void erase(std::size_t position);
  // Beyond the end the characters are appended to the text.
  void insert(std::size_t position, std::string_view text);
  void replace(std::size_t position, char ch);
  // Hands the characters before the next record's start over to the
  // finished part, where no later edit can reach them.
  void end_record(std::size_t next_start);

  // Whether characters of the source (not of the fill) remain unfinished.
  bool source_left() const;
  // The first `length` characters of the whole text.
  std::string text(std::size_t length) const;

 private:
  static constexpr char kFillMark = '\0';  // a fill "0"; a book text holds no zero byte

  std::size_t rest_size() const { return head_.size() + (source_.size() - read_) + fill_; }
  // Index of a position into the unfinished part.
  std::size_t index(std::size_t position) const { return record_start_ - done_.size() + position - 1; }
  // Pulls characters into head_ until it holds `count` of them, or all.
  void pull(std::size_t count);
  void append_rest(std::string& out, std::size_t count) const;

  std::string done_;
  std::string head_;
  std::string_view source_;
  std::size_t read_ = 0;
  std::size_t fill_ = 0;
  std::size_t record_start_ = 0;
};

}  // namespace qv
