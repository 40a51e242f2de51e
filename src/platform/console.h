#pragma once
// The console services the program runs on: screen, keys, tone, line output
// with its screen echo and printing, the settings of entry fields, and the
// outside services (files, clock, host name, shell). One Console is built in
// main() over the real world and in tests over a scripted one.
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host_name.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/terminal.h"

namespace qv {

class BoxRecorder;
class Printer;

class Console {
 public:
  Console(Terminal& terminal, Files& files, Clock& clock, HostName& host, Shell& shell);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Screen& screen() { return screen_; }
  Terminal& terminal() { return terminal_; }
  Files& files() { return files_; }
  Clock& clock() { return clock_; }
  HostName& host() { return host_; }
  Shell& shell() { return shell_; }
  Printer& printer() { return *printer_; }

  // Screen shortcuts.
  void say(int row, int col, std::string_view text) { screen_.say(row, col, text); }
  void set_colour(int colour) { screen_.set_colour(colour); }

  // Line output: CR LF, then the text. Same-line output: the text alone.
  // Both reach the screen while screen echo is on and the print target
  // while printing is on.
  void line_out(std::string_view text);
  void same_line_out(std::string_view text);
  bool screen_echo() const { return screen_echo_; }
  void set_screen_echo(bool on) { screen_echo_ = on; }

  // Keys. Alt+C and Ctrl+Break end the program at any of these reads.
  int key_wait();
  // Takes a waiting key, or gives kNoKey at once. It draws nothing: the
  // screen reaches the terminal at the next key wait or tone. With nothing
  // stuffed and nothing at the terminal it is this one test, inline, since
  // a scan polls before every docket.
  int key_poll() {
    if (terminal_.nothing_waits()) return kNoKey;
    return take_key(false);
  }
  // Makes up to `count` key polls in a row that find no key, each one the
  // test of key_poll(), and gives how many it made: it stops before the
  // first poll that may find a key, which the caller then makes with
  // key_poll(). A scan polls once for every docket this way.
  long idle_polls(long count) {
    long n = 0;
    // Eight polls a round, their eight looks at the word tested together:
    // one jump for the eight. When a look finds something the round stops
    // at its first poll, as if the key had come a few nanoseconds sooner.
    const Terminal& terminal = terminal_;
    auto waits = [&terminal] { return static_cast<unsigned>(!terminal.nothing_waits()); };
    for (; n + 8 <= count; n += 8) {
      if (waits() | waits() | waits() | waits() | waits() | waits() | waits() | waits()) return n;
    }
    while (n < count && terminal.nothing_waits()) ++n;
    return n;
  }
  int last_key() const { return last_key_; }
  void set_last_key(int key) { last_key_ = key; }
  // Clears the type-ahead and queues the keys; a zero key only clears it and
  // makes the next key read set the last key to 0.
  void stuff(std::initializer_list<int> keys);
  // A key waiting, without taking it (the range check waits this way).
  int key_peek_wait();

  void tone(int hertz, int ticks);

  // "Press any key to continue..." and a key wait.
  void any_key_wait();

  // Confirm mode of entry fields: off, a field's last position typed leaves
  // it; on, Enter is needed.
  bool confirm() const { return confirm_; }
  void set_confirm(bool on) { confirm_ = on; }

  // Draws the screen model on the terminal (done before every key wait and
  // tone). A scan does it before its first docket, so that what it wrote
  // before the scan ("working...") stands on the terminal while it runs.
  void refresh();

  // Told of every message box once it is answered. The program sets none,
  // so a run keeps no box; a test sets one to see the boxes of its run.
  void set_box_recorder(BoxRecorder* recorder) { box_recorder_ = recorder; }
  BoxRecorder* box_recorder() const { return box_recorder_; }

 private:
  int take_key(bool wait);
  [[noreturn]] void cancel();
  // Tells the terminal whether the type-ahead holds keys (nothing_waits()).
  void type_ahead_changed() { terminal_.set_stuffed(!type_ahead_.empty()); }

  Terminal& terminal_;
  Files& files_;
  Clock& clock_;
  HostName& host_;
  Shell& shell_;
  Screen screen_;
  std::unique_ptr<Printer> printer_;
  std::deque<int> type_ahead_;
  int last_key_ = 0;
  bool screen_echo_ = true;
  bool confirm_ = false;
  std::uint64_t shown_version_ = ~std::uint64_t{0};
  BoxRecorder* box_recorder_ = nullptr;
};

}  // namespace qv
