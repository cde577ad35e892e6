// Plays an input script into the keyboard buffer and the mouse driver: each action comes
// in at the first clock advance to its moment, as a player's input does in the window, so
// that a replay sees exactly what the recorded session saw.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/script/input_script.h"

namespace platform {

class ScriptPlayer {
 public:
  // Takes the script's shots (the file name as the script gives it, and whether the
  // pointer is drawn in); without one the shots are passed over.
  using ShotTaker = std::function<void(const std::string& fileName, bool withPointer)>;

  explicit ScriptPlayer(InputScript script, ShotTaker takeShot = {});

  // The program clock moved on to `nowUs`: what is due by then comes in.
  void ClockAdvanced(std::uint64_t nowUs);
  // Every action has come in and the script's last wait is over.
  bool Done() const;
  // Whether the run ends at this wait point: the script is done and the program has had a
  // wait point since the last input to see it. Never while another stop unwinds.
  bool EndsAtWaitPoint();

  // The program completed a turn: compared with the recording's next check line, at the
  // same moment. The first difference, or a check whose moment passed without its turn,
  // is kept as the failure; checks past the recording's last are none.
  void TurnCompleted(std::uint32_t turn, std::uint32_t hash);
  // What did not hold ("the recording's line L: turn T ..."); empty while every check held.
  const std::string& CheckFailure() const { return checkFailure_; }
  // Checks of the recording met so far.
  std::size_t ChecksPassed() const { return nextCheck_; }

  std::uint32_t Seed() const { return script_.Seed; }
  const InputScript& Script() const { return script_; }

 private:
  void Apply(const ScriptAction& action);

  InputScript script_;
  ShotTaker takeShot_;
  std::size_t next_ = 0;
  std::uint64_t now_ = 0;
  // Input came since the last wait point.
  bool freshInput_ = false;
  std::size_t nextCheck_ = 0;
  std::string checkFailure_;
};

}  // namespace platform
