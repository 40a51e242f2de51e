#pragma once
// What the sales analysis and the stock list share: reading the whole book
// once, the order test of the docket range, the walk over the range with its
// key poll, and the list pause of a detail list on the screen.
#include <algorithm>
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
// The same for a scan that only looks at the text.
bool read_whole_book(Console& console, const RunState& state, BookText& book);

// False, after a tone and a box, when the range runs backwards.
bool range_in_order(Console& console, long from, long to);

// Visits dockets from..to of the book text, polling the keyboard before
// each one. Esc makes the docket in hand the last: `to` becomes it and the
// docket is still visited. Any other key polled is dropped. The end is read
// again before every docket, since Esc moves it. True when Esc cut the range.
template <typename Visit>
bool scan_dockets(Console& console, std::string_view book, long from, long& to, Visit&& visit) {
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

// The same walk for a scan whose visits change nothing but the caller's own
// sums: the dockets are polled a block at a time, each docket still polled
// once and in order, and the block as far as the polls let it run is then
// handed to `visit_block` (first, last) whole, so that the sums run in one
// tight loop with no call in it. Esc at a poll makes that docket the last,
// as above. A block of 4096 dockets is polled in about a microsecond and
// summed in a few, so a key is still acted on at once; fewer blocks make
// fewer starts of the tight loop.
inline constexpr long kScanBlock = 4096;

// Polls the keyboard once for each of dockets first..last in turn, and
// gives the docket whose poll took Esc (the polls stop there), or 0. Out of
// line, so that its loop holds the console in a register.
long poll_dockets(Console& console, long first, long last);

template <typename VisitBlock>
bool scan_docket_blocks(Console& console, long from, long& to, VisitBlock&& visit_block) {
  QV_ROUTINE("SCANDOCKETS");
  console.refresh();  // as scan_dockets
  bool interrupted = false;
  for (long first = from; first <= to;) {
    long last = std::min(to, first + kScanBlock - 1);
    if (const long esc_at = poll_dockets(console, first, last); esc_at != 0) {
      to = last = esc_at;
      interrupted = true;
    }
    visit_block(first, last);
    first = last + 1;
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
