// The scripted run: one program run with a headless back-end driven by a script.
#include "platform/headless/scripted_run.h"

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/runtime_error.h"
#include "platform/speaker.h"

namespace platform {

namespace {

// Leaves no trace of the run behind, however it ended.
class RunScope {
 public:
  explicit RunScope(HeadlessBackend& backend) { InstallBackend(&backend); }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;
  ~RunScope() {
    NoSound();
    if (GraphicsOpen()) CloseGraph();
    InstallBackend(nullptr);
  }
};

}  // namespace

ScriptedRunResult RunScripted(const InputScript& script, const std::function<int()>& program,
                              const HeadlessBackend::SpeakerListener& speaker) {
  ResetClock();
  ClearKeyboard();
  ResetMouseDriver();
  HeadlessBackend backend(script);
  backend.ListenToSpeaker(speaker);
  RunScope scope(backend);
  try {
    return {ScriptedRunResult::Exited, program()};
  } catch (const RuntimeFailure& failure) {
    ReportRuntimeFailure(failure);
    return {ScriptedRunResult::RuntimeError, failure.Code};
  } catch (const ScriptEnded&) {
    return {ScriptedRunResult::ScriptEnd, 0};
  } catch (const ProgramStop& stop) {
    return {ScriptedRunResult::Exited, stop.Code};
  }
}

}  // namespace platform
