// The headless back-end: the scripted user's input is applied as the virtual clock passes
// its moments, and the run ends at a wait point once the script is over.
#include "platform/headless/headless_backend.h"

#include <exception>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/runtime_error.h"
#include "platform/shot_file.h"

namespace platform {

HeadlessBackend::HeadlessBackend(InputScript script)
    : script_(std::move(script)), hasScript_(true) {}

void HeadlessBackend::ClockAdvanced(std::uint64_t nowUs) {
  now_ = nowUs;
  ApplyDue(nowUs);
}

void HeadlessBackend::ApplyDue(std::uint64_t nowUs) {
  while (next_ < script_.Actions.size() && script_.Actions[next_].AtUs <= nowUs) {
    const ScriptAction& action = script_.Actions[next_++];
    freshInput_ = true;
    switch (action.What) {
      case ScriptAction::Move:
        MouseMoveTo(action.A, action.B);
        break;
      case ScriptAction::Down:
        MouseSetButtons(MouseState().Buttons | action.A);
        break;
      case ScriptAction::Up:
        MouseSetButtons(MouseState().Buttons & ~action.A);
        break;
      case ScriptAction::Key:
        PushKeyCode(static_cast<std::uint8_t>(action.A));
        break;
      case ScriptAction::ExtendedKey:
        PushExtendedKey(static_cast<std::uint8_t>(action.A));
        break;
      case ScriptAction::Shot: {
        // Runs inside the clock's advance, which drawing calls from destructors too.
        const std::string& name = script_.ShotFile(action);
        const std::string file =
            script_.ShotFolder.empty() ? name : script_.ShotFolder + "/" + name;
        SaveShot(file, action.A != 0);
        break;
      }
    }
  }
}

bool HeadlessBackend::ScriptDone() const {
  return hasScript_ && next_ >= script_.Actions.size() && now_ >= script_.EndUs;
}

void HeadlessBackend::WaitPoint() {
  if (!ScriptDone()) return;
  if (freshInput_) {
    freshInput_ = false;
    return;
  }
  // Never from a destructor run by another stop: that would end the process.
  if (std::uncaught_exceptions() > 0) return;
  throw ScriptEnded();
}

void HeadlessBackend::WaitForInput() {
  // Without a script, or after it, no key will ever come.
  if (!hasScript_ || ScriptDone()) throw ScriptEnded();
  Pace(PaceKind::Poll);
}

std::uint32_t HeadlessBackend::ClockSeed() {
  return script_.Seed;
}

void HeadlessBackend::SpeakerChanged(std::uint64_t atUs, unsigned hz) {
  if (speakerListener_) speakerListener_(atUs, hz);
}

}  // namespace platform
