// The scripted run: one program run with a headless back-end driven by a script.
#include "platform/headless/scripted_run.h"

#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/program_run.h"

namespace platform {

ScriptedRunResult RunScripted(const InputScript& script, const std::function<int()>& program,
                              const HeadlessBackend::SpeakerListener& speaker) {
  ResetClock();
  ClearKeyboard();
  ResetMouseDriver();
  HeadlessBackend backend(script);
  backend.ListenToSpeaker(speaker);
  const ProgramEnd end = RunProgram(backend, program);
  switch (end.How) {
    case ProgramEnd::RuntimeError:
    case ProgramEnd::Failed:
      return {ScriptedRunResult::RuntimeError, end.Code};
    case ProgramEnd::InputEnded:
      return {ScriptedRunResult::ScriptEnd, 0};
    default:
      return {ScriptedRunResult::Exited, end.Code};
  }
}

}  // namespace platform
