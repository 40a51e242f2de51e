#pragma once
// Holds back hangup, termination and interrupt signals while it lives, for
// a few system calls that must not be torn apart (two renames that move a
// file out of a name and another into it). A signal that arrives meanwhile
// is delivered when the hold ends.
#include <signal.h>

namespace qv {

class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace qv
