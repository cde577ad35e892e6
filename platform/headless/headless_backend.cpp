// The headless back-end: the scripted user's input is applied as the virtual clock passes
// its moments, and the run ends at a wait point once the script is over.
#include "platform/headless/headless_backend.h"

#include <exception>

#include "platform/clock.h"
#include "platform/runtime_error.h"
#include "platform/shot_file.h"
#include "platform/turn_check.h"

namespace platform {

HeadlessBackend::HeadlessBackend(InputScript script) {
  const std::string folder = script.ShotFolder;
  // Runs inside the clock's advance, which drawing calls from destructors too.
  player_.emplace(std::move(script), [folder](const std::string& name, bool withPointer) {
    SaveShot(folder.empty() ? name : folder + "/" + name, withPointer);
  });
}

void HeadlessBackend::ClockAdvanced(std::uint64_t nowUs) {
  if (player_) player_->ClockAdvanced(nowUs);
  if (clockListener_) clockListener_(nowUs);
}

bool HeadlessBackend::ScriptDone() const {
  return player_ && player_->Done();
}

void HeadlessBackend::WaitPoint() {
  if (player_ && !player_->CheckFailure().empty() && std::uncaught_exceptions() == 0)
    throw CheckFailed(player_->CheckFailure());
  if (player_ && player_->EndsAtWaitPoint()) throw InputEnded();
}

void HeadlessBackend::TurnCompleted(std::uint32_t turn, std::uint32_t hash) {
  if (!player_) return;
  player_->TurnCompleted(turn, hash);
  if (!player_->CheckFailure().empty()) throw CheckFailed(player_->CheckFailure());
}

void HeadlessBackend::WaitForInput() {
  // Without a script, or after it, no key will ever come.
  if (!player_ || player_->Done()) throw InputEnded();
  Pace(PaceKind::Poll);
}

std::uint32_t HeadlessBackend::ClockSeed() {
  return player_ ? player_->Seed() : 0;
}

void HeadlessBackend::SpeakerChanged(std::uint64_t atUs, unsigned hz) {
  if (speakerListener_) speakerListener_(atUs, hz);
}

}  // namespace platform
