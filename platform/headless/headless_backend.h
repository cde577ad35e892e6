// The back-end without a window: a virtual clock that runs as fast as the program does,
// and a scripted user whose input arrives at its moments on that clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/headless/input_script.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend() = default;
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
  bool HasScript() const { return hasScript_; }

 private:
  void ApplyDue(std::uint64_t nowUs);

  InputScript script_;
  bool hasScript_ = false;
  std::size_t next_ = 0;
  std::uint64_t now_ = 0;
  // Input was applied since the last wait point: the program gets that wait point to see
  // it before a finished script ends the run.
  bool freshInput_ = false;
  SpeakerListener speakerListener_;
};

}  // namespace platform
