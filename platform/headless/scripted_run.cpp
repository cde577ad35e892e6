// The scripted run: one program run with a headless back-end driven by a script.
#include "platform/headless/scripted_run.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/program_run.h"
#include "platform/turn_check.h"

namespace platform {

// Starts the clock, keyboard and mouse driver afresh, runs the program on the back-end and sorts
// the way it ended into a result kind and code. The overload that takes a script builds a back-end
// for this one run and hands over to the other. A failed check outranks whatever other end the run
// came to.
ScriptedRunResult RunScripted(const InputScript& script, const std::function<int()>& program,
                              const HeadlessBackend::SpeakerListener& speaker) {
  ResetClock();
  ClearKeyboard();
  ResetMouseDriver();
  HeadlessBackend backend(script);
  backend.ListenToSpeaker(speaker);
  return RunScripted(backend, program);
}

ScriptedRunResult RunScripted(HeadlessBackend& backend, const std::function<int()>& program) {
  ResetClock();
  ClearKeyboard();
  ResetMouseDriver();
  const ProgramEnd end = RunProgram(backend, program);
  // The back-end throws CheckFailed only at a wait point or a completed turn, so a program that
  // exits with 0 before either still ends as CheckFailed here.
  if (end.How != ProgramEnd::CheckFailed && !backend.CheckFailure().empty()) {
    std::fprintf(stderr, "vortel: %s\n", backend.CheckFailure().c_str());
    return {ScriptedRunResult::CheckFailed, CheckFailedCode};
  }
  switch (end.How) {
    case ProgramEnd::RuntimeError:
    case ProgramEnd::Failed:
      return {ScriptedRunResult::RuntimeError, end.Code};
    case ProgramEnd::CheckFailed:
      return {ScriptedRunResult::CheckFailed, end.Code};
    case ProgramEnd::InputEnded:
      return {ScriptedRunResult::ScriptEnd, 0};
    default:
      return {ScriptedRunResult::Exited, end.Code};
  }
}

}  // namespace platform
