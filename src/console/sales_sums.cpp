#include "console/sales_sums.h"

#include <algorithm>
#include <cstdio>
#include <utility>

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

// The same sums sixteen records at a time on 512-bit vectors, with no add
// to a place in memory per record. Two byte permutes take the digits of
// eight records each: their first four characters in the low half, their
// amount fields in the high half. Two multiply-adds make each four digits
// one number in a 32-bit lane: the amount, and a key of 16 x day code +
// type code, so that the date filter is a compare of keys and the type
// code is the key's low four bits. Each type code then has a sum of its own
// in every lane, added to under the mask of the records of that type that
// the filter lets through: the count from bit 22 up, the amount below it.
// A lane takes at most one record a round, so kMostGroups (256) rounds
// fill at most 2^30 + 256 x 9999; the lanes are then added into the totals.

// GCC 12 takes the undefined first operand inside its own 512-bit
// intrinsics for an uninitialised variable (fixed in later releases).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#define QV_WIDEST [[gnu::target("avx512f,avx512bw,avx512vbmi")]]
constexpr unsigned kLaneCountBit = 22;

// The digits of the eight records at `eight`, the permute's `index` taking
// them from two loads (the second `kSecondLoad` bytes on), made numbers:
// the keys of the eight in the low half, their amounts in the high half.
// A character other than a digit sets its bit in `not_digits`.
constexpr int kSecondLoad = 14;
QV_WIDEST inline __m512i fours_of_eight(const char* eight, __m512i index, __mmask64& not_digits) {
  // Head characters (d, d, d, type) weigh 10, 1 and 16, 1; amounts 10, 1,
  // 10, 1. Then the pairs 160, 1 for the key (16 x day code + type) and
  // 100, 1 for the amount.
  const __m512i pair_weights =
      _mm512_inserti64x4(_mm512_set1_epi32(0x0110010A), _mm256_set1_epi32(0x010A010A), 1);
  const __m512i four_weights =
      _mm512_inserti64x4(_mm512_set1_epi32(0x100A0), _mm256_set1_epi32(0x10064), 1);
  const __m512i table_low = _mm512_loadu_si512(eight);
  const __m512i table_high = _mm512_loadu_si512(eight + kSecondLoad);
  const __m512i digits = _mm512_sub_epi8(_mm512_permutex2var_epi8(table_low, index, table_high),
                                         _mm512_set1_epi8('0'));
  not_digits |= _mm512_cmpgt_epu8_mask(digits, _mm512_set1_epi8(9));
  return _mm512_madd_epi16(_mm512_maddubs_epi16(digits, pair_weights), four_weights);
}

// Adds the lanes of each type code's sum to its totals.
QV_WIDEST inline void add_lane_sums(const __m512i (&sums)[kTypeCodes], SalesTotals& totals) {
  const __m512i amount_bits = _mm512_set1_epi32((1 << kLaneCountBit) - 1);
  for (int type = 0; type < kTypeCodes; ++type) {
    const __m512i sum = sums[type];
    totals.count[static_cast<std::size_t>(type)] +=
        _mm512_reduce_add_epi32(_mm512_srli_epi32(sum, kLaneCountBit));
    totals.amount[static_cast<std::size_t>(type)] +=
        static_cast<long long>(_mm512_reduce_add_epi32(_mm512_and_si512(sum, amount_bits))) *
        kAmountScale;
  }
}

// The mask of the records of type code kType among `counted`.
template <std::size_t kType>
QV_WIDEST inline __mmask16 of_type(const __m512i (&type_vectors)[kTypeCodes], __m512i types,
                                   __mmask16 counted) {
  if constexpr (kType == 0)
    return _mm512_mask_testn_epi32_mask(counted, types, types);
  else
    return _mm512_mask_cmpeq_epi32_mask(counted, types, type_vectors[kType]);
}

// Adds each record's `adds` to the sum of its type code, where `counted`.
// Written out for each type code, so that every sum stays in a register.
template <std::size_t... kType>
QV_WIDEST inline void add_to_type_sums(__m512i (&sums)[kTypeCodes],
                                       const __m512i (&type_vectors)[kTypeCodes], __m512i types,
                                       __mmask16 counted, __m512i adds,
                                       std::index_sequence<kType...>) {
  ((sums[kType] = _mm512_mask_add_epi32(sums[kType], of_type<kType>(type_vectors, types, counted),
                                        sums[kType], adds)),
   ...);
}

