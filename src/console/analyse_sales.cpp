#include "console/menu.h"

namespace qv {

void analyse_sales(Console&, RunState&) {}

}  // namespace qv
