#include "console/menu.h"

namespace qv {

void initialise_book(Console&, RunState&) {}
void set_prefix(Console&, RunState&) {}

}  // namespace qv
