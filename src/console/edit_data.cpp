#include "console/menu.h"

namespace qv {

void edit_data(Console&, RunState&) {}

}  // namespace qv
