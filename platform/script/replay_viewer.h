// Watching a recording, the same in the window and the page: the recording's input played
// into the program as the headless back-end plays it, and the watcher's controls: pause
// and resume, a step to the next turn or back to the one before, the start, the end, a
// seek to a moment, speeds from 1/2x to 16x. A step lands on the picture just after its
// turn (the first wait point after the turn completed); a way back starts the program
// again from the beginning and runs it unpaced to there. The host asks at each wait point
// what to do: hold (paused), run unpaced (on the way to a goal), or start again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime_error.h"
#include "platform/script/input_script.h"
#include "platform/script/script_player.h"
#include "platform/turn_check.h"

namespace platform {

// Thrown at a wait point to start the watched program again from the beginning.
class ReplayRestart : public ProgramStop {
 public:
  ReplayRestart() : ProgramStop(0, "replay restart") {}
};

// The speeds a recording is watched at, slowest first.
inline constexpr double ViewerSpeeds[] = {0.5, 1, 2, 4, 8, 16};
constexpr int NormalSpeed = 1;  // its index

class ReplayViewer {
 public:
  // The script's shots are left out: watching writes no files.
  explicit ReplayViewer(const InputScript& script);

  // --- The watcher ------------------------------------------------------------------------
  void TogglePause();
  void StepForward();             // to just after the next turn, then paused
  void StepBack();                // to just after the turn before the one shown, then paused
  void ToStart();                 // from the beginning again, playing
  void ToEnd();                   // unpaced to the recording's end
  void SeekTo(std::uint64_t us);  // to that moment, then as before (paused or playing)
  void Faster();
  void Slower();
  void SetSpeedIndex(int index);

  // --- The host ---------------------------------------------------------------------------
  void ClockAdvanced(std::uint64_t nowUs);
  // The turn is compared with the recording's checks (CheckFailure) and counted.
  void TurnCompleted(std::uint32_t turn, std::uint32_t hash);
  // The program was started again from the beginning (after StartAgain said so).
  void Restarted();
  // The program must be started again from the beginning.
  bool StartAgain() const { return restart_; }
  // On the way to a goal: the program runs unpaced and silent, showing nothing.
  bool Fast() const { return goal_ != Goal::None; }
  // Paused: the host holds the program at its wait point.
  bool Holding() const { return paused_ && goal_ == Goal::None && !restart_; }
  double Speed() const { return ViewerSpeeds[speed_]; }
  int SpeedIndex() const { return speed_; }
  // Where the headless back-end would end the run: at this wait point, or when the
  // program waits for a key.
  bool EndsAtWaitPoint();
  bool EndsWaitingForInput() const { return player_->Done(); }
  // The recording is over and its last picture held.
  void Ended();
  bool AtEnd() const { return ended_; }
  const std::string& CheckFailure() const { return player_->CheckFailure(); }

  std::uint32_t Seed() const { return script_.Seed; }
  std::uint32_t Turn() const { return turn_; }
  // The recording's turns (its check lines); 0 when it has none.
  std::uint32_t Turns() const { return static_cast<std::uint32_t>(script_.Checks.size()); }
  std::uint64_t NowUs() const { return nowUs_; }
  std::uint64_t EndUs() const { return script_.EndUs; }
  bool Paused() const { return paused_; }
  // "move 12 of 152, 3:45 of 20:13, 2x, paused": the position for a title.
  std::string Position() const;

 private:
  enum class Goal { None, Turn, Time, End };
  void Reach(bool pausedAfter);

  InputScript script_;
  std::optional<ScriptPlayer> player_;
  std::uint32_t turn_ = 0;
  std::uint64_t nowUs_ = 0;
  int speed_ = NormalSpeed;
  bool paused_ = false, restart_ = false, ended_ = false;
  Goal goal_ = Goal::None;
  std::uint64_t goalAt_ = 0;  // the goal's turn or moment
  bool pausedAfter_ = false;  // paused once the goal is reached
  bool landed_ = false;       // paused just after turn_, where a step put it
};

// m:ss (h:mm:ss from an hour on) of program time.
std::string ClockText(std::uint64_t us);

}  // namespace platform
