#pragma once
// The working text of the integrity test: the whole book, edited record by
// record. Edits only ever touch the record in hand and what follows it, so
// the text is held in two parts: the finished records (`done_`), and the
// rest, the tail of `rest_` from `read_` on. Deleting the first character
// of the rest moves `read_` on; any other edit shifts the few characters
// before the edit point within the record, never the long tail behind it:
// an insertion moves them down into the room that finished records leave
// in front of `read_`. Every edit is then cheap, however long the book.
//
// Until the first edit the finished records are simply the front of
// `rest_`, as read: a book in order is walked through without a copy. The
// first edit copies them out to `done_`; the first edit that changes
// `rest_` itself keeps the book as it was read, for the caller to compare
// with the book file later.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace qv {

class WorkingText {
 public:
  // The book text, followed by `fill` characters "0"; the records end
  // `length` characters into the text. Wherever the records need more
  // text than that, more "0" follow, as if the fill went on for ever: a
  // record made of them reads as an empty record without its line end.
  WorkingText(std::string book, std::size_t fill, std::size_t length);

  // The memory of a working text, handed on to the next one so that it
  // needs none fresh: `text` is the book, the rest the room for edits.
  struct Memory {
    std::string text;
    std::string book;
    std::unique_ptr<char[]> done;
    std::size_t done_length = 0;
  };
  WorkingText(Memory memory, std::size_t fill, std::size_t length);
  // Hands the memory back; the working text is then spent.
  Memory release() &&;

  // How far into the text one record can reach from its start: its
  // leading junk, its ten characters and two more that it may lose as
  // stray characters, with a little to spare.
  static constexpr std::size_t kRecordReach = 10000 + 10 + 2 + 4;
  static constexpr int kNone = -1;  // what a position beyond the end holds

  // Positions are counted from 1 within the current record, whose start is
  // `record_start` characters into the whole text.
  void begin_record(std::size_t record_start) {
    gap_ = record_start - done_size_;
    if (rest_size() < gap_ + kRecordReach) fill_up();
  }
  int at(std::size_t position) const {
    std::size_t i = read_ + index(position);
    return i < rest_.size() ? static_cast<unsigned char>(rest_[i]) : kNone;
  }
  // The record's first `count` characters when the text holds them; else null.
  const char* chars(std::size_t count) const {
    return read_ + index(1) + count <= rest_.size() ? rest_.data() + read_ + index(1) : nullptr;
  }
  // Nothing happens beyond the end.
  void erase(std::size_t position) {
    std::size_t i = index(position);
    if (i >= rest_size()) return;
    change();
    // The characters before it move up by one.
    char* start = rest_.data() + read_;
    for (std::size_t k = i; k > 0; --k) start[k] = start[k - 1];
    ++read_;
  }
  // Deletes what stands before the record's first digit, at most `limit`
  // characters, one after the other from position 1. False when position 1
  // holds a digit. Past the end of the text there is nothing to delete, but
  // position 1 holds no digit there either.
  bool erase_junk(std::size_t limit) {
    std::size_t i = read_ + index(1);
    std::size_t end = std::min(rest_.size(), i + limit);
    if (i < end && rest_[i] >= '0' && rest_[i] <= '9') return false;
    if (gap_ > 0) return true;  // the text has run short
    edit();
    while (i < end && (rest_[i] < '0' || rest_[i] > '9')) ++i;
    read_ = i;
    return true;
  }
  // Beyond the end the characters are appended to the text.
  void insert(std::size_t position, std::string_view text) {
    change();
    std::size_t i = index(position);
    if (i >= rest_size() || read_ < text.size()) {
      insert_slow(i, text);
      return;
    }
    // The few characters before it move down into the room in front.
    char* start = rest_.data() + read_ - text.size();
    for (std::size_t k = 0; k < i; ++k) start[k] = start[k + text.size()];
    for (std::size_t k = 0; k < text.size(); ++k) start[i + k] = text[k];
    read_ -= text.size();
  }
  void replace(std::size_t position, char ch);
  // Hands the characters before the next record's start over to the
  // finished part, where no later edit can reach them.
  void end_record(std::size_t next_start) {
    std::size_t count = std::min(next_start - done_size_, rest_size());
    if (done_ != nullptr) {
      char* to = done_.get() + done_size_;
      const char* from = rest_.data() + read_;
      if (count == 10)
        std::memcpy(to, from, 10);  // the usual record: a fixed size needs no call
      else
        std::memcpy(to, from, count);
    }
    done_size_ += count;
    read_ += count;
  }

