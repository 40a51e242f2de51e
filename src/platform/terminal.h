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

  // False only when the terminal has no key for a key poll. Each terminal
  // keeps it up to date (its input may come on another thread); one that
  // never clears it is simply always asked.
  bool input_may_wait() const { return (waiting_.load(std::memory_order_acquire) & kInput) != 0; }

  // True when a key poll would find no key at all: none at the terminal and
  // none in the console's type-ahead, which the console notes here with
  // set_stuffed(). One word, read inline with no call and no system call,
  // so that the poll a scan makes of every docket costs next to nothing
  // while no key waits.
  bool nothing_waits() const { return waiting_.load(std::memory_order_acquire) == 0; }
  void set_stuffed(bool stuffed) { set_bit(kStuffed, stuffed); }

 protected:
  void set_input_may_wait(bool may) { set_bit(kInput, may); }

 private:
  static constexpr unsigned kInput = 1;
  static constexpr unsigned kStuffed = 2;
  void set_bit(unsigned bit, bool on) {
    if (on)
      waiting_.fetch_or(bit, std::memory_order_acq_rel);
    else
      waiting_.fetch_and(~bit, std::memory_order_acq_rel);
  }
  std::atomic<unsigned> waiting_{kInput};
};

}  // namespace qv
