#pragma once
// Eight whole records of a book text looked at together, in a few vector
// compares where the machine has them. The stock list and the stock take's
// list ask the same few questions of every docket, and a record at a time
// those questions cost more than the rest of the scan.
#include <cstdint>

#include "platform/cpu_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(QV_WIDE_VECTORS)
#include <immintrin.h>
#endif

namespace qv {

// Bit 8k stands for record k (0 to 7) of the eight; other bits are 0.
struct EightRecords {
  bool all_digits = false;         // the eight characters of every record are digits
  std::uint64_t not_captured = 0;  // "00000000"
  std::uint64_t prepaid = 0;       // its 4th character is "8"
  std::uint64_t cleared = 0;       // it begins with "403"
};

inline constexpr std::uint64_t kEachRecord = 0x0101010101010101u;

// The number of records that a set of bits above stands for: the bytes,
// each 0 or 1, summed into the top byte by one multiply.
inline int records_in(std::uint64_t bits) {
  return static_cast<int>((bits * kEachRecord) >> 56);
}

#if defined(__SSE2__)
// Whether the vector form below is built on this machine; without it the
// callers look at one record at a time.
inline constexpr bool kEightRecordsAtOnce = true;

// The records at p, p + 10, ..., p + 70 (their first eight characters).
inline EightRecords look_at_eight_records(const char* p) {
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i eight = _mm_set1_epi8('8');
  const __m128i cleared_mark =
      _mm_setr_epi8('4', '0', '3', 0, 0, 0, 0, 0, '4', '0', '3', 0, 0, 0, 0, 0);
  std::uint64_t zeros = 0, eights = 0, marks = 0, digits = 0;
  for (int i = 0; i < 4; ++i) {
    // Two records, eight characters each, side by side.
    const char* at = p + 20 * i;
    const __m128i v =
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + 10)));
    const __m128i value = _mm_sub_epi8(v, zero);
    const int shift = 16 * i;
    auto mask = [&](__m128i m) {
      // The mask of 16 bytes has 16 bits, none above.
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m))) << shift;
    };
    zeros |= mask(_mm_cmpeq_epi8(v, zero));
    eights |= mask(_mm_cmpeq_epi8(v, eight));
    marks |= mask(_mm_cmpeq_epi8(v, cleared_mark));
    // A digit less '0' is 0 to 9 as an unsigned byte; anything else is more.
    digits |= mask(_mm_cmpeq_epi8(_mm_min_epu8(value, nine), value));
  }
  EightRecords r;
  r.all_digits = digits == ~std::uint64_t{0};
  // A record is all zeros when the eight bits of its byte are all set.
  zeros &= zeros >> 4;
  zeros &= zeros >> 2;
  zeros &= zeros >> 1;
  r.not_captured = zeros & kEachRecord;
  r.prepaid = (eights >> 3) & kEachRecord;
  r.cleared = marks & (marks >> 1) & (marks >> 2) & kEachRecord;
  return r;
}
#else
inline constexpr bool kEightRecordsAtOnce = false;
inline EightRecords look_at_eight_records(const char*) {
  return {};
}
#endif

#if defined(QV_WIDE_VECTORS)
// For the scans' 256-bit forms (only called where wide_vectors_available()):
// two records from `p` (p and p + 10), the eight characters of each in one
// 64-bit lane.
[[gnu::target("avx2")]] inline __m128i two_records(const char* p) {
  const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  return _mm_castpd_si128(
      _mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(p + 10)));
}

// Four records from `p` (p, p + 10, p + 20, p + 30) in the same way.
[[gnu::target("avx2")]] inline __m256i four_records(const char* p) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(two_records(p)), two_records(p + 20), 1);
}

// Whether the eight characters of each of the eight records in `first` and
// `second` (as four_records() gives them) are all digits.
[[gnu::target("avx2")]] inline bool all_digits(__m256i first, __m256i second) {
  const __m256i zero = _mm256_set1_epi8('0');
  const __m256i nine = _mm256_set1_epi8(9);
  // A digit less '0' is 0 to 9 as an unsigned byte, and 0 once 9 is taken
  // from it with saturation; anything else stays above 0.
  const __m256i not_digits = _mm256_or_si256(_mm256_subs_epu8(_mm256_sub_epi8(first, zero), nine),
                                             _mm256_subs_epu8(_mm256_sub_epi8(second, zero), nine));
  return _mm256_testz_si256(not_digits, not_digits) != 0;
}
#endif

}  // namespace qv
