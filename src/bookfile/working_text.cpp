#include "bookfile/working_text.h"

#include <algorithm>

namespace qv {

namespace {
char shown(char ch) { return ch == '\0' ? '0' : ch; }
}  // namespace

WorkingText::WorkingText(std::string_view source, std::size_t fill) : source_(source), fill_(fill) {
  done_.reserve(source.size() + fill + 64);
}

char WorkingText::at(std::size_t position) const {
  std::size_t i = index(position);
  if (i < head_.size()) return shown(head_[i]);
  i -= head_.size();
  if (i < source_.size() - read_) return source_[read_ + i];
  return i - (source_.size() - read_) < fill_ ? '0' : '\0';
}

void WorkingText::pull(std::size_t count) {
  while (head_.size() < count && read_ < source_.size()) head_ += source_[read_++];
  while (head_.size() < count && fill_ > 0) {
    head_ += kFillMark;
    --fill_;
  }
}

void WorkingText::erase(std::size_t position) {
  std::size_t i = index(position);
  if (i >= rest_size()) return;
  if (i == 0 && head_.empty()) {
    // Leading junk goes this way, one character at a time: no copying.
    if (read_ < source_.size())
      ++read_;
    else
      --fill_;
    return;
  }
  pull(i + 1);
  head_.erase(i, 1);
}

void WorkingText::insert(std::size_t position, std::string_view text) {
  std::size_t i = std::min(index(position), rest_size());
  pull(i);
  head_.insert(i, text);
}

void WorkingText::replace(std::size_t position, char ch) {
  std::size_t i = index(position);
  if (i >= rest_size()) {
    insert(position, std::string_view(&ch, 1));
    return;
  }
  pull(i + 1);
  head_[i] = ch;
}

void WorkingText::end_record(std::size_t next_start) {
  std::size_t count = std::min(next_start - done_.size(), rest_size());
  std::size_t from_head = std::min(count, head_.size());
  for (std::size_t k = 0; k < from_head; ++k) done_ += shown(head_[k]);
  head_.erase(0, from_head);
  count -= from_head;
  std::size_t from_source = std::min(count, source_.size() - read_);
  done_.append(source_, read_, from_source);
  read_ += from_source;
  count -= from_source;
  done_.append(count, '0');
  fill_ -= count;
}

bool WorkingText::source_left() const {
  if (read_ < source_.size()) return true;
  return std::any_of(head_.begin(), head_.end(), [](char ch) { return ch != kFillMark; });
}

void WorkingText::append_rest(std::string& out, std::size_t count) const {
  for (std::size_t k = 0; k < head_.size() && count > 0; ++k, --count) out += shown(head_[k]);
  std::size_t from_source = std::min(count, source_.size() - read_);
  out.append(source_, read_, from_source);
  out.append(std::min(count - from_source, fill_), '0');
}

std::string WorkingText::text(std::size_t length) const {
  std::string out = done_.substr(0, length);
  if (out.size() < length) append_rest(out, length - out.size());
  return out;
}

}  // namespace qv
