#include "bookfile/repair.h"

namespace qv {

void REPAIR(Console&, std::string) {}

}  // namespace qv
