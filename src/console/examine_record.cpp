// Option 4, "Examine record": shows the record of one docket after another
// in a message box, over the menu screen, until 0 or a negative number.
#include <string>

#include "bookfile/book_file.h"
#include "console/big_letters.h"
#include "console/docket_prompt.h"
#include "console/menu.h"
#include "console/text_util.h"
#include "platform/call_chain.h"
#include "platform/form.h"
#include "platform/message_box.h"

namespace qv {

namespace {

void show_record(Console& console, const RunState& state, long docket) {
  QV_ROUTINE("SHOWRECORD");
  const std::string record = READRECORD(console.files(), state.book_file, docket);
  if (record == kEmptyRecord) {
    console.tone(1000, 5);
    message_box(console,
                "Record:" + right_aligned(static_cast<double>(docket), 5) + " - not captured.");
    return;
  }
  // A record that could not be read whole is shown too, as the line the
  // codec makes of what was there.
  message_box(console, "Prefix: " + state.cPrefix + ", Record " + std::to_string(docket) + ";" +
                           BURSTDATA(state.cPrefix, docket, record));
}

}  // namespace

void examine_record(Console& console, RunState& state) {
  QV_ROUTINE("EXAMINERECORD");
  if (!require_book(console, state)) return;
  SHOWPREFIX(console, state.cPrefix);
  for (;;) {
    long nRec = 0;
    console.set_colour(kWhiteOnBlue);
    Form form(console);
    form.number(16, 5, "Docket number: ", nRec, "999999");
    form.read();
    if (nRec <= 0) break;
    if (nRec > kHighestDocket) continue;
    show_record(console, state, nRec);
  }
  state.nMenuOption = 0;
}

}  // namespace qv
