#pragma once
// Which dockets of a range the stock take's list names as missing, read
// from the stock take's copy of the book 64 at a time.
#include <cstdint>
#include <string_view>

#include "platform/cpu_features.h"

namespace qv {

// Which of dockets first..last (at most 64 of them) are missing, as
// is_missing_docket() sees them: docket first in bit 0. `form` one that
// the machine runs.
std::uint64_t missing_bits(std::string_view book_copy, long first, long last,
                           ScanForm form = scan_form_here());

}  // namespace qv