// Source byte s of eight records (0 to 79) in the permute's table of two
// loads, from the records and from kSecondLoad bytes on: no byte past the
// eighth record's amount field is read, so a book cut after it is no
// matter.
alignas(64) constexpr auto kDigitsOfEight = [] {
  std::array<std::uint8_t, 64> index{};
  for (int record = 0; record < 8; ++record) {
    for (int c = 0; c < 4; ++c) {
      const int head = record * kRecordSize + c;
      const int amount = head + 4;
      index[static_cast<std::size_t>(4 * record + c)] =
          static_cast<std::uint8_t>(head < 64 ? head : head - kSecondLoad + 64);
      index[static_cast<std::size_t>(32 + 4 * record + c)] =
          static_cast<std::uint8_t>(amount < 64 ? amount : amount - kSecondLoad + 64);
    }
  }
  return index;
}();

// At most this many groups of sixteen go into the lanes' sums before they
// are added into the totals: with more, the amounts of a lane could run
// into its count.
constexpr int kMostGroups = 256;

// Groups 0 to `groups` - 1 of sixteen records from `record` into the
// totals. A group with any other character than a digit is left to the
// caller: its number goes into `damaged`, and the count of them is
// returned. No call is made inside the loop, which would take the sums out
// of their registers.
template <bool kWraps>
QV_WIDEST [[gnu::noinline]] int add_groups(const char* record, int groups, const DateFilter& dates,
                                           SalesTotals& totals, int (&damaged)[kMostGroups]) {
  const __m512i digits_of_eight = _mm512_load_si512(kDigitsOfEight.data());
  const __m512i one_docket = _mm512_set1_epi32(1 << kLaneCountBit);
  const __m512i low_four_bits = _mm512_set1_epi32(0xF);
  const __m512i first_key = _mm512_set1_epi32(static_cast<int>(16 * (dates.first_head() / 10)));
  const __m512i last_key = _mm512_set1_epi32(static_cast<int>(16 * (dates.last_head() / 10) + 9));
  const __m512i day_one_key = _mm512_set1_epi32(16);
  // Each type code as a vector to compare with, kept in a register: left
  // to itself the compiler makes each one anew every round from a general
  // register, which costs more than the compare. Type code 0 needs none.
  __m512i type_vectors[kTypeCodes];
  for (int type = 1; type < kTypeCodes; ++type) {
    type_vectors[type] = _mm512_set1_epi32(type);
    asm("" : "+v"(type_vectors[type]));
  }

  __m512i sums[kTypeCodes];
  for (__m512i& sum : sums) sum = _mm512_setzero_si512();
  int damaged_count = 0;
  for (int group = 0; group < groups; ++group, record += 16 * kRecordSize) {
    __mmask64 not_digits = 0;
    const __m512i low = fours_of_eight(record, digits_of_eight, not_digits);
    const __m512i high = fours_of_eight(record + 8 * kRecordSize, digits_of_eight, not_digits);
    if (not_digits != 0) [[unlikely]] {
      damaged[damaged_count++] = group;
      continue;
    }
    const __m512i keys = _mm512_shuffle_i32x4(low, high, 0x44);
    const __m512i adds = _mm512_add_epi32(_mm512_shuffle_i32x4(low, high, 0xEE), one_docket);
    const __mmask16 from_first = _mm512_cmpge_epi32_mask(keys, first_key);
    const __mmask16 to_last = _mm512_cmple_epi32_mask(keys, last_key);
    const __mmask16 counted =
        kWraps ? _mm512_cmpge_epi32_mask(keys, day_one_key) & (from_first | to_last)
               : from_first & to_last;
    const __m512i types = _mm512_and_si512(keys, low_four_bits);
    add_to_type_sums(sums, type_vectors, types, counted, adds,
                     std::make_index_sequence<kTypeCodes>());
  }
  add_lane_sums(sums, totals);
  return damaged_count;
}

template <bool kWraps>
void add_whole_records_widest(std::string_view book, long first, long last, const DateFilter& dates,
                              SalesTotals& totals) {
  PackedSums packed = {};
  int damaged[kMostGroups];
  long n = first;
  while (n + 15 <= last) {
    const int groups = static_cast<int>(std::min<long>(kMostGroups, (last - n + 1) / 16));
    const char* record = book.data() + (n - 1) * kRecordSize;
    const int damaged_count = add_groups<kWraps>(record, groups, dates, totals, damaged);
    for (int k = 0; k < damaged_count; ++k) {
      const long at = n + 16L * damaged[k];
      sum_whole_records<kWraps>(record + 16L * damaged[k] * kRecordSize, at, at + 15, dates, packed,
                                totals);
    }
    n += 16L * groups;
  }
  sum_whole_records<kWraps>(book.data() + (n - 1) * kRecordSize, n, last, dates, packed, totals);
  add_packed(packed, totals);
}
#undef QV_WIDEST
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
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
    if (form == ScanForm::kWidestVectors)
      add_whole = dates.wraps() ? add_whole_records_widest<true> : add_whole_records_widest<false>;
#endif
    add_whole(book, first, whole_last, dates, totals);
  }
  for (long n = std::max(first, whole_last + 1); n <= last; ++n)
    add_by_fields(record_of(book, n), dates, totals);
}

}  // namespace qv
