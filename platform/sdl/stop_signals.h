// The signals that ask the program to end: SIGINT, SIGTERM and SIGHUP (the terminal went
// away). While installed they are only noted; the program ends at its next wait point
// with exit code 128 + the signal's number, in order, as a closed window ends it.
#pragma once

namespace platform {

class StopSignals {
 public:
  StopSignals();   // installs the handlers; no signal is pending
  ~StopSignals();  // puts the previous handlers back and forgets a pending signal
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
};

// The signal that arrived first, 0 while none has.
int PendingStopSignal();
// A descriptor that becomes readable when a stop signal arrives, for a sleep to wake up
// on whichever thread the signal reached; -1 while no handlers are installed.
int StopSignalFd();

}  // namespace platform
