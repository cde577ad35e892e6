// Holding back the signals that ask the program to end (SIGINT, SIGTERM, SIGHUP) while a
// file is half made, so that none ends the program before the file is renamed into place
// or removed again: a signal that comes meanwhile arrives when the hold ends.
#pragma once

#include <csignal>

namespace platform {

class StopSignalHold {
 public:
  StopSignalHold();   // the signals wait from now on
  ~StopSignalHold();  // back to what was held before; a waiting signal arrives now
  StopSignalHold(const StopSignalHold&) = delete;
  StopSignalHold& operator=(const StopSignalHold&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace platform
