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

  // Told of every change of the speaker: its moment and the frequency (0: silence).
  using SpeakerListener = std::function<void(std::uint64_t atUs, unsigned hz)>;
  void ListenToSpeaker(SpeakerListener listener) { speakerListener_ = std::move(listener); }

  // True once every command has run and the script's last wait is over.
  bool ScriptDone() const;
  bool HasScript() const { return player_.has_value(); }

 private:
  std::optional<ScriptPlayer> player_;
  SpeakerListener speakerListener_;
};

}  // namespace platform
