// The back-end without a window: a virtual clock that runs as fast as the program does,
// and a scripted user whose input arrives at its moments on that clock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/script/input_script.h"
#include "platform/script/script_player.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend() = default;  // no script: no input ever comes
  explicit HeadlessBackend(InputScript script);

  void ClockAdvanced(std::uint64_t nowUs) override;
  void WaitPoint() override;
  void WaitForInput() override;
  std::uint32_t ClockSeed() override;  // the script's seed
  void SpeakerChanged(std::uint64_t atUs, unsigned hz) override;
  // Compares the turn with the script's check lines; throws CheckFailed at the first one
  // that does not hold.
  void TurnCompleted(std::uint32_t turn, std::uint32_t hash) override;

  // Told of every change of the speaker: its moment and the frequency (0: silence).
  using SpeakerListener = std::function<void(std::uint64_t atUs, unsigned hz)>;
  void ListenToSpeaker(SpeakerListener listener) { speakerListener_ = std::move(listener); }
  // Told of every advance of the program clock, after the script's input for it.
  using ClockListener = std::function<void(std::uint64_t nowUs)>;
  void ListenToClock(ClockListener listener) { clockListener_ = std::move(listener); }
  // Told when graphics close, while the last frame is still there.
  void ListenToClose(std::function<void()> listener) { closeListener_ = std::move(listener); }
  void GraphicsClosed() override {
    if (closeListener_) closeListener_();
  }

  // True once every command has run and the script's last wait is over.
  bool ScriptDone() const;
  bool HasScript() const { return player_.has_value(); }
  // What did not hold of the script's check lines; empty while all did.
  std::string CheckFailure() const { return player_ ? player_->CheckFailure() : std::string(); }
  // Check lines of the script met so far.
  std::size_t ChecksPassed() const { return player_ ? player_->ChecksPassed() : 0; }

 private:
  std::optional<ScriptPlayer> player_;
  SpeakerListener speakerListener_;
  ClockListener clockListener_;
  std::function<void()> closeListener_;
};

}  // namespace platform
