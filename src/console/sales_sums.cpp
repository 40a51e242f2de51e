#include "console/sales_sums.h"

#include <algorithm>
#include <cstdio>

#include "bookfile/book_file.h"
#include "bookfile/eight_records.h"
#include "bookfile/text_basics.h"
#include "platform/cpu_features.h"

namespace qv {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The day codes of the form are 1 to 372: three digits.
std::uint32_t head_of(long day_code, char type) {
  char text[16];
  std::snprintf(text, sizeof text, "%03ld%c", day_code, type);
  return leading_four(text);
}

// A record that is not eight digits, or not whole, by the rule for a number
// at the start of a text. Out of line: the scan meets it seldom.
[[gnu::noinline]] void add_by_fields(std::string_view record, const DateFilter& dates,
                                     SalesTotals& totals) {
  const SaleFields sale = read_sale(record);
  totals.add(sale, dates.counts(sale.day_code));
}

// A docket of eight digits adds its count and its amount field (up to 9999
// a docket, so at most 32000 x 9999 in all) as one number: the count from
// this bit up, the amount below it.
constexpr std::uint64_t kOneDocket = std::uint64_t{1} << 40;

// Sums of eight-digit dockets, by type code, in two sets: for odd and even
// dockets, so that two dockets of one type running make no chain of adds to
// one place.
using PackedSums = std::uint64_t[2][kTypeCodes];

void add_packed(const PackedSums& packed, SalesTotals& totals) {
  for (int type = 0; type < kTypeCodes; ++type) {
    const std::uint64_t sum = packed[0][type] + packed[1][type];
    totals.count[static_cast<std::size_t>(type)] += static_cast<long>(sum / kOneDocket);
    totals.amount[static_cast<std::size_t>(type)] +=
        static_cast<long long>(sum % kOneDocket) * kAmountScale;
  }
}

// Dockets first..last, each a whole record of the book text: `record` is
// the first of them.
template <bool kWraps>
void sum_whole_records(const char* record, long first, long last, const DateFilter& dates,
                       PackedSums& packed, SalesTotals& totals) {
  for (long n = first; n <= last; ++n, record += kRecordSize) {
    const std::uint64_t word = eight_chars(record);
    if (non_digits(word) != 0) [[unlikely]] {
      add_by_fields(std::string_view(record, 8), dates, totals);
      continue;
    }
    const std::uint64_t counted = dates.counts_head<kWraps>(leading_four(record));
    const auto type = static_cast<unsigned>((word >> 24) & 0xFF) - '0';
    const unsigned amount = four_digit_value(static_cast<std::uint32_t>(word >> 32) - 0x30303030u);
    packed[n & 1][type] += (kOneDocket + amount) & (0 - counted);
  }
}

template <bool kWraps>
[[gnu::noinline]] void add_whole_records(std::string_view book, long first, long last,
                                         const DateFilter& dates, SalesTotals& totals) {
  PackedSums packed = {};
  sum_whole_records<kWraps>(book.data() + (first - 1) * kRecordSize, first, last, dates, packed,
                            totals);
  add_packed(packed, totals);
}

#if defined(QV_WIDE_VECTORS)
// The same sums eight records at a time. In each lane the digits are made
// numbers in two multiply-adds (pairs, then fours): the day and type code
// as one number below, the amount above. The filter is two compares, and
// each record leaves what it adds (0 when it is not counted) for the one
// add to its type's sum. Eight records with any other character than a
// digit go the way above, record by record.
template <bool kWraps>
[[gnu::target("avx2"), gnu::noinline]] void add_whole_records_wide(std::string_view book,
                                                                   long first, long last,
                                                                   const DateFilter& dates,
                                                                   SalesTotals& totals) {
  const __m256i zero = _mm256_set1_epi8('0');
  const __m256i nine = _mm256_set1_epi8(9);
  const __m256i tens_and_ones = _mm256_set1_epi16(0x010A);       // 10, 1
  const __m256i hundreds_and_ones = _mm256_set1_epi32(0x10064);  // 100, 1
  const __m256i low_half = _mm256_set1_epi64x(0xFFFFFFFF);
  const __m256i one_docket = _mm256_set1_epi64x(static_cast<long long>(kOneDocket));
  const __m256i below_first = _mm256_set1_epi64x(dates.first_head() - 1);
  const __m256i above_last = _mm256_set1_epi64x(dates.last_head() + 1);
  const __m256i below_day_one = _mm256_set1_epi64x(9);  // day code 1, type 0 is 10

  PackedSums packed = {};
  alignas(32) std::uint64_t adds[8];
  const char* record = book.data() + (first - 1) * kRecordSize;
  long n = first;
  for (; n + 7 <= last; n += 8, record += 8 * kRecordSize) {
    __m256i not_digits = _mm256_setzero_si256();
    for (int half = 0; half < 2; ++half) {
      const __m256i digits = _mm256_sub_epi8(four_records(record + 4 * half * kRecordSize), zero);
      not_digits = _mm256_or_si256(not_digits, _mm256_subs_epu8(digits, nine));
      const __m256i fours =
          _mm256_madd_epi16(_mm256_maddubs_epi16(digits, tens_and_ones), hundreds_and_ones);
      const __m256i head = _mm256_and_si256(fours, low_half);
      const __m256i in_range = _mm256_cmpgt_epi64(head, below_first);
      const __m256i to_last = _mm256_cmpgt_epi64(above_last, head);
      const __m256i counted = kWraps ? _mm256_and_si256(_mm256_cmpgt_epi64(head, below_day_one),
                                                        _mm256_or_si256(in_range, to_last))
                                     : _mm256_and_si256(in_range, to_last);
      const __m256i add =
          _mm256_and_si256(_mm256_or_si256(_mm256_srli_epi64(fours, 32), one_docket), counted);
      _mm256_store_si256(reinterpret_cast<__m256i*>(adds + 4 * half), add);
    }
    if (!_mm256_testz_si256(not_digits, not_digits)) [[unlikely]] {
      sum_whole_records<kWraps>(record, n, n + 7, dates, packed, totals);
      continue;
    }
    for (int k = 0; k < 8; ++k) {
      const unsigned type = static_cast<unsigned char>(record[k * kRecordSize + 3]) - unsigned{'0'};
      packed[k & 1][type] += adds[k];
    }
  }
  sum_whole_records<kWraps>(record, n, last, dates, packed, totals);
  add_packed(packed, totals);
}
#endif

}  // namespace

