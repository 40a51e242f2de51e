#pragma once
// What the sales analysis and the stock list share: reading the whole book
// once, the order test of the docket range, the walk over the range with its
// key poll, and the list pause of a detail list on the screen.
#include <string>
#include <string_view>

#include "bookfile/book_file.h"
#include "console/run_state.h"
#include "platform/call_chain.h"
#include "platform/console.h"
#include "platform/keys.h"

namespace qv {

// The start of both options: the menu is to propose `option` again, the
// screen is cleared in colour 0 with `title` at (1,4), then the no-book
// guard and the prefix block. False when no book is current.
bool begin_option(Console& console, RunState& state, long option, std::string_view title);

// Reads the current book into `book`. A book file that cannot be opened at
// all is not taken for a book of empty records: the operator hears a tone,
// reads "ERROR: Could not open " and the name, and gets false. A short book,
// or one cut by a zero byte, is read as far as it goes.
bool read_whole_book(Console& console, const RunState& state, std::string& book);

// False, after a tone and a box, when the range runs backwards.
bool range_in_order(Console& console, long from, long to);

// Visits dockets from..to of the book text, polling the keyboard before
// each one. Esc makes the docket in hand the last: `to` becomes it and the
// docket is still visited. Any other key polled is dropped. The end is read
// again before every docket, since Esc moves it. True when Esc cut the range.
template <typename Visit>
bool scan_dockets(Console& console, const std::string& book, long from, long& to, Visit&& visit) {
  QV_ROUTINE("SCANDOCKETS");
  // The polls draw nothing: what stands on the screen now is shown for the
  // length of the scan.
  console.refresh();
  bool interrupted = false;
  for (long n = from; n <= to; ++n) {
    if (console.key_poll() == kEsc) {
      to = n;
      interrupted = true;
    }
    visit(n, record_of(book, n));
  }
  return interrupted;
}

// The pause of a detail list on the screen: after a line, once more than 22
// lines have gone by since the last pause (counting from `lines_before`),
// "paused - press any key or Escape " and a key wait. Esc there turns the
// pauses off for the rest of the list without ending it.
class ListPause {
 public:
  // `drop_type_ahead`: Esc at the pause also throws away keys typed ahead,
  // so an Esc typed twice does not then stop the list as well.
  ListPause(int lines_before, bool drop_type_ahead)
      : lines_(lines_before), drop_type_ahead_(drop_type_ahead) {}

  void after_line(Console& console);

 private:
  int lines_;
  bool on_ = true;
  bool drop_type_ahead_;
};

}  // namespace qv
