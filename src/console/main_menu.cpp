#include "console/menu.h"

#include "platform/call_chain.h"
#include "platform/message_box.h"

namespace qv {

int MAIN(Console&) { return 0; }
RunState start_up(Console&) { return {}; }
std::string USERNAME(Console&) { return "user"; }
void write_settings(Console&, const std::string&) {}

bool require_book(Console& console, RunState& state) {
  if (book_current(state)) return true;
  console.tone(600, 5);
  message_box(console, "Data invalid.");
  state.nMenuOption = 2;
  return false;
}

}  // namespace qv
