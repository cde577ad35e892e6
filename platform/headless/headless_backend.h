// The back-end without a window: a virtual clock that runs as fast as the program does,
// and a scripted user whose input arrives at its moments on that clock.
#pragma once

#include <cstdint>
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
};

// A shot may go to `fileName` when nothing is there yet or an earlier shot is: never over a
// folder, a link, a FIFO or a file that is not a PNG picture (the game's own files).
bool MayWriteShot(const std::string& fileName);
// Writes the frame as a 640x480 palette PNG with the 16 palette colours in order.
bool WriteScreenshot(const std::string& fileName);

}  // namespace platform
