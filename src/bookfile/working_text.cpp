#include "bookfile/working_text.h"

namespace qv {

WorkingText::WorkingText(std::string book, std::size_t fill, std::size_t length)
    : done_length_(length),
      rest_(std::move(book)),
      book_size_(rest_.size()),
      book_end_(rest_.size()) {
  // Room for the fill that the last records may still ask for, so that
  // the text is not moved while the scan runs.
  rest_.reserve(rest_.size() + fill + 2 * kRecordReach);
  rest_.append(fill, '0');
}

void WorkingText::fill_up() {
  rest_.append(gap_ + kRecordReach - rest_size(), '0');
}

void WorkingText::first_edit() {
  // Until now every finished record is ten characters of the text as read.
  book_.assign(rest_, 0, book_size_);
  done_.reset(new char[done_length_]);
  std::memcpy(done_.get(), rest_.data(), done_size_);
}

void WorkingText::insert_slow(std::size_t i, std::string_view text) {
  if (i >= rest_size()) {
    rest_.append(text);
  } else {
    rest_.insert(read_ + i, text);  // no room in front: only ever in the first record
    // What stands behind the insertion moved, the end of the book with it.
    if (read_ + i < book_end_) book_end_ += text.size();
  }
}

void WorkingText::replace(std::size_t position, char ch) {
  edit();
  std::size_t i = index(position);
  if (i >= rest_size())
    rest_ += ch;
  else
    rest_[read_ + i] = ch;
}

std::string_view WorkingText::take() {
  // Never edited: the text itself, as long as the records (the fill makes
  // it at least that long).
  if (done_ == nullptr && rest_.size() >= done_length_) return std::string_view(rest_).substr(0, done_length_);
  edit();
  // After an early end the records not reached follow as they stand.
  std::size_t count = std::min(done_length_ - done_size_, rest_size());
  rest_.copy(done_.get() + done_size_, count, read_);
  done_size_ += count;
  std::memset(done_.get() + done_size_, '0', done_length_ - done_size_);
  done_size_ = done_length_;
  return {done_.get(), done_size_};
}

}  // namespace qv
