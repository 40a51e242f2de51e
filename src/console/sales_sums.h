#pragma once
// The sums of the sales analysis: the captured dockets of a range of
// numbers and of capture dates, counted and their amount fields summed by
// type code, read from the book text as the analysis reads every record.
#include <array>
#include <cstdint>
#include <numeric>
#include <string_view>

#include "platform/cpu_features.h"

namespace qv {

inline constexpr int kTypeCodes = 10;

// Amount fields are tens of cents. A damaged field may hold a decimal point
// ("12.5"), so each is kept in thousandths of a ten-cent unit: every field
// of four characters then sums exactly as a whole number.
inline constexpr long long kAmountScale = 1000;

// Day codes are kept in hundredths, since a damaged field may hold a point
// ("7.5" lies between day codes 7 and 8).
inline constexpr long long kDayCodeScale = 100;

// What the analysis reads of a record: its day code, its type code (0 when
// the 4th character is no digit or missing) and its amount.
struct SaleFields {
  long long day_code;  // hundredths
  int type;
  long long amount;  // thousandths of a ten-cent unit
};
SaleFields read_sale(std::string_view record);

struct SalesTotals {
  std::array<long, kTypeCodes> count{};
  std::array<long long, kTypeCodes> amount{};

  // A docket not counted adds nothing; adding zero rather than jumping past
  // the sums keeps the scan free of a jump that no pattern predicts.
  void add(const SaleFields& sale, bool counted) {
    count[static_cast<std::size_t>(sale.type)] += counted;
    amount[static_cast<std::size_t>(sale.type)] += counted ? sale.amount : 0;
  }
  long total_count() const { return std::accumulate(count.begin(), count.end(), 0L); }
  long long total_amount() const { return std::accumulate(amount.begin(), amount.end(), 0LL); }
  bool operator==(const SalesTotals&) const = default;
};

// The date filter, on day codes (1 to 372). A range whose end lies before
// its start runs over the end of the year. Either way a day code below 1 is
// never a sale: the docket was not captured, or lies beyond the end of a
// short book.
class DateFilter {
 public:
  DateFilter(long from_code, long to_code);
  // `code` in hundredths, as read_sale() gives it.
  bool counts(long long code) const {
    if (wraps()) return (code >= kDayCodeScale) & ((code <= to_) | (code >= from_));
    // The start is at least day code 1, so the test below it is implied.
    return (code >= from_) & (code <= to_);
  }
  bool wraps() const { return to_ < from_; }

  // The same test for a record of eight digits, on its first four
  // characters (day code and type code): the range runs from the from day
  // code with type 0 to the to day code with type 9. As leading_four()
  // gives them the characters compare as their numbers do.
  template <bool kWraps>
  bool counts_head(std::uint32_t head) const {
    if constexpr (kWraps) {
      return (head >= kFirstDayHead) & ((head <= head_to_) | (head >= head_from_));
    } else {
      return head - head_from_ <= head_to_ - head_from_;
    }
  }
  // The ends of that range as the numbers the four digits make.
  long first_head() const { return first_head_; }
  long last_head() const { return last_head_; }

 private:
  static const std::uint32_t kFirstDayHead;  // "0010"

  long long from_;
  long long to_;
  std::uint32_t head_from_;
  std::uint32_t head_to_;
  long first_head_;
  long last_head_;
};

// Adds dockets first..last (1 to 32000) of the book text to `totals`, each
// as read_sale() and the filter see it. `form` kWideVectors only where the
// machine has them.
void add_dockets(std::string_view book, long first, long last, const DateFilter& dates,
                 SalesTotals& totals, ScanForm form = scan_form_here());

}  // namespace qv
