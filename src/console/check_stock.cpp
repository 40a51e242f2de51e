#include "console/menu.h"

namespace qv {

void check_stock(Console&, RunState&) {}

}  // namespace qv
