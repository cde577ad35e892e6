// The watcher's controls over a recording played into the program.
#include "platform/script/replay_viewer.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace platform {

namespace {

// Steers a watched recording through a goal (a turn, a moment or the end) that the watcher's calls
// set and the host's clock and turn calls clear through Reach. Going back only raises restart_;
// the host starts the program anew and calls Restarted, which builds a fresh player from the kept
// script, and the goal survives that so the new run heads for it. Shots are dropped first, so
// watching writes none.
InputScript WithoutShots(InputScript script) {
  std::erase_if(script.Actions,
                [](const ScriptAction& action) { return action.What == ScriptAction::Shot; });
  return script;
}

}  // namespace

std::string ClockText(std::uint64_t us) {
  const std::uint64_t s = us / 1'000'000;
  char text[32];
  if (s >= 3600) {
    std::snprintf(
        text, sizeof text, "%llu:%02llu:%02llu", static_cast<unsigned long long>(s / 3600),
        static_cast<unsigned long long>(s / 60 % 60), static_cast<unsigned long long>(s % 60));
  } else {
    std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(s / 60),
                  static_cast<unsigned long long>(s % 60));
  }
  return text;
}

ReplayViewer::ReplayViewer(const InputScript& script) : script_(WithoutShots(script)) {
  player_.emplace(script_);
}

void ReplayViewer::TogglePause() {
  if (goal_ != Goal::None) {
    goal_ = Goal::None;  // a pause on the way stops there
    paused_ = true;
    return;
  }
  paused_ = !paused_;
  landed_ = false;
}

void ReplayViewer::StepForward() {
  if (ended_) return;
  goal_ = Goal::Turn;
  goalAt_ = turn_ + 1;
  pausedAfter_ = true;
}

void ReplayViewer::StepBack() {
  // Just after a turn, back to the one before; between turns, back to the last one.
  const std::uint32_t to = landed_ && turn_ > 0 ? turn_ - 1 : turn_;
  restart_ = true;
  goal_ = Goal::Turn;
  goalAt_ = to;
  pausedAfter_ = true;
}

void ReplayViewer::ToStart() {
  restart_ = true;
  goal_ = Goal::None;
  paused_ = false;
  landed_ = false;
}

void ReplayViewer::ToEnd() {
  if (ended_) return;
  goal_ = Goal::End;
}

void ReplayViewer::SeekTo(std::uint64_t us) {
  // Kept for Reach, since the program runs unpaced on the way, paused or not.
  pausedAfter_ = paused_;
  // Program time cannot run backwards, so a moment before now needs a new run: at 0:20 a seek to
  // 0:05 restarts, one to 0:30 runs on.
  if (us < nowUs_ || ended_) restart_ = true;
  goal_ = Goal::Time;
  goalAt_ = us;
}

void ReplayViewer::Faster() {
  SetSpeedIndex(speed_ + 1);
}

void ReplayViewer::Slower() {
  SetSpeedIndex(speed_ - 1);
}

void ReplayViewer::SetSpeedIndex(int index) {
  speed_ = std::clamp(index, 0, static_cast<int>(std::size(ViewerSpeeds)) - 1);
}

void ReplayViewer::Reach(bool pausedAfter) {
  goal_ = Goal::None;
  paused_ = pausedAfter;
}

void ReplayViewer::ClockAdvanced(std::uint64_t nowUs) {
  nowUs_ = nowUs;
  player_->ClockAdvanced(nowUs);
  // While a restart is pending the old run's clock may already be past the goal, 0:20 against
  // 0:05, and must not count as arriving.
  if (goal_ == Goal::Time && nowUs >= goalAt_ && !restart_) {
    Reach(pausedAfter_);
    landed_ = false;
  }
}

void ReplayViewer::TurnCompleted(std::uint32_t turn, std::uint32_t hash) {
  player_->TurnCompleted(turn, hash);
  turn_ = turn;
  landed_ = false;
  if (goal_ == Goal::Turn && turn >= goalAt_ && !restart_) {
    Reach(true);
    landed_ = true;
  }
}

void ReplayViewer::Restarted() {
  player_.emplace(script_);
  restart_ = false;
  ended_ = false;
  turn_ = 0;
  nowUs_ = 0;
  landed_ = false;
  // Back to the very start: paused before the first turn.
  if (goal_ == Goal::Turn && goalAt_ == 0) Reach(true);
}

bool ReplayViewer::EndsAtWaitPoint() {
  return player_->EndsAtWaitPoint();
}

void ReplayViewer::Ended() {
  ended_ = true;
  // The end goal is reached here alone; a turn or moment the recording never gets to also stops
  // here, paused.
  if (goal_ != Goal::None) Reach(true);
}

std::string ReplayViewer::Position() const {
  std::string text = "move " + std::to_string(turn_);
  if (Turns() > 0) text += " of " + std::to_string(Turns());
  text += ", " + ClockText(nowUs_) + " of " + ClockText(script_.EndUs);
  const double speed = Speed();
  // Cast to int, 0.5 would read 0x.
  text += speed == 0.5 ? ", 1/2x" : ", " + std::to_string(static_cast<int>(speed)) + "x";
  if (ended_) {
    text += ", at the end";
  } else if (Fast()) {
    text += ", seeking";
  } else if (paused_) {
    text += ", paused";
  }
  return text;
}

}  // namespace platform
