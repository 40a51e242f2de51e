#pragma once
// The real terminal: ncursesw over the user's terminal. The 24x80 screen
// model is drawn at the top left in UTF-8 (a larger terminal shows it there,
// a smaller one shows what fits), typed characters come back as CP437 bytes,
// and a tone is the bell followed by the tone's length in silence.
#include <chrono>
#include <optional>

#include "platform/screen.h"
#include "platform/terminal.h"

struct screen;  // ncurses' own SCREEN

namespace qv {

class CursesTerminal : public Terminal {
 public:
  // Takes the terminal; throws std::runtime_error when there is none to take.
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void show(const Screen& screen) override;
  int read_key(bool wait) override;
  void tone(int hertz, int ticks) override;
  void suspend() override;
  void resume(Screen& screen) override;
  void discard_typed_ahead() override;
  // Safe to call more than once, and from every way out of the program.
  void restore() override;

 private:
  using Instant = std::chrono::steady_clock::time_point;
  struct Input {
    int key;  // kNoKey: something came that means nothing to the program
    Instant at;
  };

  void set_up_colours();
  // Puts the rows of `screen` that differ from what is shown (all of them
  // when `all_rows`) into curses, and the cursor, and refreshes.
  void draw(const Screen& screen, bool all_rows);
  void place_cursor();
  // Waits up to `timeout_ms` (-1: for ever) for one input; none when nothing came.
  std::optional<Input> take_input(int timeout_ms);
  void set_timeout(int timeout_ms);
  static bool input_at_end();

  ::screen* curses_ = nullptr;
  bool active_ = false;
  bool suspended_ = false;
  bool palette16_ = false;
  int timeout_ms_ = -2;  // the input timeout curses has now; -2 before the first read
  int cursor_visibility_ = -1;  // what curs_set was last given
  Screen shown_;  // the model as last drawn
  bool drawn_ = false;  // false until the first draw
  bool repaint_ = false;  // the terminal holds what curses did not draw
  std::optional<Input> pending_;  // read while looking behind an Esc
  int failed_reads_ = 0;  // waits in a row that ended without a key
};

}  // namespace qv
