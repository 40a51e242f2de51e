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

namespace {

inline bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

// Where the record from `r` has its eight digits once its leading junk (at
// most `junk_limit` characters) is deleted; null when they are not eight
// digits there. The usual record has no junk: it is tested first.
inline const char* digits_after_junk(const char* r, std::size_t junk_limit) {
  if (WorkingText::eight_digits(r)) return r;
  if (is_digit(r[0])) return nullptr;  // no junk, and a bad digit
  // A character or two of junk are the usual case: tested one by one.
  std::size_t junk = 1;
  if (junk_limit >= 2 && !is_digit(r[1])) {
    junk = 2;
    while (junk < junk_limit && !is_digit(r[junk])) ++junk;
  }
  return WorkingText::eight_digits(r + junk) ? r + junk : nullptr;
}

inline bool line_end_at(const char* chars) {
  return chars[0] == '\r' && chars[1] == '\n';
}

// The record's eight digits and a line end, into the finished part.
inline void put_record(char*& out, const char* digits) {
  std::memcpy(out, digits, 8);
  std::memcpy(out + 8, "\r\n", 2);
  out += 10;
}

// Sixteen records of `Junk` characters of junk and eight digits, without
// their line end, lie side by side in Junk + 8 blocks of sixteen: for each
// character, whether it is junk (every bit set) or a digit (none).
template <std::size_t Junk>
struct ShapePattern {
  Chars16 junk[Junk + 8];
};

template <std::size_t Junk>
const ShapePattern<Junk>& shape_pattern() {
  static const ShapePattern<Junk> pattern = [] {
    ShapePattern<Junk> p{};
    for (std::size_t i = 0; i < 16 * (Junk + 8); ++i)
      p.junk[i / 16][i % 16] = i % (Junk + 8) < Junk ? 0xFF : 0;
    return p;
  }();
  return pattern;
}

// Whether the sixteen records from `r` all have that shape: their junk
// and digits where the pattern has them (a character below "0" wraps round
// to far above "9"), and no CR LF after a record's digits, neither as the
// junk of the next record nor after the last.
template <std::size_t Junk>
bool sixteen_of_shape(const char* r, const ShapePattern<Junk>& pattern) {
  const Chars16 zeros = Chars16{} + '0', nines = Chars16{} + 9;
  Chars16 wrong{};
  for (std::size_t k = 0; k < Junk + 8; ++k) {
    Chars16 v;
    std::memcpy(&v, r + 16 * k, sizeof v);
    wrong |= reinterpret_cast<Chars16>((v - zeros) > nines) ^ pattern.junk[k];
  }
  std::uint64_t halves[2];
  std::memcpy(halves, &wrong, sizeof halves);
  if ((halves[0] | halves[1]) != 0) return false;
  if constexpr (Junk >= 2)  // with one character of junk, a digit follows the CR
    for (std::size_t i = 1; i < 16; ++i)
      if (line_end_at(r + i * (Junk + 8))) return false;
  return !line_end_at(r + 16 * (Junk + 8));
}

// Records shaped as the one before them, one after the other: `Junk`
// characters of leading junk, and their line end in place or missing, as
// `Ends` says. A loop made for the shape tests only what tells it; it stops
// before the first record of another shape. Gives where it stopped.
template <std::size_t Junk, bool Ends>
const char* same_shape_records(const char* r, const char* last, char*& out, char* out_end) {
  if constexpr (!Ends) {
    // Sixteen records at a time while they keep the shape.
    constexpr std::size_t kStride = Junk + 8;
    const ShapePattern<Junk>& pattern = shape_pattern<Junk>();
    while (out_end - out >= 160 && r + 16 * kStride <= last && sixteen_of_shape<Junk>(r, pattern)) {
      for (std::size_t k = 0; k < 16; ++k) put_record(out, r + k * kStride + Junk);
      r += 16 * kStride;
    }
  }
  for (; out < out_end && r <= last; r += Junk + (Ends ? 10 : 8)) {
    if constexpr (Junk >= 1)
      if (is_digit(r[0])) break;
    if constexpr (Junk >= 2)
      if (is_digit(r[1])) break;
    if (!WorkingText::eight_digits(r + Junk) || line_end_at(r + Junk + 8) != Ends) break;
    put_record(out, r + Junk);
  }
  return r;
}

}  // namespace

