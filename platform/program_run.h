// One run of a program on a back-end, the same for the window, the page and the headless
// runs: the back-end is installed, the program runs, and however it ends the speaker is
// silenced, graphics are closed and the null back-end is back, in that order. A runtime
// error's report goes to stderr, and the back-end shows it before it goes.
#pragma once

#include <functional>
#include <string>

#include "platform/backend.h"

namespace platform {

struct ProgramEnd {
  enum Kind {
    Returned,      // the program returned Code
    Stopped,       // a ProgramStop ended it (a closed window, a signal) with its Code
    InputEnded,    // no more input would come (the end of a script); Code 0
    RuntimeError,  // a runtime error; its report is on stderr and in Report
    CheckFailed,   // a replay's check did not hold, said on stderr and in Report; Code 4
    Failed,        // any other failure, said on stderr and in Report; Code 1
  };
  Kind How;
  int Code;
  std::string Report;
};

ProgramEnd RunProgram(Backend& backend, const std::function<int()>& program);

// A back-end on which a watcher may take a recording back to its start.
class Rewindable {
 public:
  // The program was stopped because the watcher went back: it is to run again.
  virtual bool StartsAgain() const = 0;
  // The watched program ended by itself: its end is held until the watcher goes back
  // (true) or stops (false).
  virtual bool HoldsEndOfWatched() = 0;
  // The platform is fresh again for the next run.
  virtual void StartedAgain() = 0;

 protected:
  ~Rewindable() = default;
};

// RunProgram, and again from a fresh clock, keyboard, mouse driver and play modes (a
// recording holds its own) for as long as the watcher goes back.
ProgramEnd RunRewindable(Backend& backend, Rewindable& rewindable,
                         const std::function<int()>& program);

}  // namespace platform
