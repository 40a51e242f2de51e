#include "console/missing_dockets.h"

#include <algorithm>

#include "bookfile/book_file.h"
#include "bookfile/eight_records.h"
#include "bookfile/text_basics.h"
#include "console/missing_report.h"

namespace qv {

namespace {

constexpr std::uint64_t kNotCaptured = eight_chars_word("00000000");
// The cleared mark as the first three characters of a record's word.
constexpr std::uint64_t kClearedDay = eight_chars_word("40300000") & 0xFFFFFF;

// One whole record as is_missing_docket() sees it: on its digits, and a
// damaged record by the rule itself.
inline bool missing_one(const char* record) {
  const std::uint64_t word = eight_chars(record);
  if (non_digits(word) != 0) [[unlikely]]
    return is_missing_docket(std::string_view(record, 8));
  return (word == kNotCaptured) | ((record[3] == '8') & ((word & 0xFFFFFF) != kClearedDay));
}

// Whole records from `record` on, `count` of them (at most 64). Eight at a
// time where the machine can and none of the eight is missing; otherwise a
// record at a time.
std::uint64_t whole_records_missing(const char* record, long count) {
  std::uint64_t bits = 0;
  long k = 0;
  for (; kEightRecordsAtOnce && k + 8 <= count; k += 8, record += 8 * kRecordSize) {
    const EightRecords eight = look_at_eight_records(record);
    if (eight.all_digits && (eight.not_captured | (eight.prepaid & ~eight.cleared)) == 0) continue;
    for (int j = 0; j < 8; ++j)
      bits |= std::uint64_t{missing_one(record + j * kRecordSize)} << (k + j);
  }
  for (; k < count; ++k, record += kRecordSize) bits |= std::uint64_t{missing_one(record)} << k;
  return bits;
}

#if defined(QV_WIDE_VECTORS)
// The same on 256-bit vectors, four records a vector. Where all eight
// characters are digits, a record all "0" is one compare of its lane, the
// prepayment mark one compare of its 4th character moved up to the lane's
// top bit, and the cleared mark one compare of its first three; the lanes'
// top bits are then the records' bits. Eight records with any other
// character go a record at a time.
[[gnu::target("avx2"), gnu::noinline]] std::uint64_t whole_records_missing_wide(const char* record,
                                                                                long count) {
  const __m256i zero = _mm256_set1_epi8('0');
  const __m256i eight = _mm256_set1_epi8('8');
  const __m256i first_three = _mm256_set1_epi64x(0xFFFFFF);
  const __m256i cleared_mark = _mm256_set1_epi64x(static_cast<long long>(kClearedDay));
  std::uint64_t bits = 0;
  long k = 0;
  for (; k + 8 <= count; k += 8, record += 8 * kRecordSize) {
    const __m256i fours[2] = {four_records(record), four_records(record + 4 * kRecordSize)};
    if (!all_digits(fours[0], fours[1])) [[unlikely]] {
      for (int j = 0; j < 8; ++j)
        bits |= std::uint64_t{missing_one(record + j * kRecordSize)} << (k + j);
      continue;
    }
    for (int half = 0; half < 2; ++half) {
      const __m256i four = fours[half];
      const __m256i not_captured = _mm256_cmpeq_epi64(four, zero);
      const __m256i paid = _mm256_slli_epi64(_mm256_cmpeq_epi8(four, eight), 32);
      const __m256i cleared = _mm256_cmpeq_epi64(_mm256_and_si256(four, first_three), cleared_mark);
      const __m256i missing = _mm256_or_si256(not_captured, _mm256_andnot_si256(cleared, paid));
      const auto lanes = static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(missing)));
      bits |= std::uint64_t{lanes} << (k + 4 * half);
    }
  }
  for (; k < count; ++k, record += kRecordSize) bits |= std::uint64_t{missing_one(record)} << k;
  return bits;
}
#endif

}  // namespace

std::uint64_t missing_bits(std::string_view book_copy, long first, long last,
                           [[maybe_unused]] ScanForm form) {
  const long size = static_cast<long>(book_copy.size());
  const long whole = size >= 8 ? (size - 8) / kRecordSize + 1 : 0;
  const long whole_last = std::min(last, whole);
  std::uint64_t bits = 0;
  if (first <= whole_last) {
    const char* record = book_copy.data() + (first - 1) * kRecordSize;
    const long count = whole_last - first + 1;
#if defined(QV_WIDE_VECTORS)
    if (form != ScanForm::kEveryMachine)
      bits = whole_records_missing_wide(record, count);
    else
#endif
      bits = whole_records_missing(record, count);
  }
  for (long n = std::max(first, whole_last + 1); n <= last; ++n)
    bits |= std::uint64_t{is_missing_docket(record_of(book_copy, n))} << (n - first);
  return bits;
}

}  // namespace qv
