#include "console/menu.h"

namespace qv {

int MAIN(Console&) { return 0; }
RunState start_up(Console&) { return {}; }
std::string USERNAME(Console&) { return "user"; }
void write_settings(Console&, const std::string&) {}
bool require_book(Console&, RunState&) { return false; }

}  // namespace qv
