// Running a program on a back-end.
#include "platform/program_run.h"

#include <cstdio>
#include <exception>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/play_modes.h"
#include "platform/runtime_error.h"
#include "platform/speaker.h"
#include "platform/turn_check.h"

namespace platform {

namespace {

// Whatever ends the program, the back-end goes only after the program stopped using it.
class Installed {
 public:
  explicit Installed(Backend& backend) { InstallBackend(&backend); }
  // CloseGraph is called only with graphics open, as the program may end before it opens them or
  // after it closes them.
  ~Installed() {
    NoSound();
    if (GraphicsOpen()) CloseGraph();
    InstallBackend(nullptr);
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;
};

}  // namespace

ProgramEnd RunProgram(Backend& backend, const std::function<int()>& program) {
  // Declared outside the try, so it is destroyed only after a handler has run: ShowReport still
  // finds the back-end installed and the graphics as the program left them.
  const Installed installed(backend);
  try {
    return {ProgramEnd::Returned, program(), {}};
  } catch (const RuntimeFailure& failure) {
    ReportRuntimeFailure(failure);
    backend.ShowReport(failure.what());
    return {ProgramEnd::RuntimeError, failure.Code, failure.what()};
  } catch (const CheckFailed& failure) {
    std::string report = std::string("vortel: ") + failure.what();
    std::fprintf(stderr, "%s\n", report.c_str());
    return {ProgramEnd::CheckFailed, failure.Code, std::move(report)};
  } catch (const platform::InputEnded& end) {
    return {ProgramEnd::InputEnded, end.Code, {}};
  } catch (const ProgramStop& stop) {
    return {ProgramEnd::Stopped, stop.Code, {}};
  } catch (const std::exception& e) {
    // Handlers are tried in order, so this general one stays last, or it would take any type
    // derived from std::exception before its own handler.
    std::string report = std::string("vortel: ") + e.what();
    std::fprintf(stderr, "%s\n", report.c_str());
    return {ProgramEnd::Failed, 1, std::move(report)};
  }
}

ProgramEnd RunRewindable(Backend& backend, Rewindable& rewindable,
                         const std::function<int()>& program) {
  ProgramEnd end = RunProgram(backend, program);
  // StartsAgain is asked only after a stop and HoldsEndOfWatched only after a return; an end of
  // input, an error or a failed check finishes the loop.
  while ((end.How == ProgramEnd::Stopped && rewindable.StartsAgain()) ||
         (end.How == ProgramEnd::Returned && rewindable.HoldsEndOfWatched())) {
    // RunProgram has put the null back-end back by now. StartedAgain follows the four resets, as
    // it tells the watcher's side that they are done.
    ResetClock();
    ClearKeyboard();
    ResetMouseDriver();
    ResetPlayModes();
    rewindable.StartedAgain();
    end = RunProgram(backend, program);
  }
  return end;
}

}  // namespace platform
