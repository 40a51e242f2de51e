/*
 * The constructor blocks three signals and saves the mask it found, which the destructor restores,
 * so holds can nest.
 */
#include "platform/signal_hold.h"

namespace qv {

SignalHold::SignalHold() {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGHUP);
  sigaddset(&held, SIGTERM);
  sigaddset(&held, SIGINT);
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

SignalHold::~SignalHold() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace qv
