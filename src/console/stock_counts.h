#pragma once
// The counts of the stock list: the dockets of a range whose goods are
// still in the shop, never captured or prepaid, read from the book text.
#include <string_view>

#include "platform/cpu_features.h"

namespace qv {

// Captured as a prepayment: the 4th character is "8".
inline bool is_prepaid(std::string_view record) {
  return record.size() > 3 && record[3] == '8';
}

// Never captured (the record reads as the number 0, which an empty record
// beyond a short book and one that begins with a letter do as well), or
// captured as a prepayment.
bool is_stock(std::string_view record);

struct StockCounts {
  long stock = 0;
  long prepaid = 0;  // of those
  bool operator==(const StockCounts&) const = default;
};

// Dockets first..last (1 to 32000) of the book text counted as is_stock()
// and is_prepaid() see them. `form` kWideVectors only where the machine
// has them.
StockCounts count_stock(std::string_view book, long first, long last,
                        ScanForm form = scan_form_here());

}  // namespace qv
