/*
 * Sets up an option's screen, reads the current book and supports the walk over a docket range.
 * begin_option comes first, because its guard stops an option without a book before the read uses
 * the name in the run state.
 */
#include "console/docket_scan.h"

#include "console/big_letters.h"
#include "console/menu.h"
#include "platform/message_box.h"

namespace qv {

bool begin_option(Console& console, RunState& state, long option, std::string_view title) {
  QV_ROUTINE("BEGINOPTION");
  state.nMenuOption = option;
  console.set_colour(kWhiteOnBlue);
  console.screen().clear();
  console.say(1, 4, title);
  if (!require_book(console, state)) return false;
  SHOWPREFIX(console, state.cPrefix);
  return true;
}

namespace {

// The read of either kind of book text, with the box when it fails.
template <typename Text>
bool read_whole_book_into(Console& console, const RunState& state, Text& book) {
  QV_ROUTINE("READBOOK");
  if (read_book_text(console.files(), state.book_file, book)) return true;
  error_box(console, 5, "ERROR: Could not open " + state.book_file);
  return false;
}

}  // namespace

bool read_whole_book(Console& console, const RunState& state, std::string& book) {
  return read_whole_book_into(console, state, book);
}

bool read_whole_book(Console& console, const RunState& state, BookText& book) {
  return read_whole_book_into(console, state, book);
}

bool range_in_order(Console& console, long from, long to) {
  QV_ROUTINE("RANGECHECK");
  if (from <= to) return true;
  console.tone(500, 5);
  message_box(console, "Starting number greater than ending number.");
  return false;
}

// The result 0 means no Esc, so ranges must start at 1 or higher.
long poll_dockets(Console& console, long first, long last) {
  for (long n = first; n <= last; ++n) {
    // Skips as many dockets as idle_polls reports: from docket 1 of 10, a result of 4 moves to
    // docket 5, and 10 ends the walk.
    n += console.idle_polls(last - n + 1);
    if (n > last) break;
    if (console.key_poll() == kEsc) return n;
  }
  return 0;
}

void ListPause::after_line(Console& console) {
  // The test precedes the count: starting from 0, the 24th line pauses first, then every 23rd
  // after it.
  if (lines_ > 22 && on_) {
    QV_ROUTINE("LISTPAUSE");
    console.line_out("paused - press any key or Escape ");
    if (console.key_wait() == kEsc) {
      on_ = false;
      if (drop_type_ahead_) console.stuff({});
    }
    lines_ = 0;
  }
  ++lines_;
}

}  // namespace qv