std::size_t WorkingText::mend_junk_and_line_ends(std::size_t record_start, std::size_t most,
                                                 bool line_ends, std::size_t junk_limit,
                                                 Repairs& repairs) {
  if (record_start != done_size_ || junk_limit == 0) return 0;  // the text has run short
  gap_ = 0;
  // Every record reaches at most kRecordReach characters: the fill is
  // made longer wherever a record could reach the end of the text.
  if (rest_size() < kRecordReach) fill_up();
  if (done_ == nullptr) {
    // Records in order are passed without an edit elsewhere; any other
    // record mended here is the first edit.
    const char* digits = digits_after_junk(rest_.data() + read_, junk_limit);
    if (digits == nullptr || (!line_ends && !line_end_at(digits + 8))) return 0;
    first_edit();
  }
  char* const out_start = done_.get() + done_size_;
  char* const out_end = out_start + most * 10;
  char* out = out_start;
  long junk_count = 0, line_end_count = 0;
  for (;;) {
    // Kept in locals: a store into the finished part could otherwise be
    // taken to change them.
    const char* r = rest_.data() + read_;
    const char* const last = rest_.data() + rest_.size() - kRecordReach;
    bool more = true;
    while (out < out_end && r <= last) {
      const char* digits = digits_after_junk(r, junk_limit);
      if (digits == nullptr) {
        more = false;
        break;
      }
      const bool ends = line_end_at(digits + 8);
      if (!ends && !line_ends) {
        more = false;
        break;
      }
      put_record(out, digits);
      const auto junk = static_cast<std::size_t>(digits - r);
      junk_count += junk > 0;
      line_end_count += !ends;
      r = digits + (ends ? 10 : 8);
      // The records after it mostly have its shape (a whole book of empty
      // records, or the same stray characters before each).
      char* const before = out;
      switch (junk * 2 + ends) {
        case 0: r = same_shape_records<0, false>(r, last, out, out_end); break;
        case 1: r = same_shape_records<0, true>(r, last, out, out_end); break;
        case 2: r = same_shape_records<1, false>(r, last, out, out_end); break;
        case 3: r = same_shape_records<1, true>(r, last, out, out_end); break;
        case 4: r = same_shape_records<2, false>(r, last, out, out_end); break;
        case 5: r = same_shape_records<2, true>(r, last, out, out_end); break;
        default: continue;
      }
      const long same = (out - before) / 10;
      if (junk > 0) junk_count += same;
      if (!ends) line_end_count += same;
    }
    read_ = static_cast<std::size_t>(r - rest_.data());
    if (!more || out == out_end) break;
    fill_up();  // the next record could reach the end of the text
  }
  const auto count = static_cast<std::size_t>(out - out_start) / 10;
  done_size_ += count * 10;
  repairs.junk += junk_count;
  repairs.line_ends += line_end_count;
  return count;
}

void WorkingText::fill_up() {
  // Enough for many records at once: the end of the text is then seldom
  // reached again.
  rest_.append(gap_ + 2 * kRecordReach - rest_size(), '0');
}

void WorkingText::first_edit() {
  // Until now every finished record is ten characters of the text as read.
  if (spare_done_ != nullptr && spare_length_ >= done_length_)
    done_ = std::move(spare_done_);
  else
    done_.reset(new char[done_length_]);
  std::memcpy(done_.get(), rest_.data(), done_size_);
}

void WorkingText::keep_book() {
  book_.assign(rest_, 0, book_size_);
  book_kept_ = true;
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
  change();
  std::size_t i = index(position);
  if (i >= rest_size())
    rest_ += ch;
  else
    rest_[read_ + i] = ch;
}

std::string_view WorkingText::take() {
  // Never edited: the text itself, as long as the records (the fill makes
  // it at least that long).
  if (done_ == nullptr && rest_.size() >= done_length_)
    return std::string_view(rest_).substr(0, done_length_);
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
