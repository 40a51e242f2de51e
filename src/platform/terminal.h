#pragma once
// The one interface to the outside world for screen, keys and sound.
#include <atomic>

#include "platform/screen.h"

namespace qv {

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the screen model (cells, colours, cursor).
  virtual void show(const Screen& screen) = 0;
  // Takes a key: waits for one when `wait`, otherwise gives kNoKey at once
  // when none is waiting. Alt+C and Ctrl+Break come back as their codes.
  virtual int read_key(bool wait) = 0;
  // Sounds a tone and returns when it is over (ticks of 1/18.2 s).
  virtual void tone(int hertz, int ticks) = 0;
  // Hands the terminal over to another program, and takes it back. After
  // resume the terminal shows what that program left; `screen` is updated
  // with it where the terminal can read it back.
  virtual void suspend() = 0;
  virtual void resume(Screen& screen) = 0;
  // Drops the keys typed ahead that the program has not read yet.
  virtual void discard_typed_ahead() {}
  // Gives the terminal back as it was before the program started.
  virtual void restore() = 0;

  // False only when a key poll would find no key: the console asks this,
  // with no call and no system call, before it asks read_key, so that the
  // poll a scan makes of every docket costs next to nothing while no key
  // waits. Each terminal keeps it up to date (its input may come on another
  // thread); one that never clears it is simply always asked.
  bool input_may_wait() const { return input_may_wait_.load(std::memory_order_acquire); }

 protected:
  void set_input_may_wait(bool may) { input_may_wait_.store(may, std::memory_order_release); }

 private:
  std::atomic<bool> input_may_wait_{true};
};

}  // namespace qv
