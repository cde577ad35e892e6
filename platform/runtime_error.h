// How the program stops from deep inside a call: a runtime error with its report, the end
// of its input, or the player closing the window. Each is thrown as a ProgramStop
// and caught by the program entry, which shuts graphics down and exits with `Code`.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/clock.h"

namespace platform {

namespace IoError {
constexpr int FileNotFound = 2, PathNotFound = 3, AccessDenied = 5, DiskRead = 100, DiskWrite = 101,
              FileNotOpen = 103, HeapOverflow = 203;
}

// `what()` says how the program stopped; `AtUs` is the program time it stopped at, before
// anything that runs while the stop unwinds moves the clock on.
class ProgramStop : public std::runtime_error {
 public:
  ProgramStop(int code, const std::string& what)
      : std::runtime_error(what), Code(code), AtUs(NowUs()) {}
  int Code;
  std::uint64_t AtUs;
};

// A failure with checking on: its report is one line such as
// "vortel: runtime error 100: read past end of file in 'vortel.res'".
class RuntimeFailure : public ProgramStop {
 public:
  RuntimeFailure(int code, const std::string& report) : ProgramStop(code, report) {}
};

// No input will come any more: the input script ran out, or there is none.
class InputEnded : public ProgramStop {
 public:
  InputEnded() : ProgramStop(0, "script-end") {}
};

// The window was closed (code 0), a signal arrived (128 + signal) or the display was lost
// (1); `how` says which, e.g. "the window was closed", "signal 15".
class WindowClosed : public ProgramStop {
 public:
  WindowClosed(int code, const std::string& how) : ProgramStop(code, how) {}
};

[[noreturn]] void RaiseRuntimeError(int code, const std::string& what, const std::string& file);
// The same report with the system's reason in brackets after the file: "... in
// 'vortel.res' (No space left on device)".
[[noreturn]] void RaiseRuntimeError(int code, const std::string& what, const std::string& file,
                                    const std::string& reason);

// Shuts graphics down and prints the report line on stderr.
void ReportRuntimeFailure(const RuntimeFailure& failure);

}  // namespace platform
