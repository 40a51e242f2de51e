#include "console/menu.h"

namespace qv {

void list_stock(Console&, RunState&) {}

}  // namespace qv
