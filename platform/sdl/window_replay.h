// A recording watched in the window: its input reaches the program on the program clock
// as the headless back-end gives it, the player's own input is kept away from the
// program, and Esc twice (or, once the recording is over, any key) asks to stop.
#pragma once

#include <cstdint>

#include "platform/script/input_script.h"
#include "platform/script/script_player.h"

union SDL_Event;

namespace platform {

class WindowReplay {
 public:
  // The script's shots are left out: watching writes no files.
  explicit WindowReplay(const InputScript& script);

  void ClockAdvanced(std::uint64_t nowUs) { player_.ClockAdvanced(nowUs); }
  std::uint32_t Seed() const { return player_.Seed(); }
  // Where the headless back-end would end the run: at this wait point, or when the
  // program waits for a key.
  bool EndsAtWaitPoint() { return player_.EndsAtWaitPoint(); }
  bool EndsWaitingForInput() const { return player_.Done(); }
  // The recording is over and its last frame is held.
  void Ended() { ended_ = true; }

  // True for the player's input, which the program must not get. Sets `stop` when the
  // player asks to stop watching.
  bool Intercept(const SDL_Event& e, bool& stop);

 private:
  ScriptPlayer player_;
  int escapes_ = 0;  // Esc presses in a row
  bool ended_ = false;
};

}  // namespace platform