  // The same as insert(9, "\r\n") followed by end_record(next_start), for
  // the commonest repair: the record's eight characters and the new line
  // end go straight into the finished part.
  void end_record_with_line_end(std::size_t next_start) {
    edit();
    if (gap_ == 0 && rest_size() >= 8 && next_start == done_size_ + 10) {
      char* to = done_.get() + done_size_;
      std::memcpy(to, rest_.data() + read_, 8);
      to[8] = '\r';
      to[9] = '\n';
      done_size_ += 10;
      read_ += 8;
      return;
    }
    insert(9, "\r\n");
    end_record(next_start);
  }

  // Finishes the records in order (eight digits and CR LF) from the one
  // that starts `record_start` characters into the text, at most `most`
  // of them, up to the first that is not. Gives how many it finished.
  std::size_t finish_records_in_order(std::size_t record_start, std::size_t most) {
    std::size_t count = 0;
    // Where the record starts at the end of the finished part, the records
    // that the text holds whole are tested together and handed over in one.
    if (record_start == done_size_) {
      count = count_in_order(rest_.data() + read_, std::min(most, rest_size() / 10));
      if (done_ != nullptr) std::memcpy(done_.get() + done_size_, rest_.data() + read_, count * 10);
      done_size_ += count * 10;
      read_ += count * 10;
      gap_ = 0;
    }
    for (; count < most; ++count) {
      std::size_t start = record_start + count * 10;
      begin_record(start);
      const char* r = chars(10);
      if (r == nullptr || !in_order(r)) break;
      end_record(start + 10);
    }
    return count;
  }
  // What a run of records mended together needed.
  struct Repairs {
    long junk = 0;       // records whose leading junk was deleted
    long line_ends = 0;  // records that had their line end put in
  };
  // Mends, from the record that starts `record_start` characters into the
  // text, at most `most` records one after the other that need nothing but
  // their leading junk deleted (at most `junk_limit` characters, as
  // erase_junk() deletes it) and, where `line_ends` allows, their line end
  // put in (as end_record_with_line_end() puts it). It stops before the
  // first record that needs more; where a record could reach the end of
  // the text, the fill is made longer first, as begin_record() makes it.
  // Gives how many it mended; `repairs` counts what they needed.
  std::size_t mend_junk_and_line_ends(std::size_t record_start, std::size_t most, bool line_ends,
                                      std::size_t junk_limit, Repairs& repairs);

  // How many records in order follow one another from `r`, at most
  // `most`; the text must hold `most` whole records from there.
  static std::size_t count_in_order(const char* r, std::size_t most);
  // Whether the ten characters from `r` are eight digits and CR LF.
  static bool in_order(const char* r) { return eight_digits(r) && r[8] == '\r' && r[9] == '\n'; }
  // Whether the eight characters from `chars` are all digits, tested at
  // once: every byte must read 0x30 to 0x39, that is have the high half 3
  // and keep it when 6 is added to the low half.
  static bool eight_digits(const char* chars) {
    std::uint64_t v;
    std::memcpy(&v, chars, sizeof v);
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u, kThrees = 0x3030303030303030u;
    return (v & kHigh) == kThrees && ((v + 0x0606060606060606u) & kHigh) == kThrees;
  }

  // Whether characters of the book (not of the fill) remain unfinished.
  bool book_left() const { return read_ < book_end_; }
  // The first `length` characters of the whole text (given at the start),
  // "0" making up any that the text lacks. Valid while the working text
  // lives; no edit may follow.
  std::string_view take();
  // The book as it was given, before any edit.
  std::string_view book() const {
    return book_kept_ ? std::string_view(book_) : std::string_view(rest_).substr(0, book_size_);
  }

 private:
  void insert_slow(std::size_t i, std::string_view text);
  void fill_up();
  // Called before every edit: the first one takes the finished records
  // out of the text.
  void edit() {
    if (done_ == nullptr) first_edit();
  }
  void first_edit();
  // Called before an edit that changes the text itself rather than only
  // what goes to the finished part: the first one keeps the book as it was.
  // Deleting leading junk and putting in a line end after eight digits
  // leave the text as read, so a book mended only so is never copied.
  void change() {
    edit();
    if (!book_kept_) keep_book();
  }
  void keep_book();
  std::size_t index(std::size_t position) const { return gap_ + position - 1; }
  std::size_t rest_size() const { return rest_.size() - read_; }

  std::unique_ptr<char[]> done_;  // `length` long, filled up to done_size_; null before any edit
  std::size_t done_length_;
  std::unique_ptr<char[]> spare_done_;  // handed on, used at the first edit when long enough
  std::size_t spare_length_ = 0;
  std::size_t done_size_ = 0;
  std::string rest_;
  std::size_t read_ = 0;
  std::size_t book_size_;
  std::size_t book_end_;
  std::string book_;  // the book as given, kept at the first change of the text
  bool book_kept_ = false;
  // How far the record's start lies beyond the end of the finished part:
  // more than 0 only once the text has run short.
  std::size_t gap_ = 0;
};

}  // namespace qv
