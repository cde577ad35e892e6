// The back-end of a program that chose none: no window, no input and no sound. Program
// time passes at once, and waiting for a key ends the run, since none will ever come.
#pragma once

#include "platform/backend.h"

namespace platform {

class NullBackend : public Backend {
 public:
  void ClockAdvanced(std::uint64_t) override {}
  void WaitForInput() override;  // throws InputEnded
};

}  // namespace platform