SaleFields read_sale(std::string_view record) {
  // Eight digits, as nearly every record holds them, are read at once;
  // anything else field by field, by the rule for a number at the start of
  // a text.
  if (record.size() == 8 && eight_digits(record.data())) {
    const EightDigits halves = eight_digit_halves(record.data());
    const unsigned day_code = halves.first / 10;
    return {day_code * kDayCodeScale, static_cast<int>(halves.first - day_code * 10),
            halves.second * kAmountScale};
  }
  return {scaled_number_at_start(record.substr(0, 3), 2),
          record.size() > 3 && is_digit(record[3]) ? record[3] - '0' : 0,
          scaled_number_at_start(record.substr(std::min<std::size_t>(4, record.size())), 3)};
}

const std::uint32_t DateFilter::kFirstDayHead = leading_four("0010");

DateFilter::DateFilter(long from_code, long to_code)
    : from_(from_code * kDayCodeScale),
      to_(to_code * kDayCodeScale),
      head_from_(head_of(from_code, '0')),
      head_to_(head_of(to_code, '9')),
      first_head_(from_code * 10),
      last_head_(to_code * 10 + 9) {}

void add_dockets(std::string_view book, long first, long last, const DateFilter& dates,
                 SalesTotals& totals, [[maybe_unused]] ScanForm form) {
  const long whole = book.size() >= 8 ? static_cast<long>((book.size() - 8) / kRecordSize) + 1 : 0;
  const long whole_last = std::min(last, whole);
  if (first <= whole_last) {
    using AddWhole = void (*)(std::string_view, long, long, const DateFilter&, SalesTotals&);
    AddWhole add_whole = dates.wraps() ? add_whole_records<true> : add_whole_records<false>;
#if defined(QV_WIDE_VECTORS)
    if (form == ScanForm::kWideVectors)
      add_whole = dates.wraps() ? add_whole_records_wide<true> : add_whole_records_wide<false>;
#endif
    add_whole(book, first, whole_last, dates, totals);
  }
  for (long n = std::max(first, whole_last + 1); n <= last; ++n)
    add_by_fields(record_of(book, n), dates, totals);
}

}  // namespace qv
