// Stop signals held with the thread's signal mask; holds nest.
#include "platform/stop_signal_hold.h"

#include <pthread.h>

#include <initializer_list>

namespace platform {

StopSignalHold::StopSignalHold() {
  sigset_t held;
  sigemptyset(&held);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, sig);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

StopSignalHold::~StopSignalHold() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace platform
