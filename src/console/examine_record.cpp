#include "console/menu.h"

namespace qv {

void examine_record(Console&, RunState&) {}

}  // namespace qv
