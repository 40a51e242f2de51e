#pragma once
// The real terminal: ncursesw draws the 24x80 screen model at the top left
// in UTF-8 (a larger terminal shows it there; while a terminal is smaller, a
// notice asks for 80x24 in its place), and a tone is the bell followed by
// the tone's length in silence.
//
// Keys do not go through curses. A reader thread takes the terminal's bytes
// as they arrive, stamps each with its arrival time and queues it; the
// program's keys are decoded from that queue (key_decode.h). So a key poll
// with nothing queued is one flag test, no system call; Esc and Alt+C are
// told apart by when their bytes came, not by when the program got round to
// reading them; and a byte that means nothing is dropped rather than waited on.
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/key_decode.h"
#include "platform/screen.h"
#include "platform/terminal.h"

struct screen;  // ncurses' own SCREEN

namespace qv {

class CursesTerminal : public Terminal {
 public:
  // Takes the terminal on standard input and output; throws
  // std::runtime_error, before anything is drawn, when there is none that
  // can show the screen.
  CursesTerminal();
  // The same on another terminal (a pseudo-terminal, say); both descriptors
  // stay the caller's.
  CursesTerminal(int in_fd, int out_fd);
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
  void set_up_colours();
  // Puts the rows of `screen` that differ from what is shown (all of them
  // when `all_rows`) into curses, and the cursor, and refreshes.
  void draw(const Screen& screen, bool all_rows);
  void place_cursor();
  // Follows a change of the terminal's size: the screen, or the notice.
  void take_new_size();
  void draw_too_small_notice();

  // read_key past its quick test: with the queue's lock, waiting when `wait`.
  [[gnu::noinline]] int take_key(bool wait);
  void start_reader();
  void stop_reader();
  void reader_loop();
  // The next key from the queue, with the lock held; kNoKey when none is
  // decided. `decide_at_ms` gets the time to look again when bytes wait
  // that only time decides, -1 otherwise.
  int next_queued_key(long& decide_at_ms);

  int in_fd_;
  int out_fd_;
  std::FILE* in_file_ = nullptr;  // ours to close when not standard input
  std::FILE* out_file_ = nullptr;
  ::screen* curses_ = nullptr;
  bool active_ = false;
  bool suspended_ = false;
  bool palette16_ = false;
  int cursor_visibility_ = -1;  // what curs_set was last given
  Screen shown_;                // the model as last given to show
  bool drawn_ = false;          // false until the first draw
  bool repaint_ = false;        // the terminal holds what curses did not draw
  bool too_small_ = false;      // the notice stands in place of the screen

  // The input queue, filled by the reader thread.
  std::thread reader_;
  int wake_pipe_[2] = {-1, -1};  // wakes the reader: to stop, or on a resize
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<InputByte> queued_;  // guarded by mutex_
  bool input_ended_ = false;       // guarded: the terminal hung up
  bool stopping_ = false;          // guarded: the reader is to end
  // input_may_wait() (the base's flag) is set while something waits: bytes,
  // the end of the input or a new size. It is read without the lock, so
  // that a poll with nothing waiting costs nothing.
};

}  // namespace qv
