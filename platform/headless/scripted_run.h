// Running the program against an input script on the headless back-end, as replays and
// end-to-end tests do.
#pragma once

#include <functional>

#include "platform/headless/headless_backend.h"
#include "platform/script/input_script.h"

namespace platform {

struct ScriptedRunResult {
  enum Kind { Exited, RuntimeError, ScriptEnd, CheckFailed };
  Kind How;
  int Code;  // the program's exit code, the runtime error's code, CheckFailedCode, or 0
};

// Starts from a fresh clock, keyboard and mouse driver, runs `program` with the script as
// its user, and afterwards closes graphics and puts the default back-end back. A runtime
// error is reported on stderr as the program would report it. `speaker`, when given, hears
// every change of the speaker.
ScriptedRunResult RunScripted(const InputScript& script, const std::function<int()>& program,
                              const HeadlessBackend::SpeakerListener& speaker = {});
// The same on a back-end made by the caller (with its listeners set). A check of the
// script's whose moment the run passed without its turn ends it as CheckFailed too, said
// on stderr, also when no wait point followed.
ScriptedRunResult RunScripted(HeadlessBackend& backend, const std::function<int()>& program);

}  // namespace platform
