#include "console/stock_counts.h"

#include <algorithm>
#include <cstdint>

#include "bookfile/book_file.h"
#include "bookfile/eight_records.h"
#include "bookfile/text_basics.h"

namespace qv {

namespace {

// Both counts in one word, the prepaid ones from bit 32 up: one add a
// docket.
constexpr std::uint64_t kOnePrepaid = std::uint64_t{1} << 32;

// One whole record counted as is_stock() and is_prepaid() see it.
inline std::uint64_t count_one(const char* record) {
  constexpr std::uint64_t kNotCaptured = eight_chars_word("00000000");
  const std::uint64_t word = eight_chars(record);
  const long zero = word == kNotCaptured;
  const long prepaid_here = record[3] == '8';
  // Eight digits that are not all 0 make a number above 0: no stock. The
  // test is one jump, never taken on a sound record, since whether a
  // docket is stock follows no pattern a jump could be predicted by.
  const std::uint64_t known = static_cast<std::uint64_t>(zero | prepaid_here);
  if ((non_digits(word) & (known - 1)) != 0) [[unlikely]]
    return zero_at_start(std::string_view(record, 8));
  return known + static_cast<std::uint64_t>(prepaid_here) * kOnePrepaid;
}

// Whole records from `record` on, `count` of them: eight at a time where
// the machine can, a record at a time otherwise and where eight are not
// all digits.
std::uint64_t count_whole_records(const char* record, long count) {
  std::uint64_t counts = 0;
  long n = 0;
  for (; kEightRecordsAtOnce && n + 8 <= count; n += 8, record += 8 * kRecordSize) {
    const EightRecords eight = look_at_eight_records(record);
    if (eight.all_digits) {
      counts += static_cast<std::uint64_t>(records_in(eight.not_captured | eight.prepaid)) +
                static_cast<std::uint64_t>(records_in(eight.prepaid)) * kOnePrepaid;
    } else {
      for (int k = 0; k < 8; ++k) counts += count_one(record + k * kRecordSize);
    }
  }
  for (; n < count; ++n, record += kRecordSize) counts += count_one(record);
  return counts;
}

#if defined(QV_WIDE_VECTORS)
// The same on 256-bit vectors, four records a vector: a record all "0"
// is one compare of its lane, the prepayment mark one compare of its 4th
// character, and both counts add up in the lanes.
[[gnu::target("avx2"), gnu::noinline]] std::uint64_t count_whole_records_wide(const char* record,
                                                                              long count) {
  const __m256i zero = _mm256_set1_epi8('0');
  const __m256i eight = _mm256_set1_epi8('8');
  const __m256i fourth = _mm256_set1_epi64x(0xFF000000);
  __m256i stock = _mm256_setzero_si256();
  __m256i prepaid = _mm256_setzero_si256();
  std::uint64_t counts = 0;
  long n = 0;
  for (; n + 8 <= count; n += 8, record += 8 * kRecordSize) {
    const __m256i first = four_records(record);
    const __m256i second = four_records(record + 4 * kRecordSize);
    if (!all_digits(first, second)) [[unlikely]] {
      for (int k = 0; k < 8; ++k) counts += count_one(record + k * kRecordSize);
      continue;
    }
    for (const __m256i four : {first, second}) {
      // 1 in a lane whose 4th character is "8": the compare's top bit.
      const __m256i paid =
          _mm256_srli_epi64(_mm256_and_si256(_mm256_cmpeq_epi8(four, eight), fourth), 31);
      stock = _mm256_sub_epi64(_mm256_add_epi64(stock, paid), _mm256_cmpeq_epi64(four, zero));
      prepaid = _mm256_add_epi64(prepaid, paid);
    }
  }
  alignas(32) std::uint64_t lanes[2][4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[0]), stock);
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[1]), prepaid);
  for (int lane = 0; lane < 4; ++lane) counts += lanes[0][lane] + lanes[1][lane] * kOnePrepaid;
  for (; n < count; ++n, record += kRecordSize) counts += count_one(record);
  return counts;
}
#endif

}  // namespace

bool is_stock(std::string_view record) {
  return zero_at_start(record) || is_prepaid(record);
}

StockCounts count_stock(std::string_view book, long first, long last,
                        [[maybe_unused]] ScanForm form) {
  const long size = static_cast<long>(book.size());
  const long whole = size >= 8 ? (size - 8) / kRecordSize + 1 : 0;
  const long whole_last = std::min(last, whole);
  std::uint64_t counts = 0;
  if (first <= whole_last) {
    const char* record = book.data() + (first - 1) * kRecordSize;
    const long count = whole_last - first + 1;
#if defined(QV_WIDE_VECTORS)
    if (form != ScanForm::kEveryMachine)
      counts += count_whole_records_wide(record, count);
    else
#endif
      counts += count_whole_records(record, count);
  }
  for (long n = std::max(first, whole_last + 1); n <= last; ++n) {
    const std::string_view cut = record_of(book, n);
    if (is_stock(cut)) counts += 1 + static_cast<std::uint64_t>(is_prepaid(cut)) * kOnePrepaid;
  }
  return {static_cast<long>(counts & 0xFFFFFFFFu), static_cast<long>(counts >> 32)};
}

}  // namespace qv
