// Playing a script's actions as the clock passes their moments.
#include "platform/script/script_player.h"

#include <exception>
#include <utility>

#include "platform/input.h"
#include "platform/play_modes.h"
#include "platform/script/script_grammar.h"

namespace platform {

// Plays a script with two cursors that only move forward, one over the actions and one over the
// checks. ClockAdvanced applies what is due and sets the moment that TurnCompleted compares with,
// so it has to run before the turns of that moment are reported. The first failed check ends all
// checking, but actions keep coming in. EndsAtWaitPoint then decides when the run may stop.
ScriptPlayer::ScriptPlayer(InputScript script, ShotTaker takeShot)
    : script_(std::move(script)), takeShot_(std::move(takeShot)) {}

void ScriptPlayer::ClockAdvanced(std::uint64_t nowUs) {
  now_ = nowUs;
  // The program reports a turn at the moment it completes, so a check whose moment has
  // passed names a turn the replay never completed there.
  if (checkFailure_.empty() && nextCheck_ < script_.Checks.size() &&
      script_.Checks[nextCheck_].AtUs < nowUs) {
    // A check at exactly nowUs is not yet missed: its turn may still complete before the clock
    // moves again.
    const ScriptCheck& check = script_.Checks[nextCheck_];
    checkFailure_ = "the recording's line " + std::to_string(check.Line) + ": turn " +
                    std::to_string(check.Turn) + " did not complete where it was recorded";
  }
  // One advance can play several actions, in script order: with actions at 10, 20 and 30, an
  // advance to 20 plays two.
  while (next_ < script_.Actions.size() && script_.Actions[next_].AtUs <= nowUs) {
    // Shots and mode changes count as input here too.
    freshInput_ = true;
    Apply(script_.Actions[next_++]);
  }
}

void ScriptPlayer::Apply(const ScriptAction& action) {
  switch (action.What) {
    case ScriptAction::Move:
      MouseMoveTo(action.A, action.B);
      break;
    case ScriptAction::Down:
      // The bit is added to the buttons already held: right pressed while left is down gives 1 | 2
      // = 3.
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
    case ScriptAction::Shot:
      if (takeShot_) takeShot_(script_.ShotFile(action), action.A != 0);
      break;
    case ScriptAction::Mode:
      SetPlayMode(static_cast<PlayMode>(action.A), action.B != 0);
      break;
  }
}

void ScriptPlayer::TurnCompleted(std::uint32_t turn, std::uint32_t hash) {
  if (!checkFailure_.empty() || nextCheck_ >= script_.Checks.size()) return;
  const ScriptCheck& check = script_.Checks[nextCheck_++];
  if (check.Turn == turn && check.Hash == hash && check.AtUs == now_) return;
  // When only the moment differs, both check texts read the same, and the suffix alone tells what
  // went wrong.
  checkFailure_ = "the recording's line " + std::to_string(check.Line) + ": turn " +
                  std::to_string(check.Turn) + " does not replay as recorded (" +
                  CheckLine(check.Turn, check.Hash) + ", the replay's " + CheckLine(turn, hash) +
                  (check.AtUs == now_ ? "" : " at another moment") + ")";
}

bool ScriptPlayer::Done() const {
  return next_ >= script_.Actions.size() && now_ >= script_.EndUs;
}

bool ScriptPlayer::EndsAtWaitPoint() {
  if (!Done()) return false;
  // The first wait point after input clears the mark and lets the program run on; the next one
  // without new input may end it.
  if (freshInput_) {
    freshInput_ = false;
    return false;
  }
  // Never from a destructor run by another stop: that would end the process.
  return std::uncaught_exceptions() == 0;
}

}  // namespace platform
