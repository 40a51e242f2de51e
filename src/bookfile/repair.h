#pragma once
// The integrity test of one book, with its repaired copy and backup file.
#include <string>

#include "platform/console.h"

namespace qv {

void REPAIR(Console& console, std::string prefix);

}  // namespace qv
