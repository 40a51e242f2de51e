#include "bookfile/working_text.h"

namespace qv {

namespace {

// Sixteen characters, tested side by side.
using Chars16 = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kBlockRecords = 8;  // 80 characters: five times sixteen
constexpr std::size_t kBlockVectors = kBlockRecords * 10 / 16;

// For each character of eight records in order, the least value it holds
// and how far above that it may lie: a digit up to 9 above "0", the CR and
// the LF exactly.
struct RecordPattern {
  Chars16 least[kBlockVectors];
  Chars16 span[kBlockVectors];
};

RecordPattern record_pattern() {
  RecordPattern pattern{};
  for (std::size_t i = 0; i < kBlockRecords * 10; ++i) {
    std::size_t place = i % 10;
    pattern.least[i / 16][i % 16] = place < 8 ? '0' : place == 8 ? '\r' : '\n';
    pattern.span[i / 16][i % 16] = place < 8 ? 9 : 0;
  }
  return pattern;
}

}  // namespace

std::size_t WorkingText::count_in_order(const char* r, std::size_t most) {
  static const RecordPattern pattern = record_pattern();
  std::size_t count = 0;
  // Eight records at a time while all are in order: a character below its
  // least value wraps round to far above it.
  for (; most - count >= kBlockRecords; count += kBlockRecords, r += kBlockRecords * 10) {
    Chars16 wrong{};
    for (std::size_t k = 0; k < kBlockVectors; ++k) {
      Chars16 chars;
      std::memcpy(&chars, r + k * 16, sizeof chars);
      wrong |= reinterpret_cast<Chars16>((chars - pattern.least[k]) > pattern.span[k]);
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &wrong, sizeof halves);
    if ((halves[0] | halves[1]) != 0) break;
  }
  for (; count < most && in_order(r); ++count, r += 10) {
  }
  return count;
}

WorkingText::WorkingText(std::string book, std::size_t fill, std::size_t length)
    : WorkingText(Memory{std::move(book), {}, nullptr, 0}, fill, length) {}

WorkingText::WorkingText(Memory memory, std::size_t fill, std::size_t length)
    : done_length_(length),
      spare_done_(std::move(memory.done)),
      spare_length_(memory.done_length),
      rest_(std::move(memory.text)),
      book_size_(rest_.size()),
      book_end_(rest_.size()),
      book_(std::move(memory.book)) {
  // Room for the fill that the last records may still ask for, so that
  // the text is not moved while the scan runs.
  rest_.reserve(rest_.size() + fill + 2 * kRecordReach);
  rest_.append(fill, '0');
}

std::size_t WorkingText::mend_junk_and_line_ends(std::size_t record_start, std::size_t most,
                                                 bool line_ends, std::size_t junk_limit,
                                                 Repairs& repairs) {
  if (record_start != done_size_) return 0;  // the text has run short
  gap_ = 0;
  // Kept in locals: a store into the finished part could otherwise be
  // taken to change them.
  const char* text = rest_.data();
  const std::size_t size = rest_.size();
  std::size_t read = read_, done_size = done_size_;
  char* done = done_.get();
  long junk_count = 0, line_end_count = 0;
  std::size_t count = 0;
  // A record reaches at most kRecordReach characters: all of them are in
  // the text, and none of the fill needs making.
  for (; count < most && size - read >= kRecordReach; ++count) {
    const char* r = text + read;
    std::size_t junk = 0;
    while (junk < junk_limit && (r[junk] < '0' || r[junk] > '9')) ++junk;
    const char* digits = r + junk;
    if (!eight_digits(digits)) break;
    const bool ends = digits[8] == '\r' && digits[9] == '\n';
    if (!ends && !line_ends) break;
    if (done == nullptr) {
      if (junk == 0 && ends) {  // in order, and no edit yet: passed as it stands
        done_size += 10;
        read += 10;
        continue;
      }
      done_size_ = done_size;
      read_ = read;
      first_edit();
      done = done_.get();
    }
    std::memcpy(done + done_size, digits, 8);
    done[done_size + 8] = '\r';
    done[done_size + 9] = '\n';
    done_size += 10;
    read += junk + (ends ? 10 : 8);
    junk_count += junk > 0;
    line_end_count += !ends;
  }
  done_size_ = done_size;
  read_ = read;
  repairs.junk += junk_count;
  repairs.line_ends += line_end_count;
  return count;
}

void WorkingText::fill_up() {
  rest_.append(gap_ + kRecordReach - rest_size(), '0');
}

void WorkingText::first_edit() {
  // Until now every finished record is ten characters of the text as read.
  book_.assign(rest_, 0, book_size_);
  if (spare_done_ != nullptr && spare_length_ >= done_length_)
    done_ = std::move(spare_done_);
  else
    done_.reset(new char[done_length_]);
  std::memcpy(done_.get(), rest_.data(), done_size_);
}

WorkingText::Memory WorkingText::release() && {
  Memory memory{std::move(rest_), std::move(book_), std::move(done_), done_length_};
  if (memory.done == nullptr) {
    memory.done = std::move(spare_done_);
    memory.done_length = spare_length_;
  }
  return memory;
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
