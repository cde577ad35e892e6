// Work that must be done however the program ends, also by a stop that cannot unwind the
// program's calls (the display lost inside the window system's library): the program
// registers it for as long as it is pending.
#pragma once

#include <functional>

namespace platform {

class ScopedStopWork {
 public:
  explicit ScopedStopWork(std::function<void()> work);
  ScopedStopWork(const ScopedStopWork&) = delete;
  ScopedStopWork& operator=(const ScopedStopWork&) = delete;
  ~ScopedStopWork();  // no longer pending
};

// Runs the pending work once, if there is any; a runtime error in it is reported on
// stderr. Never throws.
void RunStopWork();

}  // namespace platform
