#include "bookfile/working_text.h"

namespace qv {

WorkingText::WorkingText(std::string book, std::size_t fill, std::size_t length)
    : done_(new char[length]),
      done_length_(length),
      rest_(std::move(book)),
      book_end_(rest_.size()) {
  // Room for the fill that the last records may still ask for, so that
  // the text is not moved while the scan runs.
  rest_.reserve(rest_.size() + fill + 2 * kRecordReach);
  rest_.append(fill, '0');
}

void WorkingText::fill_up() {
  rest_.append(gap_ + kRecordReach - rest_size(), '0');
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
  std::size_t i = index(position);
  if (i >= rest_size())
    rest_ += ch;
  else
    rest_[read_ + i] = ch;
}

std::string_view WorkingText::take() {
  // After an early end the records not reached follow as they stand.
  std::size_t count = std::min(done_length_ - done_size_, rest_size());
  rest_.copy(done_.get() + done_size_, count, read_);
  done_size_ += count;
  std::memset(done_.get() + done_size_, '0', done_length_ - done_size_);
  done_size_ = done_length_;
  return {done_.get(), done_size_};
}

}  // namespace qv
